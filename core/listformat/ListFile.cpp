#include "core/listformat/ListFile.h"

#include "core/rows/CellText.h"
#include "core/xml/ZolXMLDoc.h"

#include <QBuffer>
#include <QIODevice>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace listfile {

namespace {

// The fixed texts of the file, made from the column table: the head (declaration and
// DOCTYPE, one element per column) and the pieces of a purchase around its cells (every
// piece starts on a new line): "<Purchase>", "<Selected>YES</Selected>" or NO, then each
// cell between "<Name>" and "</Name>", then "</Purchase>", all indented by one blank.
struct FixedTexts {
    std::string head;
    std::string rowStartChecked;
    std::string rowStartUnchecked;
    std::array<std::string, kCellCount> afterCell;
};

FixedTexts makeFixedTexts()
{
    FixedTexts t;
    std::size_t tagWidth = 0;
    std::string children;
    for (const ColumnSpec& c : kColumnTable) {
        tagWidth = std::max(tagWidth, std::strlen(c.tag));
        children += children.empty() ? "" : ",";
        children += c.tag;
    }
    t.head = "<?xml version='1.0' encoding='UTF-8'?>\r\n"
             "<!DOCTYPE ShoppingList [\r\n"
             "  <!ELEMENT ShoppingList (Purchase*)>\r\n"
             "  <!ELEMENT Purchase (" + children + ")>\r\n";
    for (const ColumnSpec& c : kColumnTable) {
        std::string tag = c.tag;
        tag.resize(tagWidth, ' ');
        t.head += "  <!ELEMENT " + tag + " (#PCDATA)>\r\n";
    }
    t.head += "]>\r\n<ShoppingList>";
    // The check mark comes first (Columns.h), the cells after it in their order.
    const std::string check = kColumnTable[0].tag;
    const std::string firstCell = cellSpec(kCells.front()).tag;
    t.rowStartChecked = "\r\n <Purchase>\r\n <" + check + ">YES</" + check + ">\r\n <" + firstCell + ">";
    t.rowStartUnchecked = "\r\n <Purchase>\r\n <" + check + ">NO</" + check + ">\r\n <" + firstCell + ">";
    for (const Cell cell : kCells) {
        const std::size_t i = cellIndex(cell);
        t.afterCell[i] = std::string("</") + cellSpec(cell).tag + ">\r\n ";
        t.afterCell[i] += i + 1 < kCells.size() ? std::string("<") + cellSpec(kCells[i + 1]).tag + ">"
                                                : std::string("</Purchase>");
    }
    return t;
}

const FixedTexts& fixedTexts()
{
    static const FixedTexts texts = makeFixedTexts();
    return texts;
}

// Collects the file in pieces of this size before handing them to the device.
constexpr std::size_t kBufferSize = 64 * 1024;

// True for the bytes that XMLEscape replaces, the control characters that a cell cannot
// hold, and the first byte of U+FFFE and U+FFFF (which XML does not allow either).
constexpr std::array<bool, 256> kSpecial = [] {
    std::array<bool, 256> t{};
    t[static_cast<unsigned char>('&')] = t[static_cast<unsigned char>('<')] =
        t[static_cast<unsigned char>('>')] = true;
    for (int c = 0; c < 0x20; ++c)
        t[static_cast<std::size_t>(c)] = true;
    t[0xEF] = true;
    return t;
}();

bool needsRewrite(std::string_view cell)
{
    for (char c : cell)
        if (kSpecial[static_cast<unsigned char>(c)])
            return true;
    return false;
}

class BufferedOut {
public:
    explicit BufferedOut(QIODevice& device) : device_(device), buf_(new char[kBufferSize]) {}

    void append(std::string_view s)
    {
        // An empty cell may be a view of nothing at all, which memcpy must not be given.
        if (s.empty())
            return;
        if (s.size() <= kBufferSize - used_) {
            std::memcpy(buf_.get() + used_, s.data(), s.size());
            used_ += s.size();
        } else {
            spill(s);
        }
    }
    void appendEscaped(std::string_view cell)
    {
        // Most cells hold nothing to escape and are copied as they are. A text that holds
        // characters the file cannot keep (from a file of some other program, say) is
        // written without them, so that the file stays well-formed XML.
        if (!needsRewrite(cell))
            append(cell);
        else if (IsCleanCellText(cell))
            append(ZolXMLDoc::XMLEscape(cell));
        else
            append(ZolXMLDoc::XMLEscape(CleanCellText(cell)));
    }
    bool ok() const { return ok_; }
    bool flush()
    {
        if (used_ > 0 && ok_)
            ok_ = device_.write(buf_.get(), static_cast<qint64>(used_)) == static_cast<qint64>(used_);
        used_ = 0;
        return ok_;
    }

private:
    // A piece that does not fit: empty the buffer, and hand a piece larger than the buffer
    // (a huge cell) straight to the device.
    void spill(std::string_view s)
    {
        flush();
        if (s.size() < kBufferSize) {
            std::memcpy(buf_.get(), s.data(), s.size());
            used_ = s.size();
        } else if (ok_) {
            ok_ = device_.write(s.data(), static_cast<qint64>(s.size())) == static_cast<qint64>(s.size());
        }
    }

