// Saving over a list file that someone else changed meanwhile: the file's changes and the
// window's are merged (core/document/RowMerge.h), the items both changed differently are
// put to the user, and the merged list is one step of the history and what is written.
// Where the file does not read as a whole list, the save asks as it always did.

#include "gui/pt_main.h"

#include "core/document/RowMerge.h"
#include "core/document/ShoppingList.h"
#include "core/money/MoneyLocale.h"
#include "core/rows/Columns.h"
#include "core/rows/ItemModel.h"
#include "platform/Cursors.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/Text.h"

#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QTreeView>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <utility>

namespace {
// A version shows this much of a cell: a note of megabytes would not fit any dialog.
constexpr qsizetype kShownCellChars = 200;

QString shownCell(std::string_view text)
{
    QString s = toQString(text);
    if (s.size() > kShownCellChars)
        s = s.left(kShownCellChars) + QChar(0x2026);
    return s;
}

// One side's version of an item, its cells named by their column captions: the cells either
// side fills, so that a cell one side emptied shows as empty.
QString describe(const std::optional<ItemRow>& row, const std::optional<ItemRow>& other)
{
    if (!row)
        return QCoreApplication::translate("TMainForm", "(deleted)");
    QStringList parts;
    parts << (row->checked() ? QCoreApplication::translate("ItemModel", "Checked")
                             : QCoreApplication::translate("ItemModel", "Not checked"));
    for (const Cell c : kCells) {
        if (row->cell(c).empty() && (!other || other->cell(c).empty()))
            continue;
        parts << QCoreApplication::translate("ItemModel", cellSpec(c).caption) + QStringLiteral(": ") +
                     shownCell(row->cell(c));
    }
    return parts.join(QStringLiteral("; "));
}

platform::MergeConflict describe(const rowmerge::Conflict& c)
{
    const ItemRow& named = c.ours ? *c.ours : c.theirs ? *c.theirs : *c.base;
    QString item = shownCell(named.cell(Cell::Item));
    if (item.isEmpty())
        item = QCoreApplication::translate("TMainForm", "(no description)");
    return {item, describe(c.ours, c.theirs), describe(c.theirs, c.ours)};
}

rowmerge::Resolution resolution(platform::MergeChoice choice)
{
    switch (choice) {
    case platform::MergeChoice::KeepMine:
        return rowmerge::Resolution::TakeOurs;
    case platform::MergeChoice::KeepTheirs:
        return rowmerge::Resolution::TakeTheirs;
    case platform::MergeChoice::KeepBoth:
        break;
    }
    return rowmerge::Resolution::KeepBoth;
}
} // namespace

std::optional<bool> TMainForm::SaveOverListFile(const QString& shown, const QString& path)
{
    if (document_.mergesOnSave(path)) {
        switch (SaveMerging(shown, path)) {
        case MergedSave::NoMerge:
            break;
        case MergedSave::Cancelled:
            return std::nullopt;
        case MergedSave::Written:
            return true;
        case MergedSave::Failed:
            return false;
        }
    }
    if (!MayOverwriteListFile(shown, path))
        return std::nullopt;
    return WriteListFileAt(shown, path, false);
}

std::optional<std::vector<rowmerge::Resolution>> TMainForm::AskMergeConflicts(const QString& shown,
                                                                             const rowmerge::MergeResult& merged)
{
    std::vector<rowmerge::Resolution> answers;
    if (merged.clean())
        return answers;
    std::vector<platform::MergeConflict> conflicts;
    conflicts.reserve(merged.conflicts.size());
    for (const rowmerge::Conflict& c : merged.conflicts)
        conflicts.push_back(describe(c));
    const std::optional<std::vector<platform::MergeChoice>> choices =
        dialogs().resolveMergeConflicts(this, shown, conflicts);
    if (!choices)
        return std::nullopt;
    for (const platform::MergeChoice choice : *choices)
        answers.push_back(resolution(choice));
    return answers;
}

bool TMainForm::PutMergedRows(std::vector<ItemRow> rows, StepName step)
{
    const bool same = std::equal(rows.begin(), rows.end(), Items->rows().begin(), Items->rows().end(),
                                 [](const ItemRow& a, const ItemRow& b) { return rowmerge::sameItem(a, b); });
    if (same)
        return false;
    // The selected item stays selected where the merge kept it: the nearest row that holds it.
    const int selected = SelectedRow();
    const std::optional<ItemRow> kept = selected >= 0 ? std::optional<ItemRow>(Items->row(selected)) : std::nullopt;
    document_.replaceRows(std::move(rows), step);
    const int select = kept ? NearestRowHolding(*kept, selected) : -1;
    if (select >= 0)
        SelectRow(select);
    else
        List->selectionModel()->clearSelection();
    return true;
}

TMainForm::MergedSave TMainForm::SaveMerging(const QString& shown, const QString& path)
{
    ShoppingList::Loaded theirs;
    {
        platform::BusyCursor cursor;
        platform::LongWork work;
        theirs = document_.loadForMerge(path, currentMoneySeparators(), [&work] { work.pump(); });
    }
    // Only a whole list is merged: rows missing from a damaged file, or prices it holds that
    // read as no number, would count as the other side's changes.
    if (!theirs.ok() || theirs.damaged || theirs.unreadPrices > 0 || !theirs.rejectedPrices.isEmpty())
        return MergedSave::NoMerge;
    rowmerge::MergeResult merged;
    try {
        merged = rowmerge::mergeRows(*document_.base(), Items->rows(), theirs.rows);
    } catch (const std::bad_alloc&) {
        return MergedSave::NoMerge; // the questions need no memory
    }
    const platform::FileStamp read = theirs.stamp;
    theirs = {};

    const std::optional<std::vector<rowmerge::Resolution>> answered = AskMergeConflicts(shown, merged);
    if (!answered)
        return MergedSave::Cancelled;
    // The file changed again while the conflicts were asked about: merged with what it holds
    // now, so that nothing written meanwhile is lost.
    if (platform::stampOf(path) != read)
        return SaveMerging(shown, path);
    const std::vector<rowmerge::Resolution>& answers = *answered;
    // What came from the file: its changes, and every conflict where its version stays.
    const rowmerge::TheirChanges& from = merged.fromTheirs;
    const std::size_t fromFile =
        from.added + from.removed + from.changed +
        static_cast<std::size_t>(std::count_if(answers.begin(), answers.end(), [](rowmerge::Resolution r) {
            return r != rowmerge::Resolution::TakeOurs;
        }));
    PutMergedRows(rowmerge::resolve(merged, answers), StepName::MergeFromFile);
    const int n = static_cast<int>(fromFile);
    const QString status =
        n == 0   ? QString()
        : n == 1 ? tr("Saved list to %1 with 1 change from the file on disk.").arg(shown)
                 : tr("Saved list to %1 with %n changes from the file on disk.", nullptr, n).arg(shown);
    return WriteListFileAt(shown, path, false, status) ? MergedSave::Written : MergedSave::Failed;
}
