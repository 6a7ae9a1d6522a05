#include "platform/Theme.h"

#include <QFont>
#include <QString>
#include <QStringList>

namespace platform {
namespace {

// `family`, with the faces to take in its place where the system lacks it (Windows has
// both designed faces; Wine has neither, and shows DejaVu's, as the Linux build does).
QString withStandIns(const QString& family, const QStringList& standIns)
{
    QFont::insertSubstitutions(family, standIns);
    return family;
}

} // namespace

QString designedFixedFamily()
{
    static const QString family =
        withStandIns(QStringLiteral("Lucida Console"), {QStringLiteral("Courier New"), QStringLiteral("DejaVu Sans Mono")});
    return family;
}

QString designedSansFamily()
{
    static const QString family = withStandIns(QStringLiteral("Verdana"), {QStringLiteral("DejaVu Sans")});
    return family;
}

} // namespace platform
