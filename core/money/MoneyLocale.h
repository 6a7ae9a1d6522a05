#pragma once
// The user's separators for money text, from the one place the locale is kept.

#include "platform/Locale.h"
#include "core/money/Money.h"

inline MoneySeparators currentMoneySeparators()
{
    const platform::Locale& loc = platform::Locale::current();
    return {loc.thousandsSeparator(), loc.decimalSeparator()};
}
