#pragma once
// The report view: a plain text view in a fixed-pitch font that lays out only the lines it
// shows, so a report of any length appears at once. Store headings are bold and larger, the
// store totals bold; the user may type into it.

#include <QPlainTextEdit>

struct ReportText;

class ReportView final : public QPlainTextEdit {
public:
    explicit ReportView(QWidget* parent = nullptr);

    // Replaces the whole text with `report`, headings and totals styled, the caret at the
    // very start and the top left of the report in view. The user's edits can be undone;
    // the build itself cannot.
    void setReport(const ReportText& report);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
