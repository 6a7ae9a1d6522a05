#pragma once
// Moving a file to the desktop's trash, from where the user can put it back: on Linux the
// trash in the user's data folder (the freedesktop.org rules), on Windows the Recycle Bin.
// QtCore only.

#include <QString>

namespace platform {

struct Trashed {
    enum Status { Moved, NoTrash, Failed };
    Status status = Failed;
    QString trash;  // NoTrash: the trash folder that could not be made
    QString reason; // Failed: why the file was not moved
};

Trashed moveToTrash(const QString& path);

} // namespace platform
