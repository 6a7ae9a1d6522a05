#pragma once
// The conflict copies that sync tools leave beside a shared list when two machines changed
// it at once, told by their names:
//   Syncthing  Pantrio.sync-conflict-20270104-101010-ABCDEF7.xml (date, time, device id)
//   Nextcloud  Pantrio (conflicted copy 2027-01-04 101010).xml
//   Dropbox    Pantrio (Sam's conflicted copy 2027-01-04).xml, and a number after the
//              date or after the parenthesis, " (1)", for a second copy that day
// The list's own name and extension are matched exactly, letter case included (on the
// system's file names, not the shown ones), with both names taken in composed form: a copy
// made on a machine that decomposes accented letters is still the list's.

#include "platform/FileAccess.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace conflictcopies {

enum class SyncTool { Syncthing, Nextcloud, Dropbox };

// What a conflict copy's name says.
struct CopyName {
    SyncTool tool = SyncTool::Syncthing;
    // When the copy was made, in the time of the machine that made it; Dropbox gives the
    // date alone (the time is then midnight).
    QDateTime made;
    // The Syncthing device id or the Dropbox owner; empty for Nextcloud.
    QString by;
};

// What `candidate` (a file name, no folder) says as a conflict copy of the list named
// `listName` (a file name, no folder); nothing when it is none.
std::optional<CopyName> parseCopyName(const QString& listName, const QString& candidate);
bool isConflictCopyOf(const QString& listName, const QString& candidate);

struct ConflictCopy {
    QString path; // in the list's folder, as `listPath` names it
    CopyName name;
    platform::FileStamp stamp;
};

// The conflict copies of the list at `listPath` in its folder, newest first (by the time in
// the name, then by modification time, then by name). Only regular files count (a link to
// one does), and not one behind a link that the protected-links rule refuses
// (platform::refusedLinkOnPath): another user may plant such a link in a shared folder.
std::vector<ConflictCopy> conflictCopiesOf(const QString& listPath);

} // namespace conflictcopies
