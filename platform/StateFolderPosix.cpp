// The state folder of POSIX systems: the XDG base directory rules, folders of mode 0700.
#include "platform/StateFolder.h"

#include "platform/FileAccessParts.h"

#include <QDir>
#include <QFile>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace platform {

QString stateHome()
{
    // The base directory rules ignore a relative path, as if the variable were unset.
    const QString set = qEnvironmentVariable("XDG_STATE_HOME");
    if (!set.isEmpty() && QDir::isAbsolutePath(set))
        return QDir::cleanPath(set);
    return QDir::homePath() + QStringLiteral("/.local/state");
}

int parts::makeOwnFolder(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    if (::mkdir(name.constData(), 0700) == 0) {
        // The umask may have taken the owner's own bits.
        return ::chmod(name.constData(), 0700) == 0 ? 0 : errno;
    }
    return errno == EEXIST ? 0 : errno;
}

int parts::notAFolderError()
{
    return ENOTDIR;
}

bool parts::removeName(const QString& path)
{
    return ::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT;
}

} // namespace platform
