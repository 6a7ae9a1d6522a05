/*
 * Writes shopping list rows as XML and reads such text back into rows. On the way out, writeList
 * wraps the device in a BufferedOut and writeAll sends the head, one block per row and the closing
 * tag through it; listFileText takes the same path into memory. On the way in, readList parses the
 * whole text into a tree and walks the children of the root, starting each row from defaults. A
 * write error is remembered in the BufferedOut and comes back as the bool result.
 */
#include "listfile/ListFile.h"

#include "xml/ZolXMLDoc.h"

#include <QBuffer>
#include <QIODevice>

#include <array>
#include <cstring>
#include <memory>

namespace listfile {

namespace {

// Ends without a line break because each row start and the closing tag bring their own, so a list
// without rows still gets its end tag on a new line.
constexpr std::string_view kHead =
    "<?xml version='1.0' encoding='UTF-8'?>\r\n"
    "<!DOCTYPE ShoppingList [\r\n"
    "  <!ELEMENT ShoppingList (Purchase*)>\r\n"
    "  <!ELEMENT Purchase (Selected,Qty,Item,Price,Amount,Store,Aisle,Notes)>\r\n"
    "  <!ELEMENT Selected (#PCDATA)>\r\n"
    "  <!ELEMENT Qty      (#PCDATA)>\r\n"
    "  <!ELEMENT Item     (#PCDATA)>\r\n"
    "  <!ELEMENT Price    (#PCDATA)>\r\n"
    "  <!ELEMENT Amount   (#PCDATA)>\r\n"
    "  <!ELEMENT Store    (#PCDATA)>\r\n"
    "  <!ELEMENT Aisle    (#PCDATA)>\r\n"
    "  <!ELEMENT Notes    (#PCDATA)>\r\n"
    "]>\r\n"
    "<ShoppingList>";

// The fixed text of a purchase around its cells (every piece starts on a new line):
// "<Purchase>", "<Selected>YES</Selected>" or NO, then each cell between "<Name>" and
// "</Name>", then "</Purchase>", all indented by one blank.
constexpr std::string_view kRowStartChecked = "\r\n <Purchase>\r\n <Selected>YES</Selected>\r\n <Qty>";
constexpr std::string_view kRowStartUnchecked = "\r\n <Purchase>\r\n <Selected>NO</Selected>\r\n <Qty>";
// Entry c closes cell c and opens cell c + 1; the last one closes the purchase. The cell indexes
// must therefore run in the order Qty, Item, Price, Amount, Store, Aisle, Notes, or values land in
// the wrong elements.
constexpr std::string_view kAfterCell[CellCount] = {
    "</Qty>\r\n <Item>",     "</Item>\r\n <Price>", "</Price>\r\n <Amount>", "</Amount>\r\n <Store>",
    "</Store>\r\n <Aisle>", "</Aisle>\r\n <Notes>", "</Notes>\r\n </Purchase>"};

// Collects the file in pieces of this size before handing them to the device.
constexpr std::size_t kBufferSize = 64 * 1024;

// True for the bytes that XMLEscape replaces.
constexpr std::array<bool, 256> kSpecial = [] {
    std::array<bool, 256> t{};
    t[static_cast<unsigned char>('&')] = t[static_cast<unsigned char>('<')] = t[static_cast<unsigned char>('>')] = true;
    return t;
}();

// The index goes through unsigned char because a plain char may be signed: byte 0xE9 would
// otherwise index the table at -23.
bool needsEscape(const std::string& cell)
{
    for (char c : cell)
        if (kSpecial[static_cast<unsigned char>(c)])
            return true;
    return false;
}

// Holds up to kBufferSize bytes and keeps used_ within that limit. There is no flush on
// destruction, so the owner must call flush() last, and the device must outlive this object.
class BufferedOut {
public:
    explicit BufferedOut(QIODevice& device) : device_(device), buf_(new char[kBufferSize]) {}

