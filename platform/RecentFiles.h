#pragma once
// The lists last opened or saved, newest first: the program's one setting, kept in the
// user's configuration folder ($XDG_CONFIG_HOME, else ~/.config) as
// shopping-list/shopping-list.conf, in the INI form QSettings reads and writes (the list is
// the key "files" of the section [RecentFiles]), so that files of earlier versions still load.
//
// The file is read and written with the rules of the program's other files: a regular file
// only (a pipe, a device or a folder is never waited on), at most kMaxBytes, never through a
// link that another user planted (platform/FileAccess.h), replaced whole (FileWriter). Each
// change is read, made and written at once under a lock shared with other copies of the
// program, so that two copies running side by side keep one list; a lock that is not free
// within kLockWaitMs leaves the list as it is.
//
// On Windows the list is kept where Windows programs keep their settings, in the registry
// (HKEY_CURRENT_USER\Software\Shopping List Manager\<application>\RecentFiles, the value
// "files"), through QSettings, with the lock in the state folder (platform/StateFolder.h).
// QtCore only.

#include <QString>
#include <QStringList>

#include <cstdint>

namespace platform {

class RecentFiles {
public:
    static constexpr int kMaxFiles = 8;
    // The largest settings file that is read or replaced. The program writes eight names of
    // at most 4,096 bytes (the system's longest path), each byte at most four in the file
    // (\xHH): 128 KiB at the very worst, a few hundred bytes as a rule. A larger file is none
    // of the program's, and reading it at every opening of the File menu would cost time and
    // memory for nothing.
    static constexpr std::int64_t kMaxBytes = 1024 * 1024;
    // How long a change waits for another copy of the program to finish its own change (a
    // few milliseconds). A lock still held after that is another's for longer (or one left
    // behind that cannot be removed), and the change is not made.
    static constexpr int kLockWaitMs = 1000;

    // What became of reading or changing the list.
    struct Outcome {
        enum Status {
            Ok,          // read, or changed (or already as asked)
            InUse,       // the lock could not be taken: another copy holds it, or one left behind
                         // cannot be removed
            NotRegular,  // a pipe, a device or a folder in the file's place
            TooLarge,    // larger than kMaxBytes
            RefusedLink, // `file` is a link that another user planted on the way
            Damaged,     // not a text QSettings reads without a format error (on Windows: a
                         // value in the list's place that is no list of names)
            Unreadable,  // the file could not be read: `reason` says why
            WriteFailed, // the file could not be written: `reason` says why
        };
        Status status = Ok;
        QString file;   // the file concerned: the settings file, or the link refused
        QString reason; // the system's reason, for Unreadable and WriteFailed
        bool ok() const { return status == Ok; }
    };

    // The settings file, as the user's environment names it now; on Windows the registry
    // key, as regedit shows it.
    static QString settingsFile();
    // Its lock, as QSettings names it too; on Windows a file in the user's state folder.
    static QString lockFile();

    // The remembered lists, newest first (at most kMaxFiles, no repeats); none when the file
    // is missing or not read, `outcome` (when given) then saying why.
    static QStringList load(Outcome* outcome = nullptr);
    // Puts `path` first (taking it out of its old place), keeping at most kMaxFiles.
    static Outcome add(const QString& path);
    static Outcome remove(const QString& path);
    static Outcome clear();

    // `list` with `path` put first, as add() stores it.
    static QStringList withFirst(QStringList list, const QString& path);
};

} // namespace platform
