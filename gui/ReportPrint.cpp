#include "gui/ReportPrint.h"

#include "platform/FileWriter.h"
#include "gui/ReportLines.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPageRanges>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintEngine>
#include <QPrinter>

#include <algorithm>
#include <climits>
#include <cmath>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr int kIndent = 2;     // characters before every line
constexpr int kLinesAbove = 2; // empty lines above the report
// The text is scaled down no further than this share of its size, nor below this size in
// points (a report whose font is already small is not scaled at all): smaller is hard to
// read, so a line still wider continues instead.
constexpr qreal kReadableShare = 0.7;
constexpr qreal kSmallestPoints = 5.0;
// Widths are sums of advances: what fits within this much still fits.
constexpr qreal kSlack = 0.01;

// ---- What the user is told ----

QString failedToFile(const QString& path, const QString& reason)
{
    return QCoreApplication::translate("ReportPrint",
                                       "The shopping list could not be printed to '%1':\n%2\n\nThe file was not written.")
        .arg(path, reason);
}

QString failedOnPrinter(const QString& printer)
{
    return QCoreApplication::translate("ReportPrint", "The shopping list could not be printed on the printer '%1'.")
        .arg(printer);
}

QString notARegularFile()
{
    return QCoreApplication::translate("ReportPrint", "It is not a regular file (a pipe or a device, for example).");
}

QString noSuchPages(int pages)
{
    return pages == 1 ? QCoreApplication::translate("ReportPrint",
                                                    "None of the pages chosen is in the shopping list, which has 1 page.")
                      : QCoreApplication::translate(
                            "ReportPrint", "None of the pages chosen is in the shopping list, which has %n pages.",
                            nullptr, pages);
}

// ---- Fonts on the printer ----

// What one look of the report is on the printer.
struct Face {
    QFont font;
    qreal advance = 0; // of one character (the font is fixed-pitch)
    qreal ascent = 0;
    qreal lineSpacing = 0;
};

class Faces {
public:
    Faces(const QFont& base, QPaintDevice* device) : base_(base), device_(device), plain_(make(base)) {}

    const Face& plain() const { return plain_; }

    // The report's font with what `format` sets drawn over it.
    const Face& of(const QTextCharFormat& format)
    {
        for (const auto& [known, face] : known_)
            if (known == format)
                return face;
        QFont font = base_;
        if (format.hasProperty(QTextFormat::FontWeight))
            font.setWeight(static_cast<QFont::Weight>(format.fontWeight()));
        if (format.hasProperty(QTextFormat::FontItalic))
            font.setItalic(format.fontItalic());
        if (format.hasProperty(QTextFormat::FontPointSize))
            font.setPointSizeF(format.fontPointSize());
        else if (format.hasProperty(QTextFormat::FontPixelSize))
            font.setPixelSize(format.intProperty(QTextFormat::FontPixelSize));
        return known_.emplace_back(format, make(font)).second;
    }

private:
    Face make(const QFont& font) const
    {
        Face face;
        face.font = font;
        // The font's own advances, not those hinting rounds to the device's pixels: the
        // columns that fit a page are then the same at any resolution and on every system.
        face.font.setHintingPreference(QFont::PreferNoHinting);
        const QFontMetricsF metrics(face.font, device_);
        face.advance = metrics.horizontalAdvance(QLatin1Char('0'));
        face.ascent = metrics.ascent();
        face.lineSpacing = metrics.lineSpacing();
        return face;
    }

    QFont base_;
    QPaintDevice* device_;
    Face plain_;
    std::deque<std::pair<QTextCharFormat, Face>> known_; // stable addresses
};

// Characters, as the report counts its columns: a surrogate pair is one.
int columnsOf(QStringView text)
{
    int n = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!(text[i].isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate()))
            ++n;
    return n;
}

// ---- One line ----

struct Piece {
    int from = 0; // UTF-16 positions in the line's text
    int to = 0;
    const Face* face = nullptr;
};

struct Shape {
    QString text;
    std::vector<Piece> pieces; // the whole text, in order
    qreal width = 0;           // unscaled, without the indent
    qreal height = 0;
    qreal ascent = 0;
    bool columnHeading = false;
};

