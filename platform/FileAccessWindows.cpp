// The file access of Windows: handles opened with every kind of sharing, file types asked
// before anything is read, and the reparse rule (platform/ReparseRule.h) on every way.
#include "platform/FileAccess.h"

#include "platform/FileAccessParts.h"
#include "platform/ReparseRule.h"
#include "platform/WindowsFiles.h"

#include <QFileInfo>

#include <cstring>

#include <winioctl.h>

namespace platform {
namespace {

using win::Handle;

FileRead failed(FileRead::Status status, DWORD error)
{
    FileRead r;
    r.status = status;
    r.reason = systemErrorText(static_cast<int>(error));
    return r;
}

// A reparse point's data as FSCTL_GET_REPARSE_POINT gives it: the tag, then for links and
// junctions where in the path buffer the name the system follows lies.
constexpr std::size_t kTagBytes = 8;      // tag, data length, reserved
constexpr std::size_t kSymlinkPaths = 20; // the names' offsets and lengths, flags
constexpr std::size_t kJunctionPaths = 16;

template <typename T>
T readAt(const std::vector<char>& data, std::size_t at)
{
    T value{};
    if (at + sizeof value <= data.size())
        std::memcpy(&value, data.data() + at, sizeof value);
    return value;
}

// The system as the reparse rule's walk asks it.
class SystemWays final : public reparse::FileSystem {
public:
    reparse::Entry entry(const QString& path) override
    {
        using Kind = reparse::Entry::Kind;
        const std::wstring wide = win::widePath(path);
        const DWORD attributes = GetFileAttributesW(wide.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES)
            return {Kind::Missing, {}, {}, 0};
        if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
            return {Kind::Plain, {}, {}, 0};
        const Handle point(win::openShared(path, FILE_READ_ATTRIBUTES | READ_CONTROL,
                                           FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS));
        if (!point.valid())
            return {Kind::Link, {}, {}, static_cast<int>(GetLastError())};
        std::vector<char> data(MAXIMUM_REPARSE_DATA_BUFFER_SIZE);
        DWORD got = 0;
        if (!DeviceIoControl(point.get(), FSCTL_GET_REPARSE_POINT, nullptr, 0, data.data(),
                             static_cast<DWORD>(data.size()), &got, nullptr)) {
            const DWORD error = GetLastError();
            return error == ERROR_NOT_A_REPARSE_POINT ? reparse::Entry{Kind::Plain, {}, {}, 0}
                                                      : reparse::Entry{Kind::Link, {}, {}, static_cast<int>(error)};
        }
        data.resize(got);
        const auto tag = readAt<DWORD>(data, 0);
        // Other reparse points (files kept in the cloud, deduplicated ones) lead nowhere else.
        if (tag != IO_REPARSE_TAG_SYMLINK && tag != IO_REPARSE_TAG_MOUNT_POINT)
            return {Kind::Plain, {}, {}, 0};
        const std::size_t paths = tag == IO_REPARSE_TAG_SYMLINK ? kSymlinkPaths : kJunctionPaths;
        const std::size_t offset = paths + readAt<WORD>(data, kTagBytes);
        const std::size_t length = readAt<WORD>(data, kTagBytes + 2);
        if (offset + length > data.size())
            return {Kind::Link, {}, {}, ERROR_CANT_RESOLVE_FILENAME};
        QString target(static_cast<qsizetype>(length / sizeof(wchar_t)), Qt::Uninitialized);
        std::memcpy(target.data(), data.data() + offset, length);
        const bool relative = tag == IO_REPARSE_TAG_SYMLINK && (readAt<ULONG>(data, 16) & SYMLINK_FLAG_RELATIVE) != 0;
        if (!relative) {
            // An absolute name is one of the object manager's: \??\C:\x, \??\UNC\server\x.
            if (!target.startsWith(QLatin1String("\\??\\")))
                return {Kind::Link, {}, {}, ERROR_CANT_RESOLVE_FILENAME};
            target.replace(0, 4, QStringLiteral("\\\\?\\"));
            // A volume mounted in a folder: the way goes on to the volume's root, as into any
            // folder, and only an administrator mounts one.
            if (tag == IO_REPARSE_TAG_MOUNT_POINT && target.startsWith(QLatin1String("\\\\?\\Volume{")))
                return {Kind::Plain, {}, {}, 0};
        }
        return {Kind::Link, target, win::ownerOf(point.get()), 0};
    }

