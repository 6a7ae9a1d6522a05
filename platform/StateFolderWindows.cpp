// The state folder of Windows: the local application data folder, folders with a protected
// access list for the user alone.
#include "platform/StateFolder.h"

#include "platform/FileAccessParts.h"
#include "platform/WindowsFiles.h"

#include <QDir>

#include <shlobj.h>

namespace platform {
namespace {

// Absolute as Windows takes a path: a drive and a slash, or a share. Qt also takes "C:x"
// and "\x", which lead to different places as the current folders change.
bool isAbsolute(const QString& path)
{
    return (path.size() >= 3 && path[0].isLetter() && path[1] == QLatin1Char(':') && path[2] == QLatin1Char('/')) ||
           path.startsWith(QLatin1String("//"));
}

} // namespace

QString stateHome()
{
    // As the base directory rules do with theirs, a relative path is taken as none.
    const QString set = QDir::fromNativeSeparators(qEnvironmentVariable("LOCALAPPDATA"));
    if (isAbsolute(set))
        return QDir::cleanPath(set);
    wchar_t* known = nullptr;
    QString folder;
    if (SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_DEFAULT, nullptr, &known) == S_OK)
        folder = QDir::cleanPath(QDir::fromNativeSeparators(QString::fromWCharArray(known)));
    CoTaskMemFree(known);
    return folder.isEmpty() ? QDir::homePath() + QStringLiteral("/AppData/Local") : folder;
}

int parts::makeOwnFolder(const QString& path)
{
    win::PrivateSecurity security(true);
    if (security.error() != 0)
        return static_cast<int>(security.error());
    if (CreateDirectoryW(win::widePath(path).c_str(), security.attributes()))
        return 0;
    const DWORD error = GetLastError();
    return error == ERROR_ALREADY_EXISTS ? 0 : static_cast<int>(error);
}

int parts::notAFolderError()
{
    return ERROR_DIRECTORY;
}

bool parts::removeName(const QString& path)
{
    return DeleteFileW(win::widePath(path).c_str()) || win::notFound(GetLastError());
}

} // namespace platform