Shape shapeLine(const ReportLines& source, int line, Faces& faces)
{
    Shape s;
    s.text = source.lineText(line);
    const int length = static_cast<int>(s.text.size());
    auto add = [&s](int from, int to, const Face& face) {
        if (to <= from)
            return;
        s.pieces.push_back({from, to, &face});
        s.width += columnsOf(QStringView(s.text).mid(from, to - from)) * face.advance;
        s.height = std::max(s.height, face.lineSpacing);
        s.ascent = std::max(s.ascent, face.ascent);
    };
    int pos = 0;
    for (const QTextLayout::FormatRange& r : source.lineStyles(line)) {
        if (r.format.boolProperty(kColumnHeadingProperty))
            s.columnHeading = true;
        const int from = std::clamp(r.start, pos, length);
        const int to = std::clamp(r.start + r.length, from, length);
        add(pos, from, faces.plain());
        add(from, to, faces.of(r.format));
        pos = to;
    }
    add(pos, length, faces.plain());
    if (s.height == 0) {
        s.height = faces.plain().lineSpacing;
        s.ascent = faces.plain().ascent;
    }
    return s;
}

// A stretch of a line printed on one line of paper.
struct Row {
    int from = 0; // UTF-16 positions in the line's text
    int to = 0;
    qreal x = 0; // where the text starts, unscaled, from the printable area's left edge
    bool continued = false;
};

// Splits a line wider than `avail` into rows. The first row starts at the indent; the
// others at the line's first column (at most half the page in), marked as continuations. A
// row ends after its last blank when that leaves it more than half full, else at the
// character that no longer fits.
std::vector<Row> splitLine(const Shape& s, qreal indent, qreal avail, const Face& plain)
{
    struct Cell {
        int at;
        qreal advance;
        bool blank;
    };
    std::vector<Cell> cells;
    cells.reserve(static_cast<std::size_t>(s.text.size()));
    qreal firstX = -1;
    qreal x = 0;
    for (const Piece& p : s.pieces) {
        for (int i = p.from; i < p.to; ++i) {
            if (s.text[i].isLowSurrogate() && i > p.from && s.text[i - 1].isHighSurrogate())
                continue;
            const bool blank = s.text[i] == QLatin1Char(' ');
            if (!blank && firstX < 0)
                firstX = x;
            cells.push_back({i, p.face->advance, blank});
            x += p.face->advance;
        }
    }
    const qreal half = std::floor((avail - indent) / 2 / plain.advance) * plain.advance;
    const qreal continuedX = indent + std::clamp<qreal>(firstX, 0, std::max<qreal>(half, 0));

    std::vector<Row> rows;
    std::size_t rowStart = 0;
    qreal rowX = indent;
    x = indent;
    std::size_t lastBreak = 0; // the cell after the row's last blank, 0 for none
    qreal lastBreakX = 0;
    for (std::size_t c = 0; c < cells.size();) {
        if (x + cells[c].advance > avail + kSlack && c > rowStart) {
            std::size_t at = c;
            if (lastBreak > rowStart && lastBreakX - rowX > (avail - rowX) / 2)
                at = lastBreak;
            rows.push_back({cells[rowStart].at, cells[at].at, rowX, !rows.empty()});
            // A continuation starts with what follows the blanks at the break; blanks that
            // end the line end it unseen.
            while (at < cells.size() && cells[at].blank)
                ++at;
            if (at == cells.size())
                return rows;
            rowStart = at;
            rowX = continuedX;
            x = continuedX;
            lastBreak = 0;
            c = at;
            continue;
        }
        x += cells[c].advance;
        if (cells[c].blank) {
            lastBreak = c + 1;
            lastBreakX = x;
        }
        ++c;
    }
    rows.push_back({cells.empty() ? 0 : cells[rowStart].at, static_cast<int>(s.text.size()), rowX, !rows.empty()});
    return rows;
}

// ---- Pages ----

