#include "platform/StateFolder.h"

#include "platform/FileAccess.h"
#include "platform/FileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

QString makePrivateFolder(const QString& path)
{
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // The first folder that is there, then the missing ones below it, one by one.
    QStringList missing;
    QString at = clean;
    while (kindOf(at) == FileKind::Missing && at != QStringLiteral("/")) {
        missing.prepend(at);
        at = QFileInfo(at).path();
    }
    for (const QString& folder : std::as_const(missing)) {
        if (const QString link = refusedLinkOnPath(folder); !link.isEmpty())
            return plantedLinkText(link);
        const QByteArray name = QFile::encodeName(folder);
        if (::mkdir(name.constData(), 0700) == 0) {
            // The umask may have taken the owner's own bits.
            if (::chmod(name.constData(), 0700) != 0)
                return systemErrorText(errno);
        } else if (errno != EEXIST) {
            return systemErrorText(errno);
        }
    }
    if (const QString link = refusedLinkOnPath(clean); !link.isEmpty())
        return plantedLinkText(link);
    if (kindOf(clean) != FileKind::Directory)
        return systemErrorText(ENOTDIR);
    return {};
}

bool removeOwnFile(const QString& path)
{
    if (!refusedLinkOnPath(path).isEmpty())
        return false;
    return ::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT;
}

} // namespace platform
