#include "platform/Trash.h"

#include "platform/StateFolder.h"

#include <QFile>
#include <QStandardPaths>

namespace platform {

Trashed moveToTrash(const QString& path)
{
    // The trash's folders are made first where missing (only the user may look in): Qt 6.4
    // files a file away under the working directory instead of in a trash when it cannot
    // make them itself.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString trash = data + QStringLiteral("/Trash");
    if (data.isEmpty())
        return {Trashed::NoTrash, trash, {}};
    for (const QString& folder : {trash + QStringLiteral("/files"), trash + QStringLiteral("/info")}) {
        if (!makePrivateFolder(folder).isEmpty())
            return {Trashed::NoTrash, trash, {}};
    }
    QFile file(path);
    if (!file.moveToTrash())
        return {Trashed::Failed, {}, file.errorString()};
    return {Trashed::Moved, {}, {}};
}

} // namespace platform
