#include "listfile/ListFile.h"

#include "xml/ZolXMLDoc.h"

#include <QIODevice>

namespace listfile {

namespace {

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

constexpr std::string_view kCellNames[CellCount] = {"Qty", "Item", "Price", "Amount", "Store", "Aisle", "Notes"};

// Collects the file in pieces of about this size before handing them to the device.
constexpr std::size_t kBufferSize = 64 * 1024;

class BufferedOut {
public:
    explicit BufferedOut(QIODevice* device) : device_(device) { buf_.reserve(kBufferSize + 4096); }

    void append(std::string_view s) { buf_.append(s); }
    void appendEscaped(const std::string& cell)
    {
        // Most cells hold nothing to escape and are copied as they are.
        if (cell.find_first_of("&<>") == std::string::npos)
            buf_.append(cell);
        else
            buf_.append(ZolXMLDoc::XMLEscape(cell));
    }
    // Hands the collected bytes on once there are enough of them.
    bool maybeFlush() { return buf_.size() < kBufferSize || flush(); }
    bool flush()
    {
        if (!ok_)
            return false;
        if (device_ && !buf_.empty()) {
            const auto size = static_cast<qint64>(buf_.size());
            ok_ = device_->write(buf_.data(), size) == size;
        }
        if (device_)
            buf_.clear();
        return ok_;
    }
    std::string& text() { return buf_; }

private:
    QIODevice* device_;
    std::string buf_;
    bool ok_ = true;
};

template <class Out>
bool writeAll(Out& out, const std::vector<ItemRow>& rows, bool checkedOnly, const WriteProgress& progress)
{
    out.append(kHead);
    const int n = static_cast<int>(rows.size());
    for (int i = 0; i < n; ++i) {
        const ItemRow& row = rows[static_cast<std::size_t>(i)];
        if (checkedOnly && !row.Checked)
            continue;
        out.append("\r\n <Purchase>\r\n <Selected>");
        out.append(row.Checked ? "YES" : "NO");
        out.append("</Selected>");
        for (int c = 0; c < CellCount; ++c) {
            const std::string_view name = kCellNames[c];
            out.append("\r\n <");
            out.append(name);
            out.append(">");
            out.appendEscaped(row.cell(c));
            out.append("</");
            out.append(name);
            out.append(">");
        }
        out.append("\r\n </Purchase>");
        if (!out.maybeFlush())
            return false;
        if (i % 10 == 0 && progress)
            progress(i, n);
    }
    out.append("\r\n</ShoppingList>");
    return out.flush();
}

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

std::string unescape(const std::string& text)
{
    return text.find('&') == std::string::npos ? text : ZolXMLDoc::XMLUnescape(text);
}

} // namespace

bool writeList(QIODevice& device, const std::vector<ItemRow>& rows, bool checkedOnly, const WriteProgress& progress)
{
    BufferedOut out(&device);
    return writeAll(out, rows, checkedOnly, progress);
}

std::string listFileText(const std::vector<ItemRow>& rows, bool checkedOnly)
{
    BufferedOut out(nullptr);
    writeAll(out, rows, checkedOnly, {});
    return std::move(out.text());
}

ReadResult readList(std::string_view text, MoneySeparators seps, const ReadPump& pump)
{
    ReadResult result;
    ZolXMLDoc::TXMLMsg doc;
    // A parse error does not reject the file by itself: whatever tree was built is used.
    doc.Parse(text);
    const ZolXMLDoc::TXMLElement* list = doc.FindElement("ShoppingList");
    if (!list)
        return result;
    result.valid = true;
    for (const ZolXMLDoc::TXMLElement* p = list->Children.First; p; p = p->Next) {
        ItemRow row;
        row.Label = " ";
        row.cell(CellQty) = "0";
        row.cell(CellPrice) = "0.00";
        char letter = 'N';
        for (const ZolXMLDoc::TXMLElement* c = p->Children.First; c; c = c->Next) {
            const std::string& tag = c->Tag;
            if (equalsUpper(tag, "SELECTED")) {
                if (!c->Text.empty()) {
                    letter = c->Text.front();
                    if (letter >= 'a' && letter <= 'z')
                        letter = static_cast<char>(letter - 'a' + 'A');
                }
            } else if (equalsUpper(tag, "ITEM")) {
                row.cell(CellItem) = unescape(c->Text);
            } else if (equalsUpper(tag, "STORE")) {
                row.cell(CellStore) = unescape(c->Text);
            } else if (equalsUpper(tag, "AISLE")) {
                row.cell(CellAisle) = unescape(c->Text);
            } else if (equalsUpper(tag, "PRICE")) {
                row.cell(CellPrice) = NormalizeMoney(unescape(c->Text), seps);
            } else if (equalsUpper(tag, "QTY")) {
                row.cell(CellQty) = unescape(c->Text);
            } else if (equalsUpper(tag, "NOTES")) {
                row.cell(CellNotes) = unescape(c->Text);
            }
        }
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
