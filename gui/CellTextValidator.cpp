#include "gui/CellTextValidator.h"

#include "core/rows/CellText.h"
#include "platform/Text.h"

QValidator::State CellTextValidator::validate(QString& input, int& pos) const
{
    const std::string text = toUtf8(input);
    if (IsCleanCellText(text))
        return Acceptable;
    // The caret stays after what was before it, as that part reads once cleaned.
    pos = static_cast<int>(toQString(CleanCellText(toUtf8(input.left(pos)))).size());
    input = toQString(CleanCellText(text));
    return Acceptable;
}
