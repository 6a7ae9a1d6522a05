#include "platform/SortKeys.h"

#include "platform/Locale.h"

#include <unicode/ucol.h>

namespace platform {

struct SortKeyMaker::Collator {
    UCollator* handle = nullptr;
    std::string scratch; // a key is written here first: its room is used again
    ~Collator()
    {
        if (handle)
            ucol_close(handle);
    }
};

SortKeyMaker::SortKeyMaker(const Locale& locale)
{
    // QCollator compares by UTF-16 code units in the C locale, and through ICU otherwise,
    // with these settings for a case-sensitive comparison.
    const QLocale& q = locale.qlocale();
    if (q.language() == QLocale::C)
        return;
    const QByteArray name = q.bcp47Name().replace(QLatin1Char('-'), QLatin1Char('_')).toLatin1();
    UErrorCode status = U_ZERO_ERROR;
    UCollator* handle = ucol_open(name.constData(), &status);
    if (U_FAILURE(status))
        return;
    auto c = std::make_unique<Collator>();
    c->handle = handle;
    ucol_setAttribute(handle, UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
    ucol_setAttribute(handle, UCOL_STRENGTH, UCOL_DEFAULT_STRENGTH, &status);
    ucol_setAttribute(handle, UCOL_NUMERIC_COLLATION, UCOL_OFF, &status);
    ucol_setAttribute(handle, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
    if (U_FAILURE(status))
        return;
    collator_ = std::move(c);
}

SortKeyMaker::~SortKeyMaker() = default;

void SortKeyMaker::append(QStringView text, SortKeyBytes& out)
{
    if (!collator_) {
        // Code units, most significant byte first: byte order is code-unit order.
        for (const QChar c : text) {
            out += static_cast<char>(c.unicode() >> 8);
            out += static_cast<char>(c.unicode() & 0xFF);
        }
        return;
    }
    const auto* chars = reinterpret_cast<const UChar*>(text.utf16());
    const auto length = static_cast<int32_t>(text.size());
    std::string& scratch = collator_->scratch;
    // Room for most keys at the first try: ICU's keys run to about three bytes a character.
    if (scratch.size() < 64 + 4 * static_cast<std::size_t>(text.size()))
        scratch.resize(64 + 4 * static_cast<std::size_t>(text.size()));
    for (;;) {
        const int32_t needed = ucol_getSortKey(collator_->handle, chars, length,
                                               reinterpret_cast<uint8_t*>(scratch.data()),
                                               static_cast<int32_t>(scratch.size()));
        if (needed > 0 && static_cast<std::size_t>(needed) <= scratch.size()) {
            // The key ends in a zero byte, which nothing else in it is: left out.
            out.append(scratch.data(), static_cast<std::size_t>(needed) - 1);
            return;
        }
        scratch.resize(needed > 0 ? static_cast<std::size_t>(needed) : 2 * scratch.size());
    }
}

} // namespace platform
