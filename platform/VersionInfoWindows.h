#pragma once
// The Windows form of programVersionInfo (VersionInfo.h) reads the version resource of the
// running executable; declared here for the tests, which read other files' too.

#include "platform/VersionInfo.h"

namespace platform {

// The version information in the resource of `executable` (its U.S. English, Windows-1252
// string table, "040904E4", as the program's resource script writes it) and the file's last
// write; none when the file is missing or its resource holds no such table with a
// FileVersion.
std::optional<VersionInfo> versionInfoOf(const QString& executable);

} // namespace platform
