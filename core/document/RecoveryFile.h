#pragma once
// The recovery file: a list's unsaved changes kept on disk while they are made, so that a
// crash, a killed program or a lost session costs none of them. One file per list, in the
// program's state folder, named from the list's absolute path (its name readable in it);
// a list with no file yet has one of its own. The file holds a few header lines (what it
// belongs to, when the changes were made, who wrote it), an empty line, then the rows as a
// list file, which the list file reader reads back. Nothing here touches a widget.

#include "core/listformat/ListFile.h"
#include "core/money/Money.h"
#include "core/rows/ItemRow.h"
#include "platform/FileAccess.h"

#include <QDateTime>
#include <QString>

#include <vector>

namespace recovery {

// The version of the layout below; a file of a later one is never read as this one.
inline constexpr int kFormatVersion = 1;

// $XDG_STATE_HOME/shopping-list (~/.local/state/shopping-list when unset).
QString folder();

// The recovery file of the list whose own file is `listPath` (absolute), or, for a list
// with no file yet (`listPath` empty), of the new list known by `newListKey`.
QString fileFor(const QString& listPath, const QString& newListKey);

// What a recovery file belongs to.
struct Header {
    QString listPath;      // absolute; empty: a new list, with no file yet
    QDateTime changedAt;   // when the last of the changes was made (UTC)
    QString programVersion;
    int formatVersion = kFormatVersion;
};

// Writes `rows` with `header` to `file`, atomically, mode 0600, in a folder of mode 0700
// made when missing. Empty when written; else why not.
QString write(const QString& file, const Header& header, const std::vector<ItemRow>& rows,
              const listfile::WriteProgress& progress = {});

struct Read {
    enum class Status {
        Ok,
        Missing,
        Unreadable, // not a regular file, too large, no permission, a planted link: `reason`
        Damaged,    // not a recovery file, or its rows cannot all be read
        Newer,      // a later format, or a later version of the program, wrote it
    };
    Status status = Status::Missing;
    QString reason;
    Header header;
    // Their amounts computed, as opening a list computes them.
    std::vector<ItemRow> rows;
    platform::FileStamp stamp;
};
// Reads `file`; `ourVersion` is the running program's version. `pump` is called now and then.
Read read(const QString& file, const QString& ourVersion, MoneySeparators seps,
          const std::function<void()>& pump = {});

// What to do with a recovery file found for the list at `listPath` (absolute; empty for a
// new list) as the list was just opened.
enum class Standing {
    None,      // there is none
    Offer,     // it holds changes newer than the list file (or the file is gone): ask
    Stale,     // the list file was written after it: remove it, asking nothing
    OtherList, // it names another list
    Newer,     // a later version wrote it
    Damaged,
    Unreadable,
};
Standing standing(const Read& read, const QString& listPath);

// Removes a recovery file (never through a link another user planted).
bool remove(const QString& file);

// Whether dotted version `a` is later than `b` ("1.10.0" after "1.9.2").
bool laterVersion(const QString& a, const QString& b);

} // namespace recovery
