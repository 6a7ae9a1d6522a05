#include "platform/RecentFiles.h"

#include <QSettings>
#include <QStandardPaths>

namespace platform {

namespace {
const QString kKey = QStringLiteral("RecentFiles/files");

// The file is named in full rather than left to QSettings' user scope: the file dialogs'
// own settings are sent nowhere through that scope (see Dialogs.cpp).
QSettings openSettings() { return QSettings(RecentFiles::settingsFile(), QSettings::IniFormat); }

QStringList cleaned(const QStringList& list)
{
    QStringList out;
    for (const QString& path : list)
        if (!path.isEmpty() && !out.contains(path) && out.size() < RecentFiles::kMaxFiles)
            out << path;
    return out;
}
} // namespace

QString RecentFiles::settingsFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/shopping-list/shopping-list.conf");
}

QStringList RecentFiles::load() { return cleaned(openSettings().value(kKey).toStringList()); }

QStringList RecentFiles::withFirst(QStringList list, const QString& path)
{
    list.removeAll(path);
    list.prepend(path);
    return cleaned(list);
}

void RecentFiles::add(const QString& path) { store(withFirst(load(), path)); }

void RecentFiles::remove(const QString& path)
{
    QStringList list = load();
    list.removeAll(path);
    store(list);
}

void RecentFiles::clear() { store({}); }

void RecentFiles::store(const QStringList& list)
{
    // A configuration folder that cannot be written loses the list, not the work: the
    // recent lists are a convenience, so nothing is reported.
    QSettings settings = openSettings();
    if (list.isEmpty())
        settings.remove(kKey);
    else
        settings.setValue(kKey, list);
    settings.sync();
}

} // namespace platform
