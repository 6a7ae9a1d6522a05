#pragma once
// The Windows counterpart of the kernel's protected-links rule (platform/FileAccess.h). On
// Windows the link another user plants is a reparse point, a symbolic link or a junction,
// and the folders where one can be planted are the folders other users may add to
// (C:\Users\Public, a shared folder, the root of a drive). The rule:
//
//   a link in a folder that anyone but the user, the folder's owner and the system may add
//   files or folders to is followed only when the user owns it, the folder's owner owns it,
//   or the system does (SYSTEM, the Administrators, TrustedInstaller).
//
// As on Linux, where the rule holds only in sticky folders everyone may write to, a link in
// a folder of the user's own is followed whoever owns it: no one else could have put it
// there. Owners and access lists are Windows' security identifiers, as text ("S-1-5-18").
//
// Nothing here calls the system: the walk asks a FileSystem, so that the rule and the walk
// are the same code under test as in use, on every platform.

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace platform::reparse {

// The access rights that let a folder's user add a file or a folder to it, or give
// themselves that right (as Windows numbers them).
constexpr std::uint32_t kAddFile = 0x2;         // FILE_ADD_FILE
constexpr std::uint32_t kAddFolder = 0x4;       // FILE_ADD_SUBDIRECTORY
constexpr std::uint32_t kWriteDac = 0x40000;    // WRITE_DAC
constexpr std::uint32_t kWriteOwner = 0x80000;  // WRITE_OWNER
constexpr std::uint32_t kGenericAll = 0x10000000;
constexpr std::uint32_t kGenericWrite = 0x40000000;

// The owners that may place links anywhere: SYSTEM, the Administrators, TrustedInstaller.
bool isSystemOwner(const QString& sid);

// One entry of an access list.
struct Ace {
    enum class Type { Allow, Deny, Other };
    Type type = Type::Allow;
    bool inheritOnly = false; // applies to what is made in the folder, not to the folder
    std::uint32_t mask = 0;
    QString sid;
};

// Whether the access list `dacl` of a folder lets anyone but `user`, the folder's `owner`
// and the system add to it. No list at all (nullopt) lets everyone do anything. Entries
// that deny are not weighed: the folder counts as open as soon as someone is allowed in.
bool openToOthers(const std::optional<std::vector<Ace>>& dacl, const QString& owner, const QString& user);

// A folder a link was met in.
struct Folder {
    QString owner;            // empty when it could not be read
    bool openToOthers = true; // as openToOthers() tells, true when the list could not be read
};

// Whether the rule refuses to follow a link owned by `linkOwner` (empty: unknown) in
// `folder` for `user`.
bool refuses(const QString& linkOwner, const Folder& folder, const QString& user);

// One name on the way, as the system reports it.
struct Entry {
    // Missing: nothing there, or nothing the walk can look at. Plain: a file or folder, or a
    // reparse point that leads nowhere else (a mounted volume, a file kept in the cloud).
    enum class Kind { Missing, Plain, Link };
    Kind kind = Kind::Missing;
    // Link: where it leads, as stored: absolute ("C:\x", "\\?\UNC\server\share\x"),
    // from the root of the link's drive ("\x"), or relative to the link's folder ("..\x").
    QString target;
    QString owner; // Link: its owner, empty when it could not be read
    int error = 0; // Link: the system's reason when it could not be read
};

// The system as the walk asks it.
class FileSystem {
public:
    virtual ~FileSystem() = default;
    virtual Entry entry(const QString& path) = 0;
    virtual Folder folder(const QString& path) = 0;
};

// A path's root ("C:", "//server/share") and the rest after it, with either slash taken
// and the \\?\ and \\.\ forms of a drive or a share read as that drive or share. The root
// is empty for a path in the device namespace (\\.\pipe\x, \\?\Volume{...}\x) or one that
// is not absolute: such a path is taken as it stands.
struct Split {
    QString root;
    QString rest;
};
Split splitRoot(const QString& path);

struct Walked {
    QString path;    // where the links lead, with forward slashes
    QString refused; // the link the rule refuses, when one was met (then no path)
    int error = 0;   // the system's reason when the way could not be followed
};

// As many reparse points as Windows follows on one way.
constexpr int kMaxLinks = 63;

// Follows the absolute `path` component by component, applying the rule to every link on
// the way; `tooManyLinks` is the error for a way through more than kMaxLinks links. A
// component that does not exist ends the walk: the rest is taken as it stands.
Walked walk(const QString& path, FileSystem& system, const QString& user, int tooManyLinks);

} // namespace platform::reparse
