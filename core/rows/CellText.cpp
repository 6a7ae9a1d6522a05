/*
 * Cell text is tested or rewritten in one pass over its bytes. The cleaner and the check share the
 * same two byte tests, so what passes the check comes out of the cleaner unchanged.
 */
#include "core/rows/CellText.h"

namespace {

// U+FFFE and U+FFFF in UTF-8: EF BF BE, EF BF BF.
bool isNonCharacterAt(std::string_view s, std::size_t i)
{
    // The mask drops the lowest bit, so BE and BF both match.
    return i + 2 < s.size() && static_cast<unsigned char>(s[i]) == 0xEF &&
           static_cast<unsigned char>(s[i + 1]) == 0xBF &&
           (static_cast<unsigned char>(s[i + 2]) & 0xFE) == 0xBE;
}

bool isControl(char c)
{
    return static_cast<unsigned char>(c) < 0x20;
}

} // namespace

bool IsCleanCellText(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i)
        if (isControl(text[i]) || isNonCharacterAt(text, i))
            return false;
    return true;
}

std::string CleanCellText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (isNonCharacterAt(text, i)) {
            // With the loop's own step this passes all three bytes of the sequence.
            i += 2;
        } else if (c == '\r' || c == '\n' || c == '\t') {
            // CR LF is one line break.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            out += ' ';
        } else if (!isControl(c)) {
            out += c;
        }
    }
    return out;
}
