#include "platform/Theme.h"

#include <QString>

namespace platform {

// DejaVu Sans Mono and DejaVu Sans stand in for Lucida Console and Verdana, which Linux lacks.
QString designedFixedFamily() { return QStringLiteral("DejaVu Sans Mono"); }
QString designedSansFamily() { return QStringLiteral("DejaVu Sans"); }

} // namespace platform
