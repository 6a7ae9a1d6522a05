#pragma once
// What the two stores of the recent lists share (RecentFiles.cpp): the list's rules, and the
// one change each store makes its own way (RecentFilesPosix.cpp, the settings file;
// RecentFilesWindows.cpp, the registry). Inside platform/ only.

#include "platform/RecentFiles.h"

#include <functional>

namespace platform::recent {

// `list` as it is shown and stored: no empty names, no repeats, at most kMaxFiles.
QStringList cleaned(const QStringList& list);

// Reads the list, makes the change to it and stores it, all under the lock.
RecentFiles::Outcome change(const std::function<QStringList(const QStringList&)>& makeChange);

} // namespace platform::recent
