// The recent lists of POSIX systems: the settings file in the configuration folder.
#include "platform/RecentFiles.h"

#include "platform/FileAccess.h"
#include "platform/FileWriter.h"
#include "platform/IniText.h"
#include "platform/RecentFilesParts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

#include <cerrno>
#include <functional>
#include <string>

#include <sys/stat.h>

namespace platform {

namespace {
using Outcome = RecentFiles::Outcome;
using recent::cleaned;

constexpr QByteArrayView kSection = "RecentFiles";
constexpr QByteArrayView kKey = "files";
// A lock that QLockFile makes holds a process id, a program name and a host name.
constexpr off_t kMaxLockBytes = 4096;

// Reads the settings file into `ini` (empty when there is none).
Outcome readSettings(const QString& path, IniText& ini)
{
    std::string bytes;
    const FileRead r = readRegularFile(path, RecentFiles::kMaxBytes, bytes);
    switch (r.status) {
    case FileRead::Ok:
        break;
    case FileRead::Missing:
        ini.parse({});
        return {};
    case FileRead::NotRegular:
        return {Outcome::NotRegular, path, {}};
    case FileRead::TooLarge:
        return {Outcome::TooLarge, path, {}};
    case FileRead::RefusedLink:
        return {Outcome::RefusedLink, r.reason, {}};
    case FileRead::Failed:
        return {Outcome::Unreadable, path, r.reason};
    }
    if (!ini.parse(QByteArray::fromStdString(bytes)))
        return {Outcome::Damaged, path, {}};
    return {};
}

// Makes the settings file's folder (and the configuration folder above it) when missing;
// 0 or the system's reason.
int makeFolder(const QString& folder)
{
    const QByteArray name = QFile::encodeName(folder);
    if (::mkdir(name.constData(), 0777) == 0 || errno == EEXIST)
        return 0;
    if (errno != ENOENT)
        return errno;
    QDir().mkpath(QFileInfo(folder).path());
    return ::mkdir(name.constData(), 0777) == 0 || errno == EEXIST ? 0 : errno;
}

Outcome writeSettings(const QString& path, const QByteArray& text)
{
    FileWriter file(path);
    if (!file.begin()) {
        switch (file.refusal()) {
        case FileWriter::Refusal::Link:
            return {Outcome::RefusedLink, file.refusedLink(), {}};
        case FileWriter::Refusal::NotRegular:
            return {Outcome::NotRegular, path, {}};
        case FileWriter::Refusal::None:
            break;
        }
        return {Outcome::WriteFailed, path, file.errorString()};
    }
    if (file.write(text) != text.size()) {
        const QString error = file.errorString();
        file.cancel();
        return {Outcome::WriteFailed, path, error};
    }
    if (!file.commit())
        return {Outcome::WriteFailed, path, file.errorString()};
    return {};
}

} // namespace

// Reads the list, makes the change to it and writes it back, all under the lock.
Outcome recent::change(const std::function<QStringList(const QStringList&)>& makeChange)
{
    const QString path = RecentFiles::settingsFile();
    // Neither a folder nor a lock is made behind a planted link.
    const QString refused = refusedLinkOnPath(path);
    if (!refused.isEmpty())
        return {Outcome::RefusedLink, refused, {}};
    if (const int error = makeFolder(QFileInfo(path).path()))
        return {Outcome::WriteFailed, path, systemErrorText(error)};

    // Most changes change nothing (the list opened at every start is already first): a
    // look without the lock says so, and nothing is written.
    {
        IniText ini;
        if (readSettings(path, ini).ok()) {
            const QStringList stored = ini.stringList(kSection, kKey);
            if (cleaned(makeChange(stored)) == stored)
                return {};
        }
    }

    // A lock that is not a regular file of a lock's size is none that a copy of the program
    // made: it is not opened (reading a pipe would wait for ever), and the list stays.
    const QString lockName = RecentFiles::lockFile();
    struct stat st {};
    if (::lstat(QFile::encodeName(lockName).constData(), &st) == 0 &&
        (!S_ISREG(st.st_mode) || st.st_size > kMaxLockBytes))
        return {Outcome::InUse, path, {}};
    // QLockFile removes a lock left behind only when it can tell that it is stale (its
    // process is gone, or it is older than its stale time) and the folder lets it.
    QLockFile lock(lockName);
    if (!lock.tryLock(RecentFiles::kLockWaitMs)) {
        switch (lock.error()) {
        case QLockFile::LockFailedError:
        case QLockFile::NoError:
            return {Outcome::InUse, path, {}};
        case QLockFile::PermissionError:
            return {Outcome::WriteFailed, path, systemErrorText(EACCES)};
        case QLockFile::UnknownError:
            break;
        }
        // The lock makes many calls; which one failed, and why, it does not keep.
        return {Outcome::WriteFailed, path, systemErrorText(EIO)};
    }

    IniText ini;
    const Outcome read = readSettings(path, ini);
    if (!read.ok())
        return read;
    const QStringList stored = ini.stringList(kSection, kKey);
    const QStringList changed = cleaned(makeChange(stored));
    if (changed == stored)
        return {};
    // Never a file that the next reading would refuse.
    const QByteArray text = ini.withStringList(kSection, kKey, changed);
    if (text.size() > RecentFiles::kMaxBytes)
        return {Outcome::TooLarge, path, {}};
    return writeSettings(path, text);
}

QString RecentFiles::settingsFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/shopping-list/shopping-list.conf");
}

QString RecentFiles::lockFile()
{
    return settingsFile() + QStringLiteral(".lock");
}

QStringList RecentFiles::load(Outcome* outcome)
{
    // No lock: a change replaces the file whole, so a reader sees the old list or the new.
    IniText ini;
    const Outcome result = readSettings(settingsFile(), ini);
    if (outcome)
        *outcome = result;
    return result.ok() ? cleaned(ini.stringList(kSection, kKey)) : QStringList();
}

} // namespace platform
