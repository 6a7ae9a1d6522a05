/*
 * Keeps one Locale for the process, built from the system's on the first current() unless set()
 * came earlier. set() destroys the previous object, so a reference from current() must not be held
 * across it.
 */
#include "platform/Locale.h"

#include <memory>

namespace platform {

namespace {
std::unique_ptr<Locale>& store()
{
    static std::unique_ptr<Locale> current;
    return current;
}
} // namespace

Locale::Locale(const QLocale& locale)
    : locale_(locale),
      thousands_(locale.groupSeparator().toStdString()),
      decimal_(locale.decimalPoint().toStdString()),
      caseSensitive_(locale),
      caseInsensitive_(locale)
{
    caseSensitive_.setCaseSensitivity(Qt::CaseSensitive);
    caseInsensitive_.setCaseSensitivity(Qt::CaseInsensitive);
    // A locale without grouping still needs two distinct characters for money text.
    if (thousands_.empty())
        thousands_.assign(1, decimal_ == "," ? '.' : ',');
    // With both empty, thousands_ has just become ",", so this gives "." and the two differ.
    if (decimal_.empty())
        decimal_.assign(1, thousands_ == "." ? ',' : '.');
}

const Locale& Locale::current()
{
    auto& cur = store();
    if (!cur)
        cur = std::make_unique<Locale>(QLocale::system());
    return *cur;
}

void Locale::set(const QLocale& locale) { store() = std::make_unique<Locale>(locale); }

} // namespace platform
