#include "platform/VersionInfo.h"

#include <QCoreApplication>
#include <QFileInfo>

#ifndef SLM_EXECUTABLE_NAME
#define SLM_EXECUTABLE_NAME ""
#endif

namespace platform {

// An ELF executable carries no version resource: the build's own version and name stand in.
std::optional<VersionInfo> programVersionInfo()
{
    const QString version = programVersion();
    if (version.isEmpty())
        return std::nullopt;
    VersionInfo info;
    info.fileVersion = version;
    info.originalFileName = QStringLiteral(SLM_EXECUTABLE_NAME);
    info.fileDate = QFileInfo(QCoreApplication::applicationFilePath()).lastModified();
    return info;
}

} // namespace platform
