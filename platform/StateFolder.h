#pragma once
// The program's state folder, for files that outlive a run but are no setting: what the
// XDG base directory rules call the state home ($XDG_STATE_HOME, else ~/.local/state; on
// Windows the local application data folder), with a folder of the program's own in it that
// only the user may enter. QtCore only.

#include <QString>

namespace platform {

// $XDG_STATE_HOME when it is set to an absolute path, else ~/.local/state (Qt has no
// standard location for it). On Windows %LOCALAPPDATA% when it is set to an absolute path,
// else the known folder Local AppData.
QString stateHome();

// Makes the folder `path` and any missing folders above it, each new one of mode 0700 (on
// Windows with a protected access list for the user alone; an existing one is left as it
// is). Empty when the folder is there; else the reason, or the link another user planted on
// the way (plantedLinkText words it).
QString makePrivateFolder(const QString& path);

// Removes the file `path` unless the way to it, or the name itself, is a link another user
// planted; never what a link points at. True when it is gone.
bool removeOwnFile(const QString& path);

} // namespace platform
