#include "report/ReportPrint.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <climits>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {

// What one char format looks like on the printer.
struct Face {
    QFont font;
    qreal advance = 0; // of one character (the font is fixed-pitch)
    qreal ascent = 0;
    qreal lineSpacing = 0;
};

class Faces {
public:
    Faces(const QTextDocument& doc, const QFont& base, QPaintDevice* device)
        : doc_(doc), base_(base), device_(device)
    {
    }

    // The face of a document format, with `over` (a styled range's format) drawn over it.
    const Face& of(int formatIndex, const QTextCharFormat* over)
    {
        int overId = 0;
        if (over) {
            auto known = std::find(overs_.begin(), overs_.end(), *over);
            if (known == overs_.end())
                known = overs_.insert(overs_.end(), *over);
            overId = static_cast<int>(known - overs_.begin()) + 1;
        }
        const std::pair<int, int> key{formatIndex, overId};
        auto it = faces_.find(key);
        if (it != faces_.end())
            return it->second;
        QTextCharFormat format = doc_.allFormats().value(formatIndex).toCharFormat();
        if (over)
            format.merge(*over);
        Face face;
        // Only what the format itself sets changes the report's own font.
        face.font = base_;
        if (format.hasProperty(QTextFormat::FontWeight))
            face.font.setWeight(static_cast<QFont::Weight>(format.fontWeight()));
        if (format.hasProperty(QTextFormat::FontItalic))
            face.font.setItalic(format.fontItalic());
        if (format.hasProperty(QTextFormat::FontPointSize))
            face.font.setPointSizeF(format.fontPointSize());
        else if (format.hasProperty(QTextFormat::FontPixelSize))
            face.font.setPixelSize(format.intProperty(QTextFormat::FontPixelSize));
        const QFontMetricsF metrics(face.font, device_);
        face.advance = metrics.horizontalAdvance(QLatin1Char('0'));
        face.ascent = metrics.ascent();
        face.lineSpacing = metrics.lineSpacing();
        return faces_.emplace(key, face).first->second;
    }

    // A line without text (or an empty block) in the document's default font.
    const Face& plain()
    {
        if (!plain_) {
            plain_ = std::make_unique<Face>();
            plain_->font = base_;
            const QFontMetricsF metrics(base_, device_);
            plain_->advance = metrics.horizontalAdvance(QLatin1Char('0'));
            plain_->ascent = metrics.ascent();
            plain_->lineSpacing = metrics.lineSpacing();
        }
        return *plain_;
    }

private:
    const QTextDocument& doc_;
    QFont base_;
    QPaintDevice* device_;
    std::map<std::pair<int, int>, Face> faces_;
    std::vector<QTextCharFormat> overs_;
    std::unique_ptr<Face> plain_;
};

// The blocks to print: all but the empty text after the last line break (no line of its
// own).
std::vector<QTextBlock> printedBlocks(const QTextDocument& doc)
{
    std::vector<QTextBlock> blocks;
    blocks.reserve(static_cast<std::size_t>(doc.blockCount()));
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        blocks.push_back(b);
    if (!blocks.empty() && blocks.back().length() <= 1)
        blocks.pop_back();
    return blocks;
}

// Walks the printed lines in order: a block holds one line, or several joined by line
// separators. `piece(text, face)` gets each stretch of one look within the current line,
// `lineEnd()` is called after each line.
template <typename Piece, typename LineEnd>
void walkLines(const std::vector<QTextBlock>& blocks, const StyledRanges& styled, Faces& faces, Piece&& piece,
               LineEnd&& lineEnd)
{
    for (const QTextBlock& block : blocks) {
        const QList<QTextLayout::FormatRange> ranges =
            styled ? styled(block) : QList<QTextLayout::FormatRange>();
        qsizetype r = 0;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QString text = fragment.text();
            const int start = fragment.position() - block.position(); // of the fragment in the block
            qsizetype from = 0;
            while (from < text.size()) {
                const int at = start + static_cast<int>(from);
                while (r < ranges.size() && ranges[r].start + ranges[r].length <= at)
                    ++r;
                const bool inRange = r < ranges.size() && ranges[r].start <= at;
                const int boundary = r < ranges.size()
                                         ? (inRange ? ranges[r].start + ranges[r].length : ranges[r].start)
                                         : INT_MAX;
                qsizetype sep = text.indexOf(QChar::LineSeparator, from);
                if (sep < 0)
                    sep = text.size();
                const qsizetype to =
                    std::min<qsizetype>(sep, std::min<qsizetype>(text.size(), boundary - start));
                if (to > from)
                    piece(QStringView(text).mid(from, to - from),
                          faces.of(fragment.charFormatIndex(), inRange ? &ranges[r].format : nullptr));
                if (to == sep && sep < text.size()) {
                    lineEnd();
                    from = sep + 1;
                } else {
                    from = to;
                }
            }
        }
        lineEnd();
    }
}

