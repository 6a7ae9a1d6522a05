#include "core/listformat/TextEncoding.h"

#include <cstdint>
#include <cstring>

namespace {

// Length of the valid UTF-8 sequence at s[i] (at least one byte is there), or 0 when the
// byte there starts none: overlong forms, surrogates and values past U+10FFFF are not UTF-8.
std::size_t sequenceLength(const unsigned char* s, std::size_t i, std::size_t n)
{
    const unsigned char c = s[i];
    if (c < 0x80)
        return 1;
    std::size_t len;
    unsigned char lo = 0x80;
    unsigned char hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        if (c == 0xE0)
            lo = 0xA0; // overlong
        else if (c == 0xED)
            hi = 0x9F; // surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        if (c == 0xF0)
            lo = 0x90; // overlong
        else if (c == 0xF4)
            hi = 0x8F; // past U+10FFFF
    } else {
        return 0;
    }
    if (n - i < len)
        return 0;
    if (s[i + 1] < lo || s[i + 1] > hi)
        return 0;
    for (std::size_t k = 2; k < len; ++k)
        if ((s[i + k] & 0xC0) != 0x80)
            return 0;
    return len;
}

// Index of the first byte that starts no valid sequence, or n.
std::size_t firstInvalid(const unsigned char* s, std::size_t n)
{
    std::size_t i = 0;
    while (i < n) {
        // Plain ASCII eight bytes at a time: most of a list file is.
        while (n - i >= 8) {
            std::uint64_t word;
            std::memcpy(&word, s + i, 8);
            if (word & 0x8080808080808080ull)
                break;
            i += 8;
        }
        if (i == n)
            break;
        const std::size_t len = sequenceLength(s, i, n);
        if (len == 0)
            return i;
        i += len;
    }
    return n;
}

// Windows-1252 0x80..0x9F. The five bytes without a character map to the C1 control of
// the same value, as Windows does, so they come back unchanged when written as Windows-1252.
constexpr std::uint16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                     0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

std::uint32_t windows1252(unsigned char c)
{
    return c >= 0x80 && c < 0xA0 ? kHigh[c - 0x80] : c;
}

std::size_t utf8Length(std::uint32_t cp)
{
    return cp < 0x80 ? 1 : cp < 0x800 ? 2 : 3;
}

// Writes cp at out; returns the position after it.
char* putUtf8(char* out, std::uint32_t cp)
{
    if (cp < 0x80) {
        *out++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
        *out++ = static_cast<char>(0xC0 | (cp >> 6));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (cp >> 12));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (cp >> 18));
        *out++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

bool startsWith(const std::string& bytes, std::string_view mark)
{
    return bytes.size() >= mark.size() && std::string_view(bytes).substr(0, mark.size()) == mark;
}

} // namespace

bool isValidUtf8(std::string_view s)
{
    return firstInvalid(reinterpret_cast<const unsigned char*>(s.data()), s.size()) == s.size();
}

std::string windows1252ToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    char buf[3];
    for (char ch : bytes)
        out.append(buf,
                   static_cast<std::size_t>(putUtf8(buf, windows1252(static_cast<unsigned char>(ch))) - buf));
    return out;
}

std::string utf16ToUtf8(std::string_view units, bool bigEndian)
{
    const auto* in = reinterpret_cast<const unsigned char*>(units.data());
    const std::size_t count = units.size() / 2;
    const auto unit = [&](std::size_t i) -> std::uint32_t {
        return bigEndian ? (std::uint32_t{in[2 * i]} << 8) | in[2 * i + 1]
                         : (std::uint32_t{in[2 * i + 1]} << 8) | in[2 * i];
    };
    // The characters one by one, handed to `put`: a pair of surrogates is one character,
    // a lone one and an odd last byte are U+FFFD.
    const auto forEach = [&](auto put) {
        constexpr std::uint32_t kReplacement = 0xFFFD;
        for (std::size_t i = 0; i < count; ++i) {
            std::uint32_t cp = unit(i);
            if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < count && unit(i + 1) >= 0xDC00 &&
                unit(i + 1) <= 0xDFFF) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (unit(i + 1) - 0xDC00);
                ++i;
            } else if (cp >= 0xD800 && cp <= 0xDFFF) {
                cp = kReplacement;
            }
            put(cp);
        }
        if (units.size() % 2 != 0)
            put(kReplacement);
    };
    // Measured first, so the text takes one buffer of its final size.
    std::size_t size = 0;
    forEach([&size](std::uint32_t cp) { size += cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4; });
    std::string out(size, '\0');
    char* w = out.data();
    forEach([&w](std::uint32_t cp) { w = putUtf8(w, cp); });
    return out;
}

std::string decodeFileText(std::string bytes)
{
    using namespace std::string_view_literals;
    constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF"sv;
    // Byte-order marks are no text: every one at the start goes (so that decoding the
    // result again changes nothing).
    const auto dropMarks = [&](std::string& text) {
        std::size_t marks = 0;
        while (text.compare(marks, kUtf8Mark.size(), kUtf8Mark) == 0)
            marks += kUtf8Mark.size();
        text.erase(0, marks);
    };
    if (startsWith(bytes, "\xFF\xFE"sv) || startsWith(bytes, "\xFE\xFF"sv)) {
        const bool bigEndian = bytes[0] == '\xFE';
        std::string text = utf16ToUtf8(std::string_view(bytes).substr(2), bigEndian);
        bytes.clear();
        bytes.shrink_to_fit();
        dropMarks(text);
        return text;
    }
    dropMarks(bytes);
    const std::size_t n = bytes.size();
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t first = firstInvalid(in, n);
    if (first == n)
        return bytes;

    // How long the text gets: each byte that starts no valid sequence grows to its
    // character's UTF-8 form.
    std::size_t grown = 0;
    for (std::size_t i = first; i < n;) {
        const std::size_t len = sequenceLength(in, i, n);
        if (len == 0) {
            grown += utf8Length(windows1252(in[i])) - 1;
            ++i;
        } else {
            i += len;
        }
    }
    // Decode in the same buffer: move the undecoded rest to the end, then write forward.
    // The write position never passes the read position, since each byte read yields at
    // most the growth still to come on top of itself.
    bytes.resize(n + grown);
    char* base = bytes.data();
    std::memmove(base + first + grown, base + first, n - first);
    const auto* src = reinterpret_cast<const unsigned char*>(base);
    std::size_t r = first + grown;
    const std::size_t end = n + grown;
    char* w = base + first;
    while (r < end) {
        const std::size_t len = sequenceLength(src, r, end);
        if (len == 0) {
            w = putUtf8(w, windows1252(src[r]));
            ++r;
        } else {
            std::memmove(w, src + r, len);
            w += len;
            r += len;
        }
    }
    return bytes;
}
