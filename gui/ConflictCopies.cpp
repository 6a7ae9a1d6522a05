// The conflict copies that sync tools leave beside a shared list (core/document/ConflictCopies.h):
// offered once the list has opened and whenever one appears beside it, merged into the
// window's rows on Yes as one step of the history, and moved to the desktop's trash once the
// merged list is saved. A copy is never deleted outright, and nothing happens to it while
// its items are in no saved list.

#include "gui/pt_main.h"

#include "core/document/ConflictCopies.h"
#include "core/document/RowMerge.h"
#include "core/document/ShoppingList.h"
#include "core/money/MoneyLocale.h"
#include "platform/Cursors.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/Locale.h"
#include "platform/Trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUndoStack>

#include <algorithm>
#include <new>
#include <utility>

namespace {
constexpr int kStatusMs = 5000;

QString toolName(conflictcopies::SyncTool tool)
{
    switch (tool) {
    case conflictcopies::SyncTool::Syncthing:
        return QStringLiteral("Syncthing");
    case conflictcopies::SyncTool::Nextcloud:
        return QStringLiteral("Nextcloud");
    case conflictcopies::SyncTool::Dropbox:
        break;
    }
    return QStringLiteral("Dropbox");
}
} // namespace

void TMainForm::OfferConflictCopies(bool justOpened)
{
    // One round of questions at a time: a question's own event loop may see the folder change.
    if (offeringCopies_)
        return;
    const QString listPath = document_.watchedPath();
    if (listPath.isEmpty())
        return;
    // A copy appears in a folder by a new name, which changes the folder: a folder as it was
    // at the last look holds no copy that look did not see, and is not listed again at every
    // activation of the window (a synced folder may hold thousands of files).
    const platform::FileStamp folder = platform::stampOf(QFileInfo(listPath).absolutePath());
    if (!justOpened && scannedFor_ == listPath && folder == scannedFolder_)
        return;
    scannedFor_ = listPath;
    scannedFolder_ = folder;
    offeringCopies_ = true;
    const std::vector<conflictcopies::ConflictCopy> copies = conflictcopies::conflictCopiesOf(listPath);
    for (const conflictcopies::ConflictCopy& copy : copies) {
        // Each question may change the list: the copies left are still this list's only
        // while the list keeps its file.
        if (document_.watchedPath() != listPath)
            break;
        const auto declined = declinedCopies_.constFind(copy.path);
        if (declined != declinedCopies_.cend() && *declined == copy.stamp)
            continue;
        if (std::any_of(mergedCopies_.begin(), mergedCopies_.end(), [&copy](const MergedCopy& m) {
                return m.path == copy.path && m.stamp == copy.stamp;
            }))
            continue;
        // Dropbox names the day alone.
        const bool dateOnly = copy.name.tool == conflictcopies::SyncTool::Dropbox;
        const QLocale locale = platform::Locale::current().qlocale();
        const QString made = dateOnly ? locale.toString(copy.name.made.date(), QLocale::ShortFormat)
                                      : locale.toString(copy.name.made, QLocale::ShortFormat);
        const QString question = tr("%1: %2 left a conflict copy beside it (%3, made %4).  Merge it into the list?")
                                     .arg(FileName(), toolName(copy.name.tool), QFileInfo(copy.path).fileName(), made);
        if (!dialogs().askYesNo(this, question, tr("Merge Conflict Copy?"), platform::MsgIcon::Question)) {
            // Asked again at the next opening, or once the copy changes.
            declinedCopies_.insert(copy.path, copy.stamp);
            continue;
        }
        MergeConflictCopy(copy.path, copy.stamp);
    }
    offeringCopies_ = false;
}

