#pragma once
// Files as the program meets them on disk: whether a name is a regular file, a stamp of
// what a file was when it was read or written, and reading a whole file without ever
// blocking on a pipe or a device. QtCore only, usable by the core libraries.

#include <QString>

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

// What a file was when the program last read or wrote it: enough to tell whether someone
// else has written it since.
struct FileStamp {
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0; // modification time, nanoseconds since the epoch
    bool operator==(const FileStamp&) const = default;
};

// The stamp of the file that `path` names, links followed; `exists` false when there is none.
FileStamp stampOf(const QString& path);

enum class FileKind { Missing, Regular, Directory, Other };
// What `path` names, links followed: a link to a regular file is a regular file.
FileKind kindOf(const QString& path);

struct FileRead {
    enum Status { Ok, Missing, NotRegular, TooLarge, Failed };
    Status status = Failed;
    // The system's reason for Missing and Failed.
    QString reason;
    // The file's size for TooLarge; the stamp of what was read for Ok.
    std::int64_t size = 0;
    FileStamp stamp;
};

// Reads the whole regular file `path` into `bytes` (one buffer of the file's size). Pipes,
// devices and folders are refused without waiting on them, and a file larger than
// `maxBytes` is refused before anything is read. A large file is read a few megabytes at a
// time, with `between` called after each (so that a window can paint meanwhile).
FileRead readRegularFile(const QString& path, std::int64_t maxBytes, std::string& bytes,
                         const std::function<void()>& between = {});

// The text of a system error number, as the system words it ("No space left on device").
QString systemErrorText(int error);

} // namespace platform
