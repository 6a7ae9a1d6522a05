#pragma once
// What the Windows forms of the file code share: wide paths, handles, the user's security
// identifier, owners and access lists, and what a name is. Windows only, inside platform/.

#include "platform/FileAccess.h"
#include "platform/ReparseRule.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <windows.h>

namespace platform::win {

// `path` as the wide-character file functions take it: backslashes, and the \\?\ form when
// an absolute path is too long for the plain one.
std::wstring widePath(const QString& path);

// A handle that is closed when it goes.
class Handle {
public:
    explicit Handle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
    ~Handle()
    {
        if (valid())
            CloseHandle(handle_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

// Opens what `path` names (OPEN_EXISTING) sharing everything with others: reading, writing,
// and renaming or removing it.
HANDLE openShared(const QString& path, DWORD access, DWORD flags = FILE_FLAG_BACKUP_SEMANTICS);

// Whether `error` says that the name, or the way to it, does not exist.
bool notFound(DWORD error);

// `path` names a device by its name: its last name is one that names a device in every
// folder (CON, NUL, COM1...), or it is in the device namespace (\\.\pipe\x) and no
// drive's or volume's.
bool isDeviceName(const QString& path);

// What `path` names, links followed, with the attributes and size of a file or folder.
struct Facts {
    FileKind kind = FileKind::Missing;
    DWORD error = 0; // why it is Missing or Unreachable
    DWORD attributes = 0;
    std::int64_t size = 0;
};
Facts factsOf(const QString& path);

// A file's stamp from what the system says of its open handle.
FileStamp stampFrom(const BY_HANDLE_FILE_INFORMATION& info);
// Nanoseconds since the Unix epoch.
std::int64_t unixNanoseconds(const FILETIME& time);

// Security identifiers as text ("S-1-5-21-...").
QString sidText(PSID sid);
// The user this process runs as, as text and as the system takes it; null when the system
// does not say (then nothing is made private).
QString currentUser();
PSID currentUserSid();
// The owner of the open file or folder; empty when it cannot be read.
QString ownerOf(HANDLE file);
// The entries of an access list; nullopt when there is none (everyone may do anything).
std::optional<std::vector<reparse::Ace>> acesOf(const ACL* dacl);
// The folder's owner and whether others may add to it, as the reparse rule weighs them; an
// unknown owner and open to others when the system does not say.
reparse::Folder folderFacts(const QString& path);

// Security for a new file or folder that lets the user alone in: a protected access list
// with one entry, the user's, which a folder passes on to what is made in it.
class PrivateSecurity {
public:
    explicit PrivateSecurity(bool folder);
    PrivateSecurity(const PrivateSecurity&) = delete;
    PrivateSecurity& operator=(const PrivateSecurity&) = delete;
    // 0, or the system's reason why there is none.
    DWORD error() const { return error_; }
    SECURITY_ATTRIBUTES* attributes() { return error_ == 0 ? &attributes_ : nullptr; }

private:
    std::vector<DWORD> acl_; // an ACL is aligned as a DWORD is
    SECURITY_DESCRIPTOR descriptor_{};
    SECURITY_ATTRIBUTES attributes_{};
    DWORD error_ = 0;
};

} // namespace platform::win
