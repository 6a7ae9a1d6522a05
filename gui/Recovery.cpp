// TMainForm's recovery file: unsaved changes are kept on disk within a few seconds of each
// change, so that a crash or a killed program loses none of them; they are offered back
// when the list is next opened. A burst of changes is written once: the timer starts with
// the first change since the last write and is not restarted by the ones that follow.

#include "gui/pt_main.h"

#include "core/document/RowMerge.h"

#include "core/document/RecoveryFile.h"
#include "core/money/MoneyLocale.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/Idle.h"
#include "platform/Locale.h"
#include "platform/VersionInfo.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QTimer>
#include <QUndoStack>

#include <new>

#include <algorithm>

namespace {
constexpr int kStatusMs = 5000;
// Changes wait at most this long before they are written, on lists of up to kRowsPerInterval
// rows; a longer list is written proportionally less often, so that keeping its changes
// never takes more than a small share of the time.
constexpr int kRecoveryIntervalMs = 2000;
constexpr int kRowsPerInterval = 100000;
// While other long work runs, or the idle handler, the write waits this long at a time.
constexpr int kRecoveryRetryMs = 250;
} // namespace

void TMainForm::InitRecovery()
{
    newListKey_ = QString::number(QRandomGenerator::global()->generate64(), 16);
    recoveryTimer_ = new QTimer(this);
    recoveryTimer_->setObjectName(QStringLiteral("RecoveryTimer"));
    recoveryTimer_->setSingleShot(true);
    connect(recoveryTimer_, &QTimer::timeout, this, &TMainForm::WriteRecoveryFile);
    // Every change to the rows is a step of the history.
    connect(History, &QUndoStack::indexChanged, this, &TMainForm::ScheduleRecovery);
    // Saved whole, undone back to where it was saved, or another list opened or made after
    // the save-changes question: the file holds what the recovery file kept, or the user
    // has let it go.
    connect(History, &QUndoStack::cleanChanged, this, [this](bool clean) {
        if (clean) {
            recoveryTimer_->stop();
            DropRecoveryFile();
        }
    });
}

int TMainForm::RecoveryIntervalMs() const
{
    const int rows = Items->size();
    if (rows <= kRowsPerInterval)
        return kRecoveryIntervalMs;
    return static_cast<int>(std::min<double>(static_cast<double>(kRecoveryIntervalMs) * rows / kRowsPerInterval,
                                             24.0 * 3600 * 1000));
}

void TMainForm::ScheduleRecovery()
{
    changesAt_ = QDateTime::currentDateTimeUtc();
    if (!recoveryTimer_->isActive())
        recoveryTimer_->start(RecoveryIntervalMs());
}

void TMainForm::WriteRecoveryFile()
{
    if (destroyed_)
        return;
    // Never in the middle of another operation, which may have the rows half changed.
    if (platform::LongWork::active() || idle_->running()) {
        recoveryTimer_->start(kRecoveryRetryMs);
        return;
    }
    if (!Modified) {
        DropRecoveryFile();
        return;
    }
    const QString listPath = document_.listPath();
    const QString file = recovery::fileFor(listPath, newListKey_);
    // The list has another file since the last write (Save As failed, say).
    if (!ownRecovery_.isEmpty() && ownRecovery_ != file)
        DropRecoveryFile();
    const recovery::Header header{listPath, changesAt_, platform::programVersion()};
    QString problem;
    {
        platform::LongWork work;
        try {
            problem = recovery::write(file, header, Items->rows(), [&work](int, int) { work.pump(); });
        } catch (const std::bad_alloc&) {
            problem = tr("There is not enough memory.");
        }
    }
    if (problem.isEmpty()) {
        ownRecovery_ = file;
        recoveryProblem_.clear();
        return;
    }
    // Told once, not at every change.
    if (problem != recoveryProblem_)
        ShowStatus(tr("Unsaved changes could not be kept in %1: %2").arg(file, problem), kStatusMs);
    recoveryProblem_ = problem;
}