void TMainForm::MergeConflictCopy(const QString& path, const platform::FileStamp& stamp)
{
    const QString name = QFileInfo(path).fileName();
    ShoppingList::Loaded copy;
    {
        platform::BusyCursor cursor;
        platform::LongWork work;
        copy = document_.loadForMerge(path, currentMoneySeparators(), [&work] { work.pump(); });
    }
    // Only a whole copy is merged: its prices that read as no number would stand beside the
    // list's as conflicts of their own.
    using Status = ShoppingList::Loaded::Status;
    QString why = WhyNotTaken(copy, path);
    if (why.isEmpty() && copy.status == Status::Missing)
        why = tr("it could not be read (%1)").arg(copy.reason);
    else if (why.isEmpty() && (copy.unreadPrices > 0 || !copy.rejectedPrices.isEmpty()))
        why = tr("some of its prices could not be read");
    rowmerge::MergeResult merged;
    if (why.isEmpty()) {
        try {
            merged = rowmerge::mergeCopy(Items->rows(), copy.rows);
        } catch (const std::bad_alloc&) {
            why = tr("there was not enough memory to open it");
        }
    }
    copy = {};
    if (!why.isEmpty()) {
        // Told once for this state of the copy.
        declinedCopies_.insert(path, stamp);
        ShowStatusAtOnce(tr("%1 was not merged into the list (%2); it is left as it is.").arg(name, why), kStatusMs);
        return;
    }
    const std::optional<std::vector<rowmerge::Resolution>> answers = AskMergeConflicts(FileName(), merged);
    if (!answers) {
        // Cancelled: asked again at the next opening.
        declinedCopies_.insert(path, stamp);
        return;
    }
    const rowmerge::TheirChanges& from = merged.fromTheirs;
    const int n = static_cast<int>(from.added + from.removed + from.changed +
                                   static_cast<std::size_t>(std::count_if(
                                       answers->begin(), answers->end(),
                                       [](rowmerge::Resolution r) { return r != rowmerge::Resolution::TakeOurs; })));
    const QString listPath = document_.watchedPath();
    if (!PutMergedRows(rowmerge::resolve(merged, *answers), StepName::MergeConflictCopy)) {
        ShowStatusAtOnce(tr("The conflict copy %1 holds no item that the list lacks.").arg(name), kStatusMs);
        mergedCopies_.push_back({path, stamp, listPath, 0});
        // The list's file holds all of it already.
        if (!Modified)
            TrashMergedCopies(listPath);
        return;
    }
    mergedCopies_.push_back(
        {path, stamp, listPath, static_cast<const ListStep*>(History->command(History->index() - 1))->serial()});
    ShowStatusAtOnce(n == 1 ? tr("Merged 1 item from the conflict copy %1 into the list.").arg(name)
                            : tr("Merged %n items from the conflict copy %1 into the list.", nullptr, n).arg(name),
                     kStatusMs);
}

void TMainForm::TrashMergedCopies(const QString& path)
{
    std::vector<MergedCopy> kept;
    for (MergedCopy& copy : mergedCopies_) {
        if (copy.listPath != path) {
            kept.push_back(std::move(copy));
            continue;
        }
        // The merge undone: the saved list lacks the copy's items, which the copy still holds.
        bool inList = copy.step == 0;
        for (int i = 0; i < History->index() && !inList; ++i)
            inList = static_cast<const ListStep*>(History->command(i))->serial() == copy.step;
        if (!inList) {
            kept.push_back(std::move(copy));
            continue;
        }
        const QString name = QFileInfo(copy.path).fileName();
        // A copy the sync tool wrote again since holds what was not merged: offered anew.
        if (platform::stampOf(copy.path) != copy.stamp)
            continue;
        const platform::Trashed trashed = platform::moveToTrash(copy.path);
        QString why;
        if (trashed.status == platform::Trashed::NoTrash)
            why = tr("%1 could not be made").arg(trashed.trash);
        else if (trashed.status == platform::Trashed::Failed)
            why = trashed.reason;
        if (why.isEmpty()) {
            ShowStatus(tr("Moved the conflict copy %1 to the trash.").arg(name), kStatusMs);
            continue;
        }
        // Its items are in the saved list: not offered again in this session.
        declinedCopies_.insert(copy.path, copy.stamp);
        ShowStatus(tr("The conflict copy %1 could not be moved to the trash (%2); it is left beside the list.")
                       .arg(name, why),
                   kStatusMs);
    }
    mergedCopies_ = std::move(kept);
}
