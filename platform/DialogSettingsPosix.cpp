#include "platform/DialogSettings.h"

#include <QSettings>

namespace platform {

struct NoDialogSettings::Kept {};

// Their settings file goes to a folder that cannot exist (under a device file), for good.
NoDialogSettings::NoDialogSettings()
{
    static const bool done = [] {
        QSettings::setPath(QSettings::defaultFormat(), QSettings::UserScope, QStringLiteral("/dev/null/none"));
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("/dev/null/none"));
        return true;
    }();
    (void)done;
}

NoDialogSettings::~NoDialogSettings() = default;

} // namespace platform
