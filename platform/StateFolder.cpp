/*
 * Makes folders and removes files only after checking for a refused link on the way, and reports
 * failure as text or as false.
 */
#include "platform/StateFolder.h"

#include "platform/FileAccess.h"
#include "platform/FileAccessParts.h"
#include "platform/FileWriter.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

QString makePrivateFolder(const QString& path)
{
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // The first folder that is there, then the missing ones below it, one by one.
    QStringList missing;
    QString at = clean;
    // With only /a there, /a/b/c leaves /a/b, /a/b/c in the list: prepending puts each parent
    // before its child, as making them one by one needs.
    while (kindOf(at) == FileKind::Missing && !QDir(at).isRoot() && QFileInfo(at).path() != at) {
        missing.prepend(at);
        at = QFileInfo(at).path();
    }
    for (const QString& folder : std::as_const(missing)) {
        if (const QString link = refusedLinkOnPath(folder); !link.isEmpty())
            return plantedLinkText(link);
        if (const int error = parts::makeOwnFolder(folder))
            return systemErrorText(error);
    }
    if (const QString link = refusedLinkOnPath(clean); !link.isEmpty())
        return plantedLinkText(link);
    // makeOwnFolder also returns 0 for a name that already exists, which may be a file, so the
    // kind is checked last.
    if (kindOf(clean) != FileKind::Directory)
        return systemErrorText(parts::notAFolderError());
    return {};
}

bool removeOwnFile(const QString& path)
{
    if (!refusedLinkOnPath(path).isEmpty())
        return false;
    return parts::removeName(path);
}

} // namespace platform
