/*
 * Works on the INI file whose path platform::RecentFiles gives, asking for that path anew in each
 * call, so useRecentStoreIn has to come before the calls meant for the new folder.
 */
#include "RecentStore.h"

#include "platform/RecentFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

std::unique_ptr<QSettings> openRecentStore()
{
    QDir().mkpath(QFileInfo(platform::RecentFiles::settingsFile()).path());
    auto store = std::make_unique<QSettings>(platform::RecentFiles::settingsFile(), QSettings::IniFormat);
    store->beginGroup(QStringLiteral("RecentFiles"));
    return store;
}

QByteArray storedRecentForm()
{
    QFile file(platform::RecentFiles::settingsFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void removeRecentStore()
{
    const QString folder = QFileInfo(platform::RecentFiles::settingsFile()).path();
    // A linked settings folder loses only the link; removed first, it cannot lead the recursive
    // removal into its target.
    if (QFileInfo(folder).isSymLink())
        QFile::remove(folder);
    QDir(folder).removeRecursively();
}

void useRecentStoreIn(const QString& folder)
{
    qputenv("XDG_CONFIG_HOME", folder.toLocal8Bit());
}
