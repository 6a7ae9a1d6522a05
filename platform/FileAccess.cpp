/*
 * Gives the refused link and unknown errors as text, for either system.
 */
#include "platform/FileAccess.h"

#include "platform/FileAccessParts.h"

#include <QCoreApplication>

namespace platform {

QString refusedLinkOnPath(const QString& path)
{
    // Empty too when the walk ended in an error, not only when every link passed.
    return parts::decodedPath(followLinks(path).refused);
}

QString parts::unknownErrorText(int error)
{
    return QCoreApplication::translate("platform::FileAccess", "Unknown error %1").arg(error);
}

} // namespace platform
