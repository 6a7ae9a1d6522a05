#include "core/report/ReportText.h"

#include "core/money/Money.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

namespace {

// The measured columns, in report order: the cells the column table gives a report heading.
// Notes has none and no width: it has a line of its own under each item.
constexpr std::size_t kReportColumnCount = [] {
    std::size_t n = 0;
    for (const Cell cell : kCells)
        n += cellSpec(cell).reportHeading.source ? 1 : 0;
    return n;
}();
constexpr std::array<Cell, kReportColumnCount> kWidthCells = [] {
    std::array<Cell, kReportColumnCount> out{};
    std::size_t k = 0;
    for (const Cell cell : kCells)
        if (cellSpec(cell).reportHeading.source)
            out[k++] = cell;
    return out;
}();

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

// The width of each measured column, in characters.
using Widths = std::array<std::size_t, kReportColumnCount>;

} // namespace

// Writes the report's lines into a piece at a time.
class ReportBuilder::Writer {
public:
    Writer(MoneySeparators seps, const Widths& w, const ReportWords& words)
        : seps_(seps), w_(w), storeHeading_(words.storeHeading), storeTotal_(words.storeTotal)
    {
        // The heading line: the headings of columns shown centred or right-aligned in the
        // list (Qty, Price and Amount) right-aligned, the others left-aligned.
        heading_ = "      ";
        for (std::size_t k = 0; k < kWidthCells.size(); ++k) {
            if (k > 0)
                heading_ += ' ';
            const Cell cell = kWidthCells[k];
            if (cellSpec(cell).align == CellAlign::Left)
                appendLeft(heading_, words.heading(cell), w[k]);
            else
                appendRight(heading_, words.heading(cell), w[k]);
        }

        dashes_ = "      ";
        for (const std::size_t width : w) {
            if (dashes_.size() > 6)
                dashes_ += ' ';
            dashes_.append(width, '-');
        }
    }

    // The piece written into.
    ReportText* piece = nullptr;

    // Adds a text as a line: the text, then a line break.
    void add(std::string_view line)
    {
        piece->text.append(line);
        piece->text += '\n';
    }

    void openGroup(std::string_view store)
    {
        const std::size_t begin = piece->text.size();
        piece->text += storeHeading_;
        piece->text += store;
        piece->spans.push_back({begin, piece->text.size(), ReportSpan::Kind::StoreHeading});
        piece->text += "\n\n";
        const std::size_t headingBegin = piece->text.size();
        add(heading_);
        piece->spans.push_back({headingBegin, headingBegin + heading_.size(), ReportSpan::Kind::ColumnHeading});
        add(dashes_);
    }

    void closeGroup(double total)
    {
        add(dashes_);
        const std::size_t begin = piece->text.size();
        piece->text += "           ";
        piece->text += storeTotal_;
        appendRight(piece->text, FormatMoney(total, seps_), 17);
        piece->spans.push_back({begin, piece->text.size(), ReportSpan::Kind::StoreTotal});
        piece->text += "\n\n\n";
    }

