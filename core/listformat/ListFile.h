#pragma once
// The shopping list file: XML with an internal document type declaration, CR LF line
// breaks and no line break after the closing tag. The writer and the reader work on item
// rows only; the main window decides which file, and what the user is told.

#include "core/rows/ItemRow.h"
#include "core/money/Money.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QIODevice;

namespace listfile {

// Called while writing, for every written row whose index among all rows (from 0) is a
// multiple of 10, with that index and the number of rows.
using WriteProgress = std::function<void(int index, int count)>;

// Writes the list to `device` (already open for writing) through a buffer of its own,
// without building the whole file in memory. All rows, or only the checked ones. False as
// soon as the device refuses a write; the device's errorString() then says why.
bool writeList(QIODevice& device, const std::vector<ItemRow>& rows, bool checkedOnly,
               const WriteProgress& progress = {});

// The whole file as text (for tests and small lists).
std::string listFileText(const std::vector<ItemRow>& rows, bool checkedOnly = false);

struct ReadResult {
    // False when the text holds no "ShoppingList" element, nests elements more than
    // 10,000 levels deep, or makes a tree needing far more memory than the text's size
    // (a flood of empty or ignored elements): not a list file.
    bool valid = false;
    // In file order: label " ", Price normalised money text (or empty when it is not a
    // price), Amount empty; the caller computes the amounts.
    std::vector<ItemRow> rows;
    // True when the text ended before the list was complete, or the parser met an error in
    // the document's root or below it (the error the document type declaration of every
    // list file gives does not count): some of the text could not be read as a list. The
    // rows are those the lenient reading found all the same.
    bool damaged = false;
    // Prices that read as no number, or as two, in the locale's way and the other common
    // one (see ReadPriceLeniently): their rows' Price cells are empty. The first of them as
    // the file holds it.
    int unreadablePrices = 0;
    std::string firstUnreadablePrice;
};

// Called now and then while reading, so the caller can keep the window alive.
using ReadPump = std::function<void()>;

// Reads the rows of a list file's text (UTF-8). Every child of the list element is a
// purchase whatever its tag; child tags are compared without regard to case; missing
// fields take their defaults; a purchase gives a row when any field it holds (Selected,
// Qty, Item, Price, Store, Aisle, Notes) has a text, also without a description (but one
// cut off by the end of a damaged text needs its description); Amount is ignored; Price goes through NormalizeMoneyLeniently with `seps`. Damaged XML keeps the rows read
// before the damage. `text` must stay alive while reading: the document reads its texts
// from it without copies, and keeps only a small part of its tree at any time.
ReadResult readList(std::string_view text, MoneySeparators seps, const ReadPump& pump = {});

namespace detail {
// readList reading its text in pieces of `pieceSize` bytes (readList's own are large); for
// tests and fuzzing, since the result must not depend on where the pieces end.
ReadResult readListInPieces(std::string_view text, MoneySeparators seps, std::size_t pieceSize,
                            const ReadPump& pump = {});
} // namespace detail

} // namespace listfile
