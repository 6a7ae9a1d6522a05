#pragma once
// Sort keys of the locale's case-sensitive comparison (Locale::compare): byte strings that
// compare, byte by byte with a shorter key first where one begins the other, as their
// texts compare. Made the way QCollator makes its own (ICU, with the same settings), but
// written one after the other into a buffer of the caller's, so that a million of them
// cost no allocation each and can be sorted a few bytes at a time.
//
// One difference from Locale::compare: it puts the empty text before every other text,
// even one the collation ignores altogether (a control character), while such a text's
// key equals the empty text's. Callers keep empty texts apart.

#include <QStringView>

#include <memory>
#include <string>

namespace platform {

class Locale;

// Keys one after the other.
using SortKeyBytes = std::string;

class SortKeyMaker {
public:
    explicit SortKeyMaker(const Locale& locale);
    ~SortKeyMaker();
    SortKeyMaker(const SortKeyMaker&) = delete;
    SortKeyMaker& operator=(const SortKeyMaker&) = delete;

    // Appends the key of `text` to `out`.
    void append(QStringView text, SortKeyBytes& out);

private:
    struct Collator;
    std::unique_ptr<Collator> collator_; // null for the C locale: keys of UTF-16 code units
};

} // namespace platform
