// The recent lists of Windows: in the registry, where Windows programs keep their settings,
// through QSettings' native format: the value "files" (a list of strings) of the key
// HKEY_CURRENT_USER\Software\Shopping List Manager\<application>\RecentFiles. A registry
// value is replaced whole, so a reader sees the old list or the new; a change is read, made
// and written under a lock in the user's state folder.
#include "platform/RecentFiles.h"

#include "platform/FileAccess.h"
#include "platform/RecentFilesParts.h"
#include "platform/StateFolder.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>

#include <windows.h>

namespace platform {
namespace {
using Outcome = RecentFiles::Outcome;

const QString kOrganization = QStringLiteral("Shopping List Manager");
const QString kGroup = QStringLiteral("RecentFiles");
const QString kKey = QStringLiteral("files");
// A lock that QLockFile makes holds a process id, a program name and a host name.
constexpr std::int64_t kMaxLockBytes = 4096;

QString application()
{
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("shopping-list") : name;
}

// The application's key, its group for the list opened.
class Store {
public:
    Store() : settings_(QSettings::NativeFormat, QSettings::UserScope, kOrganization, application())
    {
        // The program's own key only, never the organization's defaults or the machine's.
        settings_.setFallbacksEnabled(false);
        settings_.beginGroup(kGroup);
    }
    QSettings& settings() { return settings_; }

private:
    QSettings settings_;
};

// The stored list into `list` (empty when there is none).
Outcome read(QSettings& settings, QStringList& list)
{
    list.clear();
    if (settings.status() != QSettings::NoError)
        return {Outcome::Unreadable, RecentFiles::settingsFile(), systemErrorText(SystemError::AccessDenied)};
    const QVariant value = settings.value(kKey);
    if (!value.isValid())
        return {};
    // A list of strings as QSettings writes one; a single string as a hand would.
    if (value.typeId() == QMetaType::QStringList || value.typeId() == QMetaType::QVariantList ||
        value.typeId() == QMetaType::QString) {
        list = value.toStringList();
        return {};
    }
    return {Outcome::Damaged, RecentFiles::settingsFile(), {}};
}

} // namespace

Outcome recent::change(const std::function<QStringList(const QStringList&)>& makeChange)
{
    const QString key = RecentFiles::settingsFile();
    // Most changes change nothing (the list opened at every start is already first): a
    // look without the lock says so, and nothing is written.
    {
        Store store;
        QStringList stored;
        if (read(store.settings(), stored).ok() && cleaned(makeChange(stored)) == stored)
            return {};
    }

    // Neither a folder nor a lock is made behind a planted link.
    const QString lockName = RecentFiles::lockFile();
    if (const QString refused = refusedLinkOnPath(lockName); !refused.isEmpty())
        return {Outcome::RefusedLink, refused, {}};
    if (const QString problem = makePrivateFolder(QFileInfo(lockName).path()); !problem.isEmpty())
        return {Outcome::WriteFailed, key, problem};
    // A lock that is not a regular file of a lock's size is none that a copy of the program
    // made: it is not opened, and the list stays.
    const FileKind lockKind = kindOf(lockName);
    if ((lockKind != FileKind::Missing && lockKind != FileKind::Regular) ||
        (lockKind == FileKind::Regular && stampOf(lockName).size > kMaxLockBytes))
        return {Outcome::InUse, key, {}};
    QLockFile lock(lockName);
    if (!lock.tryLock(RecentFiles::kLockWaitMs)) {
        switch (lock.error()) {
        case QLockFile::LockFailedError:
        case QLockFile::NoError:
            return {Outcome::InUse, key, {}};
        case QLockFile::PermissionError:
            return {Outcome::WriteFailed, key, systemErrorText(SystemError::AccessDenied)};
        case QLockFile::UnknownError:
            break;
        }
        // The lock makes many calls; which one failed, and why, it does not keep.
        return {Outcome::WriteFailed, key, systemErrorText(ERROR_LOCK_FAILED)};
    }

    Store store;
    QStringList stored;
    if (const Outcome got = read(store.settings(), stored); !got.ok())
        return got;
    const QStringList changed = cleaned(makeChange(stored));
    if (changed == stored)
        return {};
    // An empty list is no value at all, as in the settings file of other systems.
    if (changed.isEmpty())
        store.settings().remove(kKey);
    else
        store.settings().setValue(kKey, changed);
    store.settings().sync();
    if (store.settings().status() != QSettings::NoError)
        return {Outcome::WriteFailed, key, systemErrorText(SystemError::AccessDenied)};
    return {};
}

QString RecentFiles::settingsFile()
{
    return QStringLiteral("HKEY_CURRENT_USER\\Software\\") + kOrganization + QLatin1Char('\\') + application() +
           QLatin1Char('\\') + kGroup;
}

QString RecentFiles::lockFile()
{
    return stateHome() + QLatin1Char('/') + application() + QStringLiteral("/RecentFiles.lock");
}

QStringList RecentFiles::load(Outcome* outcome)
{
    Store store;
    QStringList stored;
    const Outcome result = read(store.settings(), stored);
    if (outcome)
        *outcome = result;
    return result.ok() ? recent::cleaned(stored) : QStringList();
}

} // namespace platform