class Paginator {
public:
    Paginator(const ReportLines& source, const QFont& base, QPagedPaintDevice& device,
              const PrintProgress& progress = {})
        : source_(source), faces_(base, &device)
    {
        // Laying out a million lines takes about a second: the window paints meanwhile.
        const auto laidOut = [&progress](int line) {
            if (progress && line % 1024 == 1023)
                progress(0, 0);
        };
        const Face& plain = faces_.plain();
        indent_ = kIndent * plain.advance;
        above_ = kLinesAbove * plain.lineSpacing;
        const QRectF area = device.pageLayout().paintRectPixels(device.logicalDpiX());

        // First pass: every line's width and height; the widest column heading.
        const int count = source_.lineCount();
        boxes_.reserve(static_cast<std::size_t>(count));
        qreal widestHeading = 0;
        for (int line = 0; line < count; ++line) {
            const Shape s = shapeLine(source_, line, faces_);
            boxes_.push_back({static_cast<float>(s.width), static_cast<float>(s.height),
                              static_cast<float>(s.ascent)});
            if (s.columnHeading)
                widestHeading = std::max(widestHeading, s.width);
            laidOut(line);
        }

        // Scaled down until the column headings fit, but no smaller than is readable.
        qreal points = base.pointSizeF();
        if (points <= 0)
            points = QFontInfo(base).pointSizeF();
        const qreal smallest =
            points > kSmallestPoints ? std::max(kReadableShare, kSmallestPoints / points) : 1.0;
        const qreal needed = indent_ + widestHeading;
        scale_ = needed > area.width() ? std::max(area.width() / needed, smallest) : 1.0;
        avail_ = area.width() / scale_;
        const qreal pageHeight = area.height() / scale_;

        // Second pass: where the pages break, continuations counted.
        starts_.push_back({0, 0});
        qreal y = above_;
        for (int line = 0; line < count; ++line) {
            const LineBox& box = boxes_[static_cast<std::size_t>(line)];
            const int rows =
                fits(box) ? 1
                          : static_cast<int>(
                                splitLine(shapeLine(source_, line, faces_), indent_, avail_, plain).size());
            for (int r = 0; r < rows; ++r) {
                if (y + box.height > pageHeight && y > 0) {
                    starts_.push_back({line, r});
                    y = 0;
                }
                y += box.height;
            }
            laidOut(line);
        }
    }

    int pageCount() const { return static_cast<int>(starts_.size()); }
    qreal scale() const { return scale_; }

    // Draws page `page` (from 0) with a painter scaled by scale().
    void drawPage(QPainter& painter, int page)
    {
        const auto p = static_cast<std::size_t>(page);
        const Mark from = starts_[p];
        const Mark to = p + 1 < starts_.size() ? starts_[p + 1] : Mark{source_.lineCount(), 0};
        qreal y = page == 0 ? above_ : 0;
        for (int line = from.line; line < to.line || (line == to.line && to.row > 0); ++line) {
            const Shape s = shapeLine(source_, line, faces_);
            const std::vector<Row> rows =
                fits(boxes_[static_cast<std::size_t>(line)])
                    ? std::vector<Row>{Row{0, static_cast<int>(s.text.size()), indent_, false}}
                    : splitLine(s, indent_, avail_, faces_.plain());
            const int first = line == from.line ? from.row : 0;
            const int end = line == to.line ? to.row : static_cast<int>(rows.size());
            for (int r = first; r < end; ++r) {
                drawRow(painter, s, rows[static_cast<std::size_t>(r)], y);
                y += s.height;
            }
        }
    }

private:
    struct LineBox {
        float width;
        float height;
        float ascent;
    };
    // The first line (from 0) of a page, and its first row when the page starts within it.
    struct Mark {
        int line;
        int row;
    };

    bool fits(const LineBox& box) const { return indent_ + box.width <= avail_ + kSlack; }

    void drawRow(QPainter& painter, const Shape& s, const Row& row, qreal y)
    {
        const Face& plain = faces_.plain();
        if (row.continued) {
            painter.setFont(plain.font);
            painter.drawText(QPointF(row.x - kIndent * plain.advance, y + s.ascent),
                             QString(QChar(kContinuationMark)));
        }
        // Each stretch starts at its column, so the columns line up whatever the shaping of
        // the characters before it.
        qreal x = row.x;
        for (const Piece& piece : s.pieces) {
            const int from = std::max(piece.from, row.from);
            const int to = std::min(piece.to, row.to);
            if (to <= from)
                continue;
            const QString text = s.text.mid(from, to - from);
            painter.setFont(piece.face->font);
            painter.drawText(QPointF(x, y + s.ascent), text);
            x += columnsOf(text) * piece.face->advance;
        }
    }

    const ReportLines& source_;
    Faces faces_;
    qreal indent_ = 0;
    qreal above_ = 0;
    qreal scale_ = 1;
    qreal avail_ = 0;
    std::vector<LineBox> boxes_;
    std::vector<Mark> starts_;
};

// ---- The print dialog's choices ----

