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

// Unreachable: something is there, or may be, but the way to it cannot be followed (a loop
// of links, a folder on the way that may not be searched); reading it gives the reason.
enum class FileKind { Missing, Regular, Directory, Other, Unreachable };
// What `path` names, links followed: a link to a regular file is a regular file.
FileKind kindOf(const QString& path);

struct FileRead {
    // RefusedLink: the way to the file passes a link that the kernel's protected-links rule
    // refuses to follow (see refusedLinkOnPath); `reason` is the link's path.
    enum Status { Ok, Missing, NotRegular, TooLarge, Failed, RefusedLink };
    Status status = Failed;
    // The system's reason for Missing and Failed.
    QString reason;
    // The file's size for TooLarge; the stamp of what was read for Ok.
    std::int64_t size = 0;
    FileStamp stamp;
};

// The first symbolic link on the way to `path` that the kernel's protected-links rule
// refuses to follow for this process: a link in a folder that is sticky and writable by
// everyone (such as /tmp), owned neither by the process's file-system user nor by the
// folder's owner. Another user can plant such a link to turn a read or write of ours onto a
// file of their choosing. Empty when there is none. The rule is applied whether or not the
// running kernel enforces it. On Windows the links are symbolic links and junctions, and the
// rule is its counterpart there (platform/ReparseRule.h).
QString refusedLinkOnPath(const QString& path);

// `path` (made absolute) followed through its links, component by component as the system
// does, with the rule above applied to every link on the way. The paths are as the system's
// file functions take them: the file name encoding on POSIX systems, UTF-8 with forward
// slashes on Windows.
struct LinkWalk {
    QByteArray path;    // where the links lead: no component of it is a link
    QByteArray refused; // the link the rule refuses, when one was met (then no path)
    int error = 0;      // the system's reason when the way could not be followed
};
LinkWalk followLinks(const QString& path);

// Reads the whole regular file `path` into `bytes` (one buffer of the file's size). Pipes,
// devices and folders are refused without waiting on them, a file larger than `maxBytes`
// is refused before anything is read, and so is a file behind a link that another user
// planted in a folder everyone may write to. A large file is read a few megabytes at a
// time, with `between` called after each (so that a window can paint meanwhile).
FileRead readRegularFile(const QString& path, std::int64_t maxBytes, std::string& bytes,
                         const std::function<void()>& between = {});

// The text of a system error number (errno; on Windows a Win32 error code), as the system
// words it ("No space left on device"), without a closing period.
QString systemErrorText(int error);

// Reasons the program itself finds, in the system's words for them.
enum class SystemError { FileTooLarge, NoSpace, AccessDenied };
QString systemErrorText(SystemError error);

} // namespace platform