    void addItem(const ItemRow& row, double price, double amount)
    {
        std::string& t = piece->text;
        int qty = 1;
        if (!ReadWholeNumber(row.cell(Cell::Qty), qty))
            qty = 1;
        std::array<char, 16> ibuf{};
        std::array<char, 400> fbuf{};
        t += "\n ____ ";
        for (std::size_t k = 0; k < kWidthCells.size(); ++k) {
            if (k > 0)
                t += ' ';
            const Cell cell = kWidthCells[k];
            // The quantity as a whole number, the price and the amount as read.
            if (cell == Cell::Qty)
                appendRightAscii(t, intText(qty, ibuf), w_[k]);
            else if (cell == Cell::Price)
                appendRightAscii(t, fixedText(price, fbuf), w_[k]);
            else if (cell == Cell::Amount)
                appendRightAscii(t, fixedText(amount, fbuf), w_[k]);
            else
                appendLeftSpaced(row.cell(cell), w_[k]);
        }
        t += "\n          ";
        t += row.cell(Cell::Notes);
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

    // What one item line and its notes line take without the notes: for reserving.
    std::size_t itemBytes() const
    {
        std::size_t bytes = 7 + 16;
        for (const std::size_t width : w_)
            bytes += width;
        return bytes;
    }

private:
    // "%-Ns" of the cell followed by one blank.
    void appendLeftSpaced(std::string_view cell, std::size_t width)
    {
        piece->text += cell;
        piece->text += ' ';
        const std::size_t len = Utf8Length(cell) + 1;
        if (len < width)
            piece->text.append(width - len, ' ');
    }

    MoneySeparators seps_;
    Widths w_;
    std::string storeHeading_;
    std::string storeTotal_;
    std::string heading_;
    std::string dashes_;
};

std::size_t Utf8Length(std::string_view text)
{
    // Every byte that does not continue a sequence starts a character.
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

ReportBuilder::ReportBuilder(const std::vector<ItemRow>& rows, MoneySeparators seps, const ReportWords& words)
    : rows_(rows)
{
    // The widths, from the checked rows only; the headings do not count.
    std::array<std::size_t, kWidthCells.size()> width{};
    bool any = false;
    for (const ItemRow& row : rows) {
        if (!row.checked())
            continue;
        any = true;
        for (std::size_t i = 0; i < kWidthCells.size(); ++i) {
            // A longer cell is written whole but widens its column no further, so one
            // huge cell cannot pad every line of the report to its length.
            const std::string_view cell = row.cell(kWidthCells[i]);
            if (cell.size() > width[i])
                width[i] = std::max(width[i], std::min(Utf8Length(cell), kReportColumnCap));
        }
    }
    finished_ = !any;
    Widths w;
    for (std::size_t k = 0; k < w.size(); ++k)
        w[k] = width[k] + 2;
    // The English headings lie over the columns as the report was designed, sticking out
    // over a narrow column where they must. A heading longer than the English one of its
    // column (another language's word) widens the column to its own length instead, so
    // that the headings of a translated report still stand over their columns.
    const ReportWords english;
    for (std::size_t k = 0; k < w.size(); ++k) {
        const std::size_t length = Utf8Length(words.heading(kWidthCells[k]));
        if (length > Utf8Length(english.heading(kWidthCells[k])))
            w[k] = std::max(w[k], length);
    }
    writer_ = std::make_unique<Writer>(seps, w, words);
}

ReportBuilder::~ReportBuilder() = default;

bool ReportBuilder::done() const { return finished_; }

double ReportBuilder::progress() const
{
    return rows_.empty() || finished_ ? 1.0 : static_cast<double>(at_) / static_cast<double>(rows_.size());
}

void ReportBuilder::next(std::size_t bytes, ReportText& piece)
{
    Writer& b = *writer_;
    piece.text.clear();
    piece.spans.clear();
    b.piece = &piece;
    if (finished_)
        return;
    if (bytes != static_cast<std::size_t>(-1))
        piece.text.reserve(bytes + 8 * b.itemBytes() + 256);
    // A group per run of equal Store texts (exact comparison).
    for (; at_ < rows_.size() && piece.text.size() < bytes; ++at_) {
        const ItemRow& row = rows_[at_];
        if (!row.checked())
            continue;
        const std::string_view rowStore = row.cell(Cell::Store);
        if (!groupOpen_ || rowStore != store_) {
            if (groupOpen_)
                b.closeGroup(total_);
            total_ = 0;
            store_ = rowStore;
            groupOpen_ = true;
            b.openGroup(rowStore);
        }
        const double amount = b.readMoney(row.cell(Cell::Amount));
        b.addItem(row, b.readMoney(row.cell(Cell::Price)), amount);
        total_ += amount;
    }
    if (at_ == rows_.size()) {
        // Every group closes with its dashes and its total, the last one included.
        if (groupOpen_)
            b.closeGroup(total_);
        finished_ = true;
    }
    b.piece = nullptr;
}

ReportText BuildReportText(const std::vector<ItemRow>& rows, MoneySeparators seps, const ReportWords& words)
{
    ReportBuilder builder(rows, seps, words);
    // One piece: the whole report.
    ReportText all;
    builder.next(static_cast<std::size_t>(-1), all);
    return all;
}