    void append(std::string_view s)
    {
        // Compares with the room left, so the sum cannot overflow. With 65530 bytes used, a piece
        // of 6 still fits and one of 7 spills.
        if (s.size() <= kBufferSize - used_) {
            std::memcpy(buf_.get() + used_, s.data(), s.size());
            used_ += s.size();
        } else {
            spill(s);
        }
    }
    void appendEscaped(const std::string& cell)
    {
        // Most cells hold nothing to escape and are copied as they are.
        if (needsEscape(cell))
            append(ZolXMLDoc::XMLEscape(cell));
        else
            append(cell);
    }
    bool ok() const { return ok_; }
    bool flush()
    {
        // A short write counts as failure. Once ok_ is false it stays so: later bytes are dropped
        // and the device is not called again.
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
        // The flush above keeps the bytes in order. A piece of exactly kBufferSize already goes
        // directly to the device.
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

bool writeAll(BufferedOut& out, const std::vector<ItemRow>& rows, bool checkedOnly, const WriteProgress& progress)
{
    out.append(kHead);
    const int n = static_cast<int>(rows.size());
    for (int i = 0; i < n; ++i) {
        const ItemRow& row = rows[static_cast<std::size_t>(i)];
        if (checkedOnly && !row.Checked)
            continue;
        out.append(row.Checked ? kRowStartChecked : kRowStartUnchecked);
        for (int c = 0; c < CellCount; ++c) {
            out.appendEscaped(row.cell(c));
            out.append(kAfterCell[c]);
        }
        // Stops a long list early after a device error. An error in the bytes still buffered shows
        // up in the final flush(), whose result decides.
        if (!out.ok())
            return false;
        // Counts positions in the full list, so progress comes at rows 0, 10, 20 and so on; a row
        // skipped by checkedOnly reports nothing, even at such a position.
        if (i % 10 == 0 && progress)
            progress(i, n);
    }
    out.append("\r\n</ShoppingList>");
    return out.flush();
}

// Folds ASCII letters of `tag` only; `upper` must already be in capitals.
bool equalsUpper(std::string_view tag, std::string_view upper)
{
    if (tag.size() != upper.size())
        return false;
    for (std::size_t i = 0; i < tag.size(); ++i) {
        char c = tag[i];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if (c != upper[i])
            return false;
    }
    return true;
}

// The element's text unescaped; the text is taken, not copied (the document is dropped
// after reading).
std::string takeUnescaped(std::string& text)
{
    return text.find('&') == std::string::npos ? std::move(text) : ZolXMLDoc::XMLUnescape(text);
}

} // namespace

bool writeList(QIODevice& device, const std::vector<ItemRow>& rows, bool checkedOnly, const WriteProgress& progress)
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

ReadResult readList(std::string_view text, MoneySeparators seps, const ReadPump& pump)
{
    ReadResult result;
    ZolXMLDoc::TXMLMsg doc;
    // A parse error does not reject the file by itself: whatever tree was built is used.
    result.damaged = !doc.Parse(text);
    ZolXMLDoc::TXMLElement* list = doc.FindElement("ShoppingList");
    if (!list)
        return result;
    result.valid = true;
    // The tag of a child is not looked at: whatever stands directly below the root is read as a
    // purchase.
    for (ZolXMLDoc::TXMLElement* p = list->Children.First; p; p = p->Next) {
        ItemRow row;
        row.Label = " ";
        // These stand when the element is absent. A Qty element that is present but empty replaces
        // "0" with an empty text.
        row.cell(CellQty) = "0";
        row.cell(CellPrice) = "0.00";
        char letter = 'N';
        // Elements may come in any order, and a repeated one overrides the earlier. Amount has no
        // branch, so the written amount is not read back.
        for (ZolXMLDoc::TXMLElement* c = p->Children.First; c; c = c->Next) {
            const std::string& tag = c->Tag;
            if (equalsUpper(tag, "SELECTED")) {
                if (!c->Text.empty()) {
                    // The first character alone decides: "yes", "Y" and "YES" all give 'Y', and
                    // anything but 'Y' leaves the row unchecked.
                    letter = c->Text.front();
                    if (letter >= 'a' && letter <= 'z')
                        letter = static_cast<char>(letter - 'a' + 'A');
                }
            } else if (equalsUpper(tag, "ITEM")) {
                row.cell(CellItem) = takeUnescaped(c->Text);
            } else if (equalsUpper(tag, "STORE")) {
                row.cell(CellStore) = takeUnescaped(c->Text);
            } else if (equalsUpper(tag, "AISLE")) {
                row.cell(CellAisle) = takeUnescaped(c->Text);
            } else if (equalsUpper(tag, "PRICE")) {
                row.cell(CellPrice) = NormalizeMoney(takeUnescaped(c->Text), seps);
            } else if (equalsUpper(tag, "QTY")) {
                row.cell(CellQty) = takeUnescaped(c->Text);
            } else if (equalsUpper(tag, "NOTES")) {
                row.cell(CellNotes) = takeUnescaped(c->Text);
            }
        }
        // A purchase without an item text gives no row, though the pump still runs for it.
        if (!row.cell(CellItem).empty()) {
            row.Checked = letter == 'Y';
            result.rows.push_back(std::move(row));
        }
        if (pump)
            pump();
    }
    return result;
}

} // namespace listfile
