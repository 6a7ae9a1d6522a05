#pragma once
// The name files "./Stores.txt" and "./Aisles.txt": one store or aisle name per line.
// Remembered names only grow: a save first takes in the names the file holds now (another
// copy of the program may have saved some since), and a file that cannot be read is never
// written, so no name in it is lost.

#include "core/listformat/NameList.h"

#include <QString>

#include <cstdint>

// Name files larger than this are not read: a store or aisle list never comes near it,
// and the names of a bigger one would not fit in the item dialog's boxes anyway.
inline constexpr std::int64_t kMaxNameFileBytes = 16 * 1024 * 1024;

// Adds the names of the name file at `path` to `list`. A missing file is no error. When
// the file exists but is not read (not a regular file, too large, unreadable, behind a link
// another user planted), returns a message that names the file and says why, else an empty
// text. Never waits on a pipe or a device.
QString loadNameFile(const QString& path, NameList& list);

// Adds the names the file at `path` holds now to `list`, then writes the list there, whole
// or not at all (in place when its folder takes no new files), keeping the file's group and
// mode. A file that exists but cannot be read is left as it is. Returns a message that names
// the file and says why when it is not written, else an empty text.
QString saveNameFile(const QString& path, NameList& list);
