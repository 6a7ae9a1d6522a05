#pragma once
// What tests need of the operating system that Linux and Windows give in their own ways:
// one source file a system (TestSystemPosix.cpp, TestSystemWindows.cpp), chosen in
// tests/support/CMakeLists.txt. QtCore only.

#include <QByteArray>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <QTest>

#include <cstdint>
#include <memory>

namespace testsystem {

// What some cases make on Linux to meet the program with it, and Windows has not.
enum class Facility {
    NamedPipes,     // a pipe with a name in a folder (mkfifo)
    SymbolicLinks,  // links in a folder, made by the test
    Devices,        // devices named in the file system: /dev/null, /dev/zero, /dev/full
    OtherUsers,     // files of another user, and meeting files as a plain user
    PermissionBits, // a file's mode, group and owner, and folders that refuse new files
    ResourceLimits, // limits on file size and address space (setrlimit)
    AnyNameChars,   // file names with a line break or a colon in them
    DataTrash,      // the desktop's trash in the data folder ($XDG_DATA_HOME/Trash)
};

// Why this system cannot give a test `what`; empty where it can.
QString missing(Facility what);

// While it lives, the calling thread meets files as a plain user, one whom permission bits
// stop (Linux, run as root: the file-system user 1000, Credentials.h). ok() tells that it
// did; where the system gives a test no other user (missing(Facility::OtherUsers)), there is
// nothing to do, ok() is true and files are met as the user the test runs as.
class AsPlainUser {
public:
    AsPlainUser();
    ~AsPlainUser();
    AsPlainUser(const AsPlainUser&) = delete;
    AsPlainUser& operator=(const AsPlainUser&) = delete;
    bool ok() const;

private:
    struct Guard;
    std::unique_ptr<Guard> guard_;
};

// A folder for the files a case meets as a plain user: one of its own in a temporary folder
// every user reaches (Linux: under /tmp, since the folders above the test's own may be
// closed to other users), made the working directory while it lives.
class ReachableFolder {
public:
    ReachableFolder();
    ~ReachableFolder();
    ReachableFolder(const ReachableFolder&) = delete;
    ReachableFolder& operator=(const ReachableFolder&) = delete;
    bool ok() const { return ok_; }

private:
    QString before_;
    std::unique_ptr<QTemporaryDir> dir_;
    bool ok_ = false;
};

// Makes `folder` one that everyone may write to, with the sticky bit, as /tmp is. True where
// the system has no such bits (missing(Facility::PermissionBits)): there is nothing to do.
bool openToEveryone(const QString& folder);
// Gives `path` itself (a link is not followed) to another user, as if they had made it; false
// where the system cannot (missing(Facility::OtherUsers)).
bool giveToAnotherUser(const QString& path);

// The system's words (platform::systemErrorText) for a file that is not there, in a folder
// that is; for a name in a folder that is not there; and for a path that goes on below a file.
QString noSuchFileText();
QString noSuchFolderText();
QString fileOnThePathText();

// Replaces the file `to` with `from` by renaming it over it, as an editor or a sync tool
// that saves through a temporary file does. False when the system refused.
bool renameOver(const QString& from, const QString& to);

// Limits, for good, the address space of this process to what it uses now and `extra` bytes
// more; false where that cannot be done (see missing(Facility::ResourceLimits)).
bool limitAddressSpace(std::uint64_t extra);

// The settings Qt's own dialogs keep for the user, where the system keeps them: the
// configuration folder's QtProject.conf, on Windows the registry's QtProject key.
std::unique_ptr<QSettings> qtDialogSettings();

// The environment variable that names the state home (platform/StateFolder.h), and the
// state home when it names none.
const char* stateHomeVariable();
QString defaultStateHome();

// A program of the machine the tests were built on (poppler's pdftotext, Qt's lupdate) run
// to its end: under Wine a Linux program, whose paths given as Windows paths (drive and
// colon) are handed over as Linux paths.
struct ToolRun {
    bool finished = false; // it ran and ended within the time given
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};
ToolRun runHostTool(const QString& program, const QStringList& args, int timeoutMs);
// Whether the program of that name can be run by runHostTool.
bool haveHostTool(const QString& name);

} // namespace testsystem

// Skips the rest of the case, with the reason, where the system lacks `facility`.
#define SKIP_WITHOUT(facility)                                                          \
    do {                                                                                \
        const QString slmMissing = testsystem::missing(testsystem::Facility::facility); \
        if (!slmMissing.isEmpty())                                                      \
            QSKIP(qPrintable(slmMissing));                                              \
    } while (false)
