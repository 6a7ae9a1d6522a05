#pragma once
// The program's own version information: compiled in from the build, plus the
// executable's last-write time.

#include <QDateTime>
#include <QString>

#include <optional>

namespace platform {

struct VersionInfo {
    QString fileVersion;      // the build's version, e.g. "1.0.0"
    QString originalFileName; // the executable's name as built
    QDateTime fileDate;       // last write of the running executable
};

// The build's version ("1.0.0"); empty when the build recorded none. Needs no
// application object.
QString programVersion();

// The version information of the running program; none when the build recorded none.
std::optional<VersionInfo> programVersionInfo();

// The executable's last-write time as the user's short date and long time, the time
// left out at exactly midnight.
QString formatFileDate(const QDateTime& when);

} // namespace platform