// Width (before scaling) and height of one line, with the indent.
struct LineBox {
    qreal width = 0;
    qreal height = 0;
    qreal ascent = 0;
};

constexpr int kIndent = 2;     // characters before every line
constexpr int kLinesAbove = 2; // empty lines above the report

} // namespace

QString PrintReport(const QTextDocument& doc, const QFont& base, const StyledRanges& styled,
                    QPrinter& printer, const PrintProgress& progress)
{
    const QString failed = QStringLiteral("The shopping list could not be printed.");
    QPainter painter;
    if (!painter.begin(&printer))
        return failed;

    Faces faces(doc, base, &printer);
    const std::vector<QTextBlock> blocks = printedBlocks(doc);

    // First pass: every line's box, the widest line, and where the pages break.
    std::vector<LineBox> boxes;
    const Face& plain = faces.plain();
    qreal widest = 0;
    LineBox box;
    box.width = kIndent * plain.advance;
    walkLines(
        blocks, styled, faces,
        [&](QStringView text, const Face& face) {
            box.width += static_cast<qreal>(text.size()) * face.advance;
            box.height = std::max(box.height, face.lineSpacing);
            box.ascent = std::max(box.ascent, face.ascent);
        },
        [&] {
            if (box.height == 0) {
                box.height = plain.lineSpacing;
                box.ascent = plain.ascent;
            }
            widest = std::max(widest, box.width);
            boxes.push_back(box);
            box = LineBox{};
            box.width = kIndent * plain.advance;
        });

    const QRectF area = printer.pageLayout().paintRectPixels(printer.resolution());
    const qreal scale = widest > area.width() ? area.width() / widest : 1.0;
    const qreal pageHeight = area.height() / scale;

    std::vector<std::size_t> pageStarts{0};
    qreal y = kLinesAbove * plain.lineSpacing;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (y + boxes[i].height > pageHeight && y > 0) {
            pageStarts.push_back(i);
            y = 0;
        }
        y += boxes[i].height;
    }
    const int pages = static_cast<int>(pageStarts.size());

    // Second pass: draw. Each stretch starts at its column, so the columns line up
    // whatever the shaping of the characters before it.
    painter.scale(scale, scale);
    int page = 0;
    std::size_t line = 0;
    y = kLinesAbove * plain.lineSpacing;
    qreal x = kIndent * plain.advance;
    bool ok = true;
    if (progress)
        progress(1, pages);
    walkLines(
        blocks, styled, faces,
        [&](QStringView text, const Face& face) {
            if (!ok)
                return;
            painter.setFont(face.font);
            painter.drawText(QPointF(x, y + boxes[line].ascent), text.toString());
            x += static_cast<qreal>(text.size()) * face.advance;
        },
        [&] {
            if (!ok)
                return;
            y += boxes[line].height;
            x = kIndent * plain.advance;
            ++line;
            if (page + 1 < pages && line == pageStarts[static_cast<std::size_t>(page) + 1]) {
                ++page;
                if (progress)
                    progress(page + 1, pages);
                if (!printer.newPage())
                    ok = false;
                y = 0;
            }
        });
    if (!ok) {
        painter.end();
        return failed;
    }
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        return failed;
    return {};
}
