#include "platform/Trash.h"

#include <QFile>

namespace platform {

// The Recycle Bin is the system's to keep: Qt hands the file to the shell.
Trashed moveToTrash(const QString& path)
{
    QFile file(path);
    if (!file.moveToTrash())
        return {Trashed::Failed, {}, file.errorString()};
    return {Trashed::Moved, {}, {}};
}

} // namespace platform