// Only what the user selected, each line where it stands in the report: the first line's
// unselected start becomes blanks, so its columns stay where they were.
class SelectedLines final : public ReportLines {
public:
    explicit SelectedLines(const ReportLines& all) : all_(all), s_(all.selection())
    {
        // A selection that ends at the start of a line ends with the line before it.
        if (s_.endColumn == 0 && s_.lastLine > s_.firstLine) {
            --s_.lastLine;
            s_.endColumn = INT_MAX;
        }
        if (s_.lastLine >= all_.lineCount()) {
            s_.lastLine = all_.lineCount() - 1;
            s_.endColumn = INT_MAX;
        }
    }

    int lineCount() const override { return std::max(0, s_.lastLine - s_.firstLine + 1); }

    QString lineText(int line) const override
    {
        QString text = all_.lineText(s_.firstLine + line);
        if (s_.firstLine + line == s_.lastLine)
            text.truncate(std::min<qsizetype>(s_.endColumn, text.size()));
        if (line == 0) {
            const int cut = std::min(s_.firstColumn, static_cast<int>(text.size()));
            text = QString(columnsOf(QStringView(text).left(cut)), QLatin1Char(' ')) + text.mid(cut);
        }
        return text;
    }

    QList<QTextLayout::FormatRange> lineStyles(int line) const override
    {
        const QString text = all_.lineText(s_.firstLine + line);
        int begin = 0;
        int end = static_cast<int>(text.size());
        int shift = 0;
        if (s_.firstLine + line == s_.lastLine)
            end = std::min(end, s_.endColumn);
        if (line == 0) {
            begin = std::min(s_.firstColumn, end);
            shift = columnsOf(QStringView(text).left(begin)) - begin;
        }
        QList<QTextLayout::FormatRange> out;
        for (QTextLayout::FormatRange r : all_.lineStyles(s_.firstLine + line)) {
            const int from = std::max(r.start, begin);
            const int to = std::min(r.start + r.length, end);
            if (to <= from)
                continue;
            r.start = from + shift;
            r.length = to - from;
            out.push_back(r);
        }
        return out;
    }

    ReportSelection selection() const override { return {}; }

private:
    const ReportLines& all_;
    ReportSelection s_;
};

// Whether the print server picks the pages itself (the "page-ranges" job option, which the
// print dialog sets for a printer that takes it): the job then holds them all. The job
// options are the print engine's property 0xfe00, which Qt's print support reads and
// writes but does not publish.
bool serverPicksPages(const QPrinter& printer)
{
    constexpr auto kJobOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);
    const QStringList options = printer.printEngine()->property(kJobOptions).toStringList();
    for (qsizetype i = 0; i + 1 < options.size(); i += 2)
        if (options[i] == QLatin1String("page-ranges"))
            return true;
    return false;
}

// The pages (from 0) in the order they go to the printer: the chosen ones, in the chosen
// order, as many times as copies are wanted when the printer does not make them itself. A
// print job leaves the choice of pages to a server that makes it; a preview shows it.
enum class Drawn { ForJob, ForPreview };
std::vector<int> pageSequence(const QPrinter& printer, int pages, Drawn drawn)
{
    const bool someOnly = printer.printRange() == QPrinter::PageRange &&
                          (drawn == Drawn::ForPreview || !serverPicksPages(printer));
    const QPageRanges ranges = printer.pageRanges();
    std::vector<int> chosen;
    for (int page = 1; page <= pages; ++page)
        if (!someOnly || ranges.isEmpty() || ranges.contains(page))
            chosen.push_back(page - 1);
    if (printer.pageOrder() == QPrinter::LastPageFirst)
        std::reverse(chosen.begin(), chosen.end());
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    std::vector<int> out;
    out.reserve(chosen.size() * static_cast<std::size_t>(copies));
    if (printer.collateCopies()) {
        for (int c = 0; c < copies; ++c)
            out.insert(out.end(), chosen.begin(), chosen.end());
    } else {
        for (const int page : chosen)
            out.insert(out.end(), static_cast<std::size_t>(copies), page);
    }
    return out;
}

// What is printed: the selection when the user chose it and there is one, else everything.
class PrintedLines {
public:
    PrintedLines(const ReportLines& report, const QPrinter& printer)
    {
        if (printer.printRange() == QPrinter::Selection && !report.selection().isEmpty())
            selected_.emplace(report);
        lines_ = selected_ ? &*selected_ : &report;
    }
    const ReportLines& operator*() const { return *lines_; }

private:
    std::optional<SelectedLines> selected_;
    const ReportLines* lines_;
};

