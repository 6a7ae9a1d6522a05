#include "report/ReportText.h"

#include "report/Money.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

namespace {

// The six measured columns, in report order; Notes has no width.
constexpr std::array<int, 6> kWidthCells = {CellQty, CellItem, CellPrice, CellAmount, CellStore, CellAisle};

// printf's "%-Ns": the text, then blanks up to N characters; never cut.
void appendLeft(std::string& out, std::string_view text, std::size_t width)
{
    out.append(text);
    const std::size_t len = Utf8Length(text);
    if (len < width)
        out.append(width - len, ' ');
}

// printf's "%Ns": blanks up to N characters, then the text; never cut.
void appendRight(std::string& out, std::string_view text, std::size_t width)
{
    const std::size_t len = Utf8Length(text);
    if (len < width)
        out.append(width - len, ' ');
    out.append(text);
}

// ASCII-only fields ("%Nd", "%N.2lf") need no character counting.
void appendRightAscii(std::string& out, std::string_view text, std::size_t width)
{
    if (text.size() < width)
        out.append(width - text.size(), ' ');
    out.append(text);
}

// "%d" of a whole number.
std::string_view intText(int value, std::array<char, 16>& buf)
{
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value);
    return {buf.data(), static_cast<std::size_t>(res.ptr - buf.data())};
}

// "%.2lf" of a number: a point as decimal separator and a leading '-' whatever the
// locale (printf would take the decimal point from the C locale the program runs in).
std::string_view fixedText(double value, std::array<char, 400>& buf)
{
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::fixed, 2);
    return {buf.data(), static_cast<std::size_t>(res.ptr - buf.data())};
}

struct Widths {
    std::size_t qty = 0, item = 0, price = 0, amount = 0, store = 0, aisle = 0;
};

class Builder {
public:
    Builder(MoneySeparators seps, const Widths& w) : seps_(seps), w_(w)
    {
        // The heading line: Qty, Price and Amount right-aligned, the others left-aligned.
        heading_ = "      ";
        appendRight(heading_, "Qty", w.qty);
        heading_ += ' ';
        appendLeft(heading_, "Item", w.item);
        heading_ += ' ';
        appendRight(heading_, "Price", w.price);
        heading_ += ' ';
        appendRight(heading_, "Amount", w.amount);
        heading_ += ' ';
        appendLeft(heading_, "Store", w.store);
        heading_ += ' ';
        appendLeft(heading_, "Aisle", w.aisle);

        dashes_ = "      ";
        for (const std::size_t width : {w.qty, w.item, w.price, w.amount, w.store, w.aisle}) {
            if (dashes_.size() > 6)
                dashes_ += ' ';
            dashes_.append(width, '-');
        }
    }

    ReportText take() { return std::move(out_); }
    std::string& text() { return out_.text; }

    // Adds a text as a line: the text, then a line break.
    void add(std::string_view line)
    {
        out_.text.append(line);
        out_.text += '\n';
    }

    void openGroup(std::string_view store)
    {
        const std::size_t begin = out_.text.size();
        out_.text += "Store: ";
        out_.text += store;
        out_.spans.push_back({begin, out_.text.size(), ReportSpan::Kind::StoreHeading});
        out_.text += "\n\n";
        const std::size_t headingBegin = out_.text.size();
        add(heading_);
        out_.spans.push_back({headingBegin, headingBegin + heading_.size(), ReportSpan::Kind::ColumnHeading});
        add(dashes_);
    }

    void closeGroup(double total)
    {
        add(dashes_);
        const std::size_t begin = out_.text.size();
        out_.text += "           Total spent in this store: ";
        appendRight(out_.text, FormatMoney(total, seps_), 17);
        out_.spans.push_back({begin, out_.text.size(), ReportSpan::Kind::StoreTotal});
        out_.text += "\n\n\n";
    }

