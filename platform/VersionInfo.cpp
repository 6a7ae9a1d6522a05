/*
 * Describes the running program from values compiled in and its executable's file time, and writes
 * such a time in the current locale's style. The version decides whether there is a record at all.
 */
#include "platform/VersionInfo.h"

#include "platform/Locale.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>

#ifndef SLM_VERSION
#define SLM_VERSION ""
#endif
#ifndef SLM_EXECUTABLE_NAME
#define SLM_EXECUTABLE_NAME ""
#endif

namespace platform {

QString programVersion() { return QStringLiteral(SLM_VERSION); }

std::optional<VersionInfo> programVersionInfo()
{
    const QString version = programVersion();
    if (version.isEmpty())
        return std::nullopt;
    VersionInfo info;
    info.fileVersion = version;
    info.originalFileName = QStringLiteral(SLM_EXECUTABLE_NAME);
    // The path comes from the application object, which must exist by now, unlike for
    // programVersion().
    info.fileDate = QFileInfo(QCoreApplication::applicationFilePath()).lastModified();
    return info;
}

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