// Draws the pages of `sequence`, one a sheet; false when the device refused a new sheet.
bool drawSequence(QPainter& painter, QPagedPaintDevice& device, Paginator& pages,
                  const std::vector<int>& sequence, const PrintProgress& progress)
{
    painter.scale(pages.scale(), pages.scale());
    const auto total = static_cast<int>(sequence.size());
    for (int i = 0; i < total; ++i) {
        if (i > 0 && !device.newPage())
            return false;
        if (progress)
            progress(i + 1, total);
        pages.drawPage(painter, sequence[static_cast<std::size_t>(i)]);
    }
    return true;
}

enum class Job { Printed, NoSuchPages, Refused };

// Paginates `lines` for `device` and draws there the pages that the print dialog's choices
// on `printer` pick; `pages` becomes the number of pages of the report. Refused: the device
// would not begin, take a new sheet or end.
Job drawJob(const ReportLines& lines, const QFont& base, const QPrinter& printer, QPagedPaintDevice& device,
            const PrintProgress& progress, int& pages)
{
    Paginator paginator(lines, base, device, progress);
    pages = paginator.pageCount();
    const std::vector<int> sequence = pageSequence(printer, pages, Drawn::ForJob);
    if (sequence.empty())
        return Job::NoSuchPages;
    QPainter painter;
    if (!painter.begin(&device))
        return Job::Refused;
    const bool drawn = drawSequence(painter, device, paginator, sequence, progress);
    return painter.end() && drawn ? Job::Printed : Job::Refused;
}

// A PDF is written beside its target and takes its place only when complete, so a full
// disk or a file-size limit leaves no truncated file; the system's reason is told. Unlike a
// list it is never written in place (where the folder takes no new files, or a new file
// could not keep the old one's group): a printout is easily made again elsewhere, so a
// failure must leave the old file as it was, never half written. As with every file of
// the program, no link that another user planted is followed.
QString printToPdf(const ReportLines& lines, const QFont& base, const QPrinter& printer,
                   const PrintProgress& progress)
{
    const QString path = QFileInfo(printer.outputFileName()).absoluteFilePath();
    platform::FileWriter file(path, platform::FileWriter::InPlace::Never);
    if (!file.begin()) {
        switch (file.refusal()) {
        case platform::FileWriter::Refusal::Link:
            return failedToFile(path, platform::plantedLinkText(file.refusedLink()));
        case platform::FileWriter::Refusal::NotRegular:
            return failedToFile(path, notARegularFile());
        case platform::FileWriter::Refusal::None:
            break;
        }
        return failedToFile(path, file.errorString());
    }
    QPdfWriter writer(&file);
    writer.setPdfVersion(printer.pdfVersion());
    writer.setResolution(printer.resolution());
    writer.setPageLayout(printer.pageLayout());
    writer.setTitle(printer.docName());
    if (!printer.creator().isEmpty())
        writer.setCreator(printer.creator());
    int pages = 0;
    switch (drawJob(lines, base, printer, writer, progress, pages)) {
    case Job::NoSuchPages: file.cancel(); return noSuchPages(pages);
    case Job::Refused: {
        const QString reason = file.errorString();
        file.cancel();
        return failedToFile(path, reason);
    }
    case Job::Printed: break;
    }
    if (!file.commit())
        return failedToFile(path, file.errorString());
    return {};
}

QString printOnPrinter(const ReportLines& lines, const QFont& base, QPrinter& printer,
                       const PrintProgress& progress)
{
    int pages = 0;
    switch (drawJob(lines, base, printer, printer, progress, pages)) {
    case Job::NoSuchPages: return noSuchPages(pages);
    case Job::Refused: return failedOnPrinter(printer.printerName());
    case Job::Printed: break;
    }
    if (printer.printerState() == QPrinter::Error)
        return failedOnPrinter(printer.printerName());
    return {};
}

} // namespace

QString PrintReport(const ReportLines& report, const QFont& base, QPrinter& printer, const PrintProgress& progress)
{
    const PrintedLines lines(report, printer);
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return printToPdf(*lines, base, printer, progress);
    return printOnPrinter(*lines, base, printer, progress);
}

void PreviewReport(const ReportLines& report, const QFont& base, QPrinter& printer)
{
    const PrintedLines lines(report, printer);
    Paginator pages(*lines, base, printer);
    const std::vector<int> sequence = pageSequence(printer, pages.pageCount(), Drawn::ForPreview);
    QPainter painter(&printer);
    drawSequence(painter, printer, pages, sequence, {});
}