    void addItem(const ItemRow& row, double price, double amount)
    {
        std::string& t = out_.text;
        int qty = 1;
        if (!ReadWholeNumber(row.cell(CellQty), qty))
            qty = 1;
        std::array<char, 16> ibuf{};
        std::array<char, 400> fbuf{};
        t += "\n ____ ";
        appendRightAscii(t, intText(qty, ibuf), w_.qty);
        t += ' ';
        appendLeftSpaced(row.cell(CellItem), w_.item);
        t += ' ';
        appendRightAscii(t, fixedText(price, fbuf), w_.price);
        t += ' ';
        appendRightAscii(t, fixedText(amount, fbuf), w_.amount);
        t += ' ';
        appendLeftSpaced(row.cell(CellStore), w_.store);
        t += ' ';
        appendLeftSpaced(row.cell(CellAisle), w_.aisle);
        t += "\n          ";
        t += row.cell(CellNotes);
        t += " \n";
    }

    double readMoney(std::string_view text) const
    {
        double value = 0;
        // Price and Amount cells hold what FormatMoney wrote; anything else counts as 0.
        if (!ReadMoney(text, seps_, value))
            return 0;
        return value;
    }

private:
    // "%-Ns" of the cell followed by one blank.
    void appendLeftSpaced(std::string_view cell, std::size_t width)
    {
        out_.text += cell;
        out_.text += ' ';
        const std::size_t len = Utf8Length(cell) + 1;
        if (len < width)
            out_.text.append(width - len, ' ');
    }

    MoneySeparators seps_;
    Widths w_;
    std::string heading_;
    std::string dashes_;
    ReportText out_;
};

} // namespace

std::size_t Utf8Length(std::string_view text)
{
    // Every byte that does not continue a sequence starts a character.
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

ReportText BuildReportText(const std::vector<ItemRow>& rows, MoneySeparators seps)
{
    // First pass: the widths, from the checked rows only; the headings do not count.
    // Also counted: what the text will need, so that it is allocated once.
    std::array<std::size_t, kWidthCells.size()> width{};
    std::size_t checked = 0;
    std::size_t groups = 0;
    std::size_t variableBytes = 0; // notes, store texts of the headings, UTF-8 extra bytes
    std::string_view lastStore;
    for (const ItemRow& row : rows) {
        if (!row.checked())
            continue;
        for (std::size_t i = 0; i < kWidthCells.size(); ++i) {
            const std::string_view cell = row.cell(kWidthCells[i]);
            const std::size_t chars = Utf8Length(cell);
            // A longer cell is written whole but widens its column no further, so one
            // huge cell cannot pad every line of the report to its length.
            width[i] = std::max(width[i], std::min(chars, kReportColumnCap));
            variableBytes += cell.size() - std::min(chars, kReportColumnCap);
        }
        variableBytes += row.cell(CellNotes).size();
        if (checked == 0 || lastStore != row.cell(CellStore)) {
            ++groups;
            variableBytes += row.cell(CellStore).size();
        }
        lastStore = row.cell(CellStore);
        ++checked;
    }
    if (checked == 0)
        return {};
    Widths w;
    w.qty = width[0] + 2;
    w.item = width[1] + 2;
    w.price = width[2] + 2;
    w.amount = width[3] + 2;
    w.store = width[4] + 2;
    w.aisle = width[5] + 2;

    Builder b(seps, w);
    std::size_t lineWidth = 6 + 5;
    for (const std::size_t v : width)
        lineWidth += v + 2 + 3; // a heading wider than its column: at most "Amount" over "0.00"
    b.text().reserve(checked * (lineWidth + 16) + groups * (4 * lineWidth + 64) + variableBytes);

    // Second pass: the lines, a group per run of equal Store texts (exact comparison).
    bool groupOpen = false;
    std::string_view store;
    double total = 0;
    for (const ItemRow& row : rows) {
        if (!row.checked())
            continue;
        const std::string_view rowStore = row.cell(CellStore);
        if (!groupOpen || rowStore != store) {
            if (groupOpen)
                b.closeGroup(total);
            total = 0;
            store = rowStore;
            groupOpen = true;
            b.openGroup(rowStore);
        }
        const double amount = b.readMoney(row.cell(CellAmount));
        b.addItem(row, b.readMoney(row.cell(CellPrice)), amount);
        total += amount;
    }
    // Every group closes with its dashes and its total, the last one included.
    if (groupOpen)
        b.closeGroup(total);
    return b.take();
}
