/*
 * Reads the version strings and last-write time of an executable through the Win32 version API.
 * programVersionInfo finds the path of the running executable and hands it to versionInfoOf, which
 * loads the file's version resource into one buffer and lets stringValue look up each string
 * there. An empty FileVersion gives no result at all, while an empty OriginalFileName is let
 * through.
 */
#include "platform/VersionInfoWindows.h"

#include <QDir>
#include <QFileInfo>

#include <vector>

#include <windows.h>

namespace platform {

namespace {
QString stringValue(const std::vector<char>& block, const wchar_t* name)
{
    std::wstring path = L"\\StringFileInfo\\040904E4\\";
    path += name;
    void* value = nullptr;
    UINT length = 0;
    // `length` counts the characters with the final null; an empty value may have none.
    if (!VerQueryValueW(block.data(), path.c_str(), &value, &length) || !value || length == 0)
        return {};
    const auto* text = static_cast<const wchar_t*>(value);
    while (length > 0 && text[length - 1] == L'\0')
        --length;
    // The text lies inside `block`, so it is copied before the caller's buffer goes.
    return QString::fromWCharArray(text, static_cast<qsizetype>(length));
}
} // namespace

std::optional<VersionInfo> versionInfoOf(const QString& executable)
{
    const std::wstring file = QDir::toNativeSeparators(QFileInfo(executable).absoluteFilePath()).toStdWString();
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
    if (size == 0)
        return std::nullopt;
    std::vector<char> block(size);
    if (!GetFileVersionInfoW(file.c_str(), 0, size, block.data()))
        return std::nullopt;
    VersionInfo info;
    info.fileVersion = stringValue(block, L"FileVersion");
    if (info.fileVersion.isEmpty())
        return std::nullopt;
    info.originalFileName = stringValue(block, L"OriginalFileName");
    info.fileDate = QFileInfo(executable).lastModified();
    return info;
}

std::optional<VersionInfo> programVersionInfo()
{
    // The running executable, whatever the application object makes of its path.
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0)
            return std::nullopt;
        // A length equal to the buffer's size means a path cut short, so the buffer doubles, 260
        // to 520 and on, until it fits.
        if (n < path.size())
            return versionInfoOf(QString::fromWCharArray(path.data(), static_cast<qsizetype>(n)));
        path.resize(path.size() * 2);
    }
}

} // namespace platform
