// Undo and redo of the changes to the rows: the Items menu's Undo and Redo entries, named
// after the document's history, and the selection each step leaves.

#include "gui/pt_main.h"

#include "core/rows/ItemModel.h"
#include "platform/Cursors.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QTreeView>
#include <QUndoStack>

void TMainForm::UndoExecute() { MoveInHistory(true); }

void TMainForm::RedoExecute() { MoveInHistory(false); }

void TMainForm::MoveInHistory(bool back)
{
    const ListStep* step = nullptr;
    {
        const platform::WaitCursor wait;
        step = document_.moveInHistory(back);
    }
    if (!step)
        return;
    const int row = step->selectAfter(back);
    if (row >= 0 && row < Items->size())
        SelectRows(row, step->rowsSelectedAfter(back));
    else if (row == -1)
        List->selectionModel()->clearSelection();
}