    QIODevice& device_;
    std::unique_ptr<char[]> buf_;
    std::size_t used_ = 0;
    bool ok_ = true;
};

bool writeAll(BufferedOut& out, const std::vector<ItemRow>& rows, bool checkedOnly,
              const WriteProgress& progress)
{
    const FixedTexts& fixed = fixedTexts();
    out.append(fixed.head);
    const int n = static_cast<int>(rows.size());
    for (int i = 0; i < n; ++i) {
        const ItemRow& row = rows[static_cast<std::size_t>(i)];
        if (checkedOnly && !row.checked())
            continue;
        out.append(row.checked() ? fixed.rowStartChecked : fixed.rowStartUnchecked);
        for (const Cell c : kCells) {
            out.appendEscaped(row.cell(c));
            out.append(fixed.afterCell[cellIndex(c)]);
        }
        if (!out.ok())
            return false;
        if (i % 10 == 0 && progress)
            progress(i, n);
    }
    out.append("\r\n</ShoppingList>");
    return out.flush();
}

// Tags are read in any case.
bool sameTag(std::string_view tag, std::string_view name)
{
    if (tag.size() != name.size())
        return false;
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    for (std::size_t i = 0; i < tag.size(); ++i)
        if (upper(tag[i]) != upper(name[i]))
            return false;
    return true;
}

// A field's text as a cell: entities decoded. The result is a view of the document's text,
// or of `held` when there were entities to decode.
std::string_view cellText(std::string_view text, std::string& held)
{
    if (text.find('&') == std::string_view::npos)
        return text;
    held = ZolXMLDoc::XMLUnescape(text);
    return held;
}

// Nesting allowed below the list's root element: the format needs two levels, and a text
// nested deeper than this is no list; refusing it early keeps such a text from building a
// huge tree.
constexpr std::size_t kDepthLimit = 9'999;
// The document may hold at most this much memory beyond twice the text's size. A list
// keeps little of its tree at a time (finished purchases leave it), so only a text that
// builds far more tree than text (floods of empty or ignored elements) comes near it; such
// a text is refused as no list rather than exhausting the memory.
constexpr std::size_t kTreeMemorySlack = 32 * 1024 * 1024;
// The text is read in pieces of this size; between pieces the purchases already finished
// become rows and leave the tree, so the tree of a large list is never whole in memory.
constexpr std::size_t kPieceSize = 512 * 1024;

void readPurchase(const ZolXMLDoc::TXMLElement* p, MoneySeparators seps, ReadResult& result)
{
    // Defaults first (Qty "0", Price "0.00", the rest empty), for the elements a purchase lacks.
    ItemRow::Cells cells{};
    for (const Cell cell : kCells)
        cells[cellIndex(cell)] = cellSpec(cell).absent;
    std::array<std::string, kCellCount> held; // decoded texts the cells point into
    char letter = 'N';
    // Whether any field the reader reads holds a text: a whole purchase that holds nothing
    // at all gives no row.
    bool holdsSomething = false;
    bool pricePresent = false;
    for (const ZolXMLDoc::TXMLElement* c = p->Children.First; c; c = c->Next) {
        const std::string_view tag = c->Tag;
        if (sameTag(tag, kColumnTable[0].tag)) {
            if (!c->Text.empty()) {
                letter = c->Text.front();
                if (letter >= 'a' && letter <= 'z')
                    letter = static_cast<char>(letter - 'a' + 'A');
            }
        } else {
            const auto read = std::find_if(kCells.begin(), kCells.end(), [tag](Cell cell) {
                return cellSpec(cell).read && sameTag(tag, cellSpec(cell).tag);
            });
            if (read == kCells.end())
                continue;
            const std::size_t i = cellIndex(*read);
            cells[i] = cellText(c->Text, held[i]);
            pricePresent = pricePresent || *read == Cell::Price;
        }
        holdsSomething = holdsSomething || !c->Text.empty();
    }
    // A purchase cut off by the end of a damaged text gives a row only with its description:
    // a check mark and a quantity alone are what is left of an item the file lost.
    const bool finished = p->State == 12;
    if (!holdsSomething || (!finished && cells[cellIndex(Cell::Item)].empty()))
        return;
    if (pricePresent) {
        // Read in the locale's way or, failing that, in the other common one. A price
        // that still gives no number is counted: the caller tells the user.
        const std::string_view price = cells[cellIndex(Cell::Price)];
        std::string normalized = NormalizeMoneyLeniently(price, seps);
        if (normalized.empty() && IsUnreadablePrice(price, seps)) {
            if (result.unreadablePrices++ == 0)
                result.firstUnreadablePrice = std::string(price);
        }
        held[cellIndex(Cell::Price)] = std::move(normalized);
        cells[cellIndex(Cell::Price)] = held[cellIndex(Cell::Price)];
    }
    result.rows.emplace_back(letter == 'Y', true, cells);
}

enum class Reading { Done, Again };

// One reading of the text. With `early` set, the purchases of a root named ShoppingList
// are taken as soon as each is finished; should the tree then turn out to be one where that
// root is not the list after all (a prolog met inside it resets the root), the answer is
// Again and the caller reads once more without taking anything early.
Reading readText(std::string_view text, MoneySeparators seps, const ReadPump& pump, std::size_t pieceSize,
                 bool early, ReadResult& result)
{
    using ZolXMLDoc::TXMLElement;
    ZolXMLDoc::TXMLMsg doc;
    doc.SetDepthLimit(kDepthLimit);
    doc.SetMemoryLimit(2 * text.size() + kTreeMemorySlack);
    // Nothing reads attributes or the declarations before the list.
    doc.SetKeepAttributes(false);
    doc.SetKeepDeclarations(false);
    TXMLElement* list = nullptr; // the root, once its purchases are being taken early
    TXMLElement* prolog = nullptr;
    bool finished = false;
    bool reserved = false;
    std::size_t at = 0;
    do {
        const std::string_view piece = text.substr(at, pieceSize);
        at += piece.size();
        // A parse error does not reject the file by itself: whatever tree was built is used.
        finished = doc.ParseBorrowed(piece);
        if (doc.DepthLimitReached() || doc.MemoryLimitReached()) {
            result = ReadResult(); // nested too deep, or far more tree than text: not a list
            return Reading::Done;
        }
        if (!early)
            continue;
        if (list == nullptr && doc.Root->State > 1 && doc.Root->Tag == "ShoppingList") {
            list = doc.Root;
            prolog = doc.Prolog;
        }
        if (list == nullptr)
            continue;
        if (doc.Root != list || doc.Prolog != prolog)
            return Reading::Again;
        TXMLElement* c = list->Children.First;
        for (; c != nullptr && c->State == 12 && c != doc.Current && c != doc.Prolog; c = c->Next) {
            readPurchase(c, seps, result);
            if (pump)
                pump();
        }
        doc.ReleaseChildren(list, c);
        if (!reserved && !result.rows.empty()) {
            // Room for the rows the whole text will give, judged from this first piece, so
            // the rows are not moved into ever larger arrays with two of them alive at once.
            // Capped, in case the first rows are much shorter than the rest.
            reserved = true;
            const double estimate = static_cast<double>(result.rows.size()) *
                                    static_cast<double>(text.size()) / static_cast<double>(at) * 1.02;
            const double cap = 1.5 * static_cast<double>(text.size()) / sizeof(ItemRow);
            result.rows.reserve(static_cast<std::size_t>(std::min(estimate, cap)) + 16);
        }
    } while (at < text.size() && !finished);
    if (list != nullptr && (doc.Root != list || doc.Prolog != prolog || doc.Root->Tag != "ShoppingList"))
        return Reading::Again;

    TXMLElement* found = doc.FindElement("ShoppingList");
    if (!found)
        return Reading::Done;
    result.valid = true;
    for (const TXMLElement* p = found->Children.First; p; p = p->Next) {
        readPurchase(p, seps, result);
        if (pump)
            pump();
    }
    result.damaged = !finished || doc.ErrorMet();
    return Reading::Done;
}

} // namespace

bool writeList(QIODevice& device, const std::vector<ItemRow>& rows, bool checkedOnly,
               const WriteProgress& progress)
{
    BufferedOut out(device);
    return writeAll(out, rows, checkedOnly, progress);
}

std::string listFileText(const std::vector<ItemRow>& rows, bool checkedOnly)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    writeList(buffer, rows, checkedOnly);
    return bytes.toStdString();
}

ReadResult detail::readListInPieces(std::string_view text, MoneySeparators seps, std::size_t pieceSize,
                                    const ReadPump& pump)
{
    ReadResult result;
    if (readText(text, seps, pump, pieceSize, true, result) == Reading::Again) {
        result = ReadResult();
        readText(text, seps, pump, pieceSize, false, result);
    }
    return result;
}

ReadResult readList(std::string_view text, MoneySeparators seps, const ReadPump& pump)
{
    return detail::readListInPieces(text, seps, kPieceSize, pump);
}

} // namespace listfile
