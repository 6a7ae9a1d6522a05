#pragma once
// The lists last opened or saved, newest first: the program's one setting, kept with
// QSettings in the user's configuration folder ($XDG_CONFIG_HOME, else ~/.config) as
// shopping-list/shopping-list.conf. Each change is read, made and written at once, so
// that two copies of the program running side by side keep one list. QtCore only.

#include <QString>
#include <QStringList>

namespace platform {

class RecentFiles {
public:
    static constexpr int kMaxFiles = 8;

    // The settings file, as the user's environment names it now.
    static QString settingsFile();

    // The remembered lists, newest first (at most kMaxFiles, no repeats).
    static QStringList load();
    // Puts `path` first (taking it out of its old place), keeping at most kMaxFiles.
    static void add(const QString& path);
    static void remove(const QString& path);
    static void clear();

    // `list` with `path` put first, as add() stores it.
    static QStringList withFirst(QStringList list, const QString& path);

private:
    static void store(const QStringList& list);
};

} // namespace platform
