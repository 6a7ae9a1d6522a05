#include "platform/VersionInfo.h"

#include "platform/Locale.h"

#include <QRegularExpression>

#ifndef SLM_VERSION
#define SLM_VERSION ""
#endif

namespace platform {

QString programVersion() { return QStringLiteral(SLM_VERSION); }

QString formatFileDate(const QDateTime& when)
{
    if (!when.isValid())
        return {};
    const QLocale& loc = Locale::current().qlocale();
    QString text = loc.toString(when.date(), QLocale::ShortFormat);
    if (when.time() != QTime(0, 0)) {
        // The long time format with seconds, but without the time zone Qt adds to it.
        QString format = loc.timeFormat(QLocale::LongFormat);
        // Takes the blanks before the zone too: "HH:mm:ss t" becomes "HH:mm:ss". The trim below
        // covers a format that begins with the zone.
        format.remove(QRegularExpression(QStringLiteral("\\s*t+")));
        text += QLatin1Char(' ') + loc.toString(when.time(), format.trimmed());
    }
    return text;
}

} // namespace platform
