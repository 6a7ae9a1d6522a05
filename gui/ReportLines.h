#pragma once
// The report as printing reads it: line by line, each line with the styled stretches drawn
// over the report's font, and the stretch the user selected. The report view offers it over
// whatever it holds, the user's edits included; printing needs nothing else of the view.

#include <QList>
#include <QString>
#include <QTextFormat>
#include <QTextLayout>

// Where a selection starts and ends: lines counted from 0, columns in UTF-16 units of the
// line's text; the end is exclusive.
struct ReportSelection {
    int firstLine = 0;
    int firstColumn = 0;
    int lastLine = -1;
    int endColumn = 0;

    bool isEmpty() const { return lastLine < firstLine || (lastLine == firstLine && endColumn <= firstColumn); }
    bool operator==(const ReportSelection&) const = default;
};

class ReportLines {
public:
    virtual ~ReportLines() = default;

    // The text after the last line break is a line only when it holds something.
    virtual int lineCount() const = 0;
    virtual QString lineText(int line) const = 0;
    // The styled stretches of the line (positions counted from the line's start, in order).
    virtual QList<QTextLayout::FormatRange> lineStyles(int line) const = 0;
    // What the user selected; empty when nothing is.
    virtual ReportSelection selection() const = 0;
};

// Set (true) on the format of a column heading line's stretch. It changes nothing on
// screen; the printout keeps lines as wide as the column headings whole.
inline constexpr int kColumnHeadingProperty = QTextFormat::UserProperty + 1;
