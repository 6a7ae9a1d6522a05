#include "report/ReportPrint.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <memory>
#include <unordered_map>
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

    const Face& of(int formatIndex)
    {
        auto it = faces_.find(formatIndex);
        if (it != faces_.end())
            return it->second;
        const QTextCharFormat format = doc_.allFormats().value(formatIndex).toCharFormat();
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
        return faces_.emplace(formatIndex, face).first->second;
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
    std::unordered_map<int, Face> faces_;
    std::unique_ptr<Face> plain_;
};

// The lines to print: the report's blocks, without the empty text after the last line
// break (no line of its own).
std::vector<QTextBlock> printedBlocks(const QTextDocument& doc)
{
    std::vector<QTextBlock> blocks;
    blocks.reserve(static_cast<std::size_t>(doc.blockCount()));
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        blocks.push_back(b);
    if (blocks.size() > 1 && blocks.back().length() <= 1)
        blocks.pop_back();
    if (blocks.size() == 1 && blocks.back().length() <= 1)
        blocks.clear();
    return blocks;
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

QString PrintReport(const QTextDocument& doc, const QFont& base, QPrinter& printer,
                    const PrintProgress& progress)
{
    const QString failed = QStringLiteral("The shopping list could not be printed.");
    QPainter painter;
    if (!painter.begin(&printer))
        return failed;

    Faces faces(doc, base, &printer);
    const std::vector<QTextBlock> blocks = printedBlocks(doc);

    // First pass: every line's box, the widest line, and where the pages break.
    std::vector<LineBox> boxes(blocks.size());
    const Face& plain = faces.plain();
    qreal widest = 0;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        LineBox box;
        box.width = kIndent * plain.advance;
        for (auto it = blocks[i].begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const Face& face = faces.of(fragment.charFormatIndex());
            box.width += fragment.length() * face.advance;
            box.height = std::max(box.height, face.lineSpacing);
            box.ascent = std::max(box.ascent, face.ascent);
        }
        if (box.height == 0) {
            box.height = plain.lineSpacing;
            box.ascent = plain.ascent;
        }
        widest = std::max(widest, box.width);
        boxes[i] = box;
    }

    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    const qreal scale = widest > page.width() ? page.width() / widest : 1.0;
    const qreal pageHeight = page.height() / scale;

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

    // Second pass: draw. Each fragment starts at its column, so the columns line up
    // whatever the shaping of the characters before it.
    painter.scale(scale, scale);
    for (int p = 0; p < pages; ++p) {
        if (progress)
            progress(p + 1, pages);
        if (p > 0 && !printer.newPage()) {
            painter.end();
            return failed;
        }
        const std::size_t first = pageStarts[static_cast<std::size_t>(p)];
        const std::size_t last = p + 1 < pages ? pageStarts[static_cast<std::size_t>(p) + 1] : blocks.size();
        y = p == 0 ? kLinesAbove * plain.lineSpacing : 0;
        for (std::size_t i = first; i < last; ++i) {
            qreal x = kIndent * plain.advance;
            const qreal baseline = y + boxes[i].ascent;
            for (auto it = blocks[i].begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                const Face& face = faces.of(fragment.charFormatIndex());
                painter.setFont(face.font);
                painter.drawText(QPointF(x, baseline), fragment.text());
                x += fragment.length() * face.advance;
            }
            y += boxes[i].height;
        }
    }
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        return failed;
    return {};
}
