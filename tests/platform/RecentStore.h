#pragma once
// The store of the recent lists as QSettings opens it, for the tests that read or write it
// as another copy of the program, or a hand, would: the settings file on POSIX systems
// (RecentStorePosix.cpp), the registry on Windows (RecentStoreWindows.cpp).

#include <QByteArray>
#include <QSettings>
#include <QString>

#include <memory>

// The store, opened where the list's key is "files".
std::unique_ptr<QSettings> openRecentStore();
// The list as the system keeps it: the settings file's bytes, or the registry value's type
// and bytes; empty when there is none.
QByteArray storedRecentForm();
// Takes the whole store away: the settings folder, or the program's registry key.
void removeRecentStore();
// For the test program's run: the store in a place of the test's own where the system has
// one (the configuration folder), else as the system has it.
void useRecentStoreIn(const QString& folder);