void TMainForm::DropRecoveryFile()
{
    if (!ownRecovery_.isEmpty())
        recovery::remove(ownRecovery_);
    ownRecovery_.clear();
}

void TMainForm::OfferRecovery(const QString& path)
{
    recoveryOffered_ = true;
    const QString file = recovery::fileFor(path, newListKey_);
    // This window's own file is the list's changes as they are.
    if (file == ownRecovery_)
        return;
    recovery::Read read;
    {
        platform::LongWork work;
        try {
            read = recovery::read(file, platform::programVersion(), currentMoneySeparators(), [&work] { work.pump(); });
        } catch (const std::bad_alloc&) {
            // Left as it is, and told: a later start with more memory may read it.
            read = recovery::Read{};
            read.status = recovery::Read::Status::Unreadable;
            read.reason = tr("There is not enough memory.");
        }
    }
    const recovery::Standing standing = recovery::standing(read, path);
    switch (standing) {
    case recovery::Standing::None:
        return;
    case recovery::Standing::Stale:
        // Older than the list: this program's save would have removed it, so another copy
        // or a sync tool has written the list since. Offered all the same, and merged into
        // what the list holds now rather than put in its place.
        break;
    case recovery::Standing::OtherList:
        ShowStatus(tr("%1: holds unsaved changes of another list (%2); left as it is")
                       .arg(file, read.header.listPath.isEmpty() ? tr("a new list") : read.header.listPath),
                   kStatusMs);
        return;
    case recovery::Standing::Newer:
        ShowStatus(tr("%1: unsaved changes kept by a newer version of the program; left as it is").arg(file), kStatusMs);
        return;
    case recovery::Standing::Damaged:
        ShowStatus(tr("%1: damaged; left as it is").arg(file), kStatusMs);
        return;
    case recovery::Standing::Unreadable:
        ShowStatus(tr("%1: could not be read (%2); left as it is").arg(file, read.reason), kStatusMs);
        return;
    case recovery::Standing::Offer:
        break;
    }
    const bool gone = !QFileInfo::exists(path);
    QString shown = path;
    if (document_.listPath() == path)
        shown = FileName();
    else if (path == QFileInfo(ShoppingList::kDefaultList).absoluteFilePath())
        shown = ShoppingList::kDefaultList;
    const QString when = platform::Locale::current().qlocale().toString(read.header.changedAt.toLocalTime(),
                                                                       QLocale::ShortFormat);
    const QString question =
        gone ? tr("%1 is no longer there, but changes to it made on %2 were kept.  Recover them now?").arg(shown, when)
             : tr("%1 has changes made on %2 that were never saved.  Recover them now?").arg(shown, when);
    if (!dialogs().askYesNo(this, question, tr("Recover Unsaved Changes?"), platform::MsgIcon::Question)) {
        recovery::remove(file);
        return;
    }
    CommitCellEdit();
    if (standing == recovery::Standing::Stale) {
        rowmerge::MergeResult merged = rowmerge::mergeCopy(Items->rows(), read.rows);
        const std::optional<std::vector<rowmerge::Resolution>> answers = AskMergeConflicts(shown, merged);
        if (!answers)
            return; // left as it is, offered again at the next opening
        if (!PutMergedRows(rowmerge::resolve(merged, *answers), StepName::RecoverChanges)) {
            recovery::remove(file); // the list holds all of it already
            return;
        }
    } else {
        document_.replaceRows(std::move(read.rows), StepName::RecoverChanges);
    }
    // Save puts the list back where it was.
    if (document_.listPath() != path) {
        document_.bind(shown);
        UpdateCaption();
    }
    // The file holds these very rows: it is the window's now, and needs no new write (a
    // merge made new rows, which the timer keeps in it as for any change).
    if (standing != recovery::Standing::Stale)
        recoveryTimer_->stop();
    ownRecovery_ = file;
    changesAt_ = read.header.changedAt;
}