    reparse::Folder folder(const QString& path) override { return win::folderFacts(path); }
};

} // namespace

QString systemErrorText(int error)
{
    wchar_t* text = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, static_cast<DWORD>(error), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    QString out = length > 0 ? QString::fromWCharArray(text, static_cast<qsizetype>(length)) : QString();
    if (text)
        LocalFree(text);
    // The system ends the text with a period and a line break; the program's messages go on
    // after the reason, as they do after the POSIX systems' texts.
    out = out.trimmed();
    if (out.endsWith(QLatin1Char('.')))
        out.chop(1);
    return out.isEmpty() ? parts::unknownErrorText(error) : out;
}

QString systemErrorText(SystemError error)
{
    switch (error) {
    case SystemError::FileTooLarge:
        return systemErrorText(ERROR_FILE_TOO_LARGE);
    case SystemError::NoSpace:
        return systemErrorText(ERROR_DISK_FULL);
    case SystemError::AccessDenied:
        break;
    }
    return systemErrorText(ERROR_ACCESS_DENIED);
}

QString parts::decodedPath(const QByteArray& path)
{
    return QString::fromUtf8(path);
}

FileStamp stampOf(const QString& path)
{
    FileStamp device;
    device.exists = true;
    if (win::isDeviceName(path))
        return device;
    const Handle file(win::openShared(path, FILE_READ_ATTRIBUTES));
    if (!file.valid())
        return {};
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(file.get()) != FILE_TYPE_DISK || !GetFileInformationByHandle(file.get(), &info))
        return device;
    return win::stampFrom(info);
}

FileKind kindOf(const QString& path)
{
    return win::factsOf(path).kind;
}

LinkWalk followLinks(const QString& path)
{
    SystemWays ways;
    const reparse::Walked walked =
        reparse::walk(QFileInfo(path).absoluteFilePath(), ways, win::currentUser(), ERROR_CANT_RESOLVE_FILENAME);
    return {walked.path.toUtf8(), walked.refused.toUtf8(), walked.error};
}

FileRead readRegularFile(const QString& path, std::int64_t maxBytes, std::string& bytes,
                         const std::function<void()>& between)
{
    bytes.clear();
    const QString refused = refusedLinkOnPath(path);
    if (!refused.isEmpty())
        return {FileRead::RefusedLink, refused, 0, {}};
    // A device is never opened; a pipe or a device that opens (under another name, or one
    // that took the file's place) is found out before anything is read from it.
    if (win::isDeviceName(path))
        return {FileRead::NotRegular, {}, 0, {}};
    const Handle file(win::openShared(path, GENERIC_READ, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_SEQUENTIAL_SCAN));
    if (!file.valid()) {
        const DWORD error = GetLastError();
        return failed(win::notFound(error) ? FileRead::Missing : FileRead::Failed, error);
    }
    if (GetFileType(file.get()) != FILE_TYPE_DISK)
        return {FileRead::NotRegular, {}, 0, {}};
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file.get(), &info))
        return failed(FileRead::Failed, GetLastError());
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return {FileRead::NotRegular, {}, 0, {}};
    const FileStamp stamp = win::stampFrom(info);
    if (stamp.size > maxBytes)
        return {FileRead::TooLarge, {}, stamp.size, {}};

    const auto readSome = [handle = file.get()](char* into, std::size_t most) {
        DWORD got = 0;
        if (ReadFile(handle, into, static_cast<DWORD>(most), &got, nullptr))
            return parts::ReadStep{got, 0};
        const DWORD error = GetLastError();
        return parts::ReadStep{0, error == ERROR_HANDLE_EOF ? 0 : static_cast<int>(error)};
    };
    return parts::readOpenedFile(readSome, stamp.size, maxBytes, stamp, bytes, between);
}

} // namespace platform
