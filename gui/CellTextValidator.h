#pragma once
// Keeps a text box to what a cell may hold (core/rows/CellText.h) at the moment of input:
// a line break or tab typed, pasted or dropped becomes one space, other control characters
// never enter. So the box shows exactly what the list file will keep.

#include <QValidator>

class CellTextValidator final : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    // Rewrites the text where needed (the caret keeps its place among what stays) and
    // always accepts it.
    State validate(QString& input, int& pos) const override;
};
