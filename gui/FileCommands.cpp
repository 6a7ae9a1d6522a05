// TMainForm's file commands: open, save, save as, save as default, save the checked
// items to a new list, start a new list, and the save-changes question; and the list file
// writer and reader as the window uses them.
//
// Nothing is ever lost: a save goes to a temporary file that replaces the old one only when
// complete, a failed save is reported and leaves Modified set, a file is read and checked
// completely before it replaces the list in the window, and a file the program refused to
// read is overwritten only after a question that says why.

#include "gui/pt_main.h"

#include "core/document/ShoppingList.h"
#include "platform/Text.h"
#include "core/money/MoneyLocale.h"

#include "core/rows/ItemModel.h"
#include "core/listformat/ListFile.h"
#include "core/listformat/NameFile.h"
#include "core/listformat/TextEncoding.h"
#include "platform/Application.h"
#include "platform/Cursors.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/FileAccess.h"
#include "platform/FileWriter.h"
#include "platform/Locale.h"
#include "core/money/Money.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QTabWidget>
#include <QTreeView>

#include <new>
#include <unordered_set>
#include <utility>

namespace {
constexpr int kStatusMs = 5000;
// A file full of bad prices must not mean a message box per row: each distinct price text
// is reported once per open, and no more than this many of them.
constexpr int kMaxPriceMessages = 5;

QString sizeInMegabytes(std::int64_t bytes)
{
    return QString::number((bytes + 1024 * 1024 - 1) / (1024 * 1024));
}

class SuspendUpdates {
public:
    explicit SuspendUpdates(QWidget* w) : w_(w) { w_->setUpdatesEnabled(false); }
    ~SuspendUpdates() { w_->setUpdatesEnabled(true); }
    SuspendUpdates(const SuspendUpdates&) = delete;
    SuspendUpdates& operator=(const SuspendUpdates&) = delete;

private:
    QWidget* w_;
};

// Why `path` is no list file: a folder, a pipe or a device; lists are read, or saved, only
// from or to files.
enum class ListAccess { Read, Save };
QString notRegularReason(const QString& path, ListAccess access)
{
    if (platform::kindOf(path) == platform::FileKind::Directory)
        return QCoreApplication::translate("TMainForm", "It is a folder, not a file.");
    return access == ListAccess::Read
               ? QCoreApplication::translate("TMainForm", "It is not a regular file (a pipe or a device, for "
                                                          "example); lists are read only from files.")
               : QCoreApplication::translate("TMainForm", "It is not a regular file (a pipe or a device, for "
                                                          "example); lists are saved only to files.");
}

QString notEnoughMemory() { return QCoreApplication::translate("TMainForm", "There is not enough memory."); }

// "Opening ..." is on the status line while a list is read, and goes when the open ends,
// whichever way it ends: a list that did not open must not look as if it were still
// being opened.
class OpeningStatus {
public:
    explicit OpeningStatus(TMainForm& form) : form_(form) {}
    ~OpeningStatus() { end(); }
    OpeningStatus(const OpeningStatus&) = delete;
    OpeningStatus& operator=(const OpeningStatus&) = delete;

    void show(const QString& text)
    {
        form_.ShowWorkStatus(text);
        shown_ = true;
    }
    // `outcome` replaces it at once; without one, the line goes on as if "Opening ..."
    // had been a message that has had its turn.
    void end(const QString& outcome = {}, int displayMs = kStatusMs)
    {
        if (std::exchange(shown_, false))
            form_.EndWorkStatusWith(outcome, displayMs);
    }

private:
    TMainForm& form_;
    bool shown_ = false;
};
} // namespace

// ---- Writing ----

bool TMainForm::WriteListFile(const QString& fileName, bool checkedOnly)
{
    return WriteListFileAt(fileName, QFileInfo(fileName).absoluteFilePath(), checkedOnly);
}

bool TMainForm::WriteListFileAt(const QString& shown, const QString& path, bool checkedOnly,
                                const QString& savedStatus)
{
    ShoppingList::Written written;
    {
        platform::WaitCursor cursor;
        platform::LongWork work;
        written = document_.write(path, checkedOnly, [this, &work](int index, int count) {
            ShowWorkStatus(QString::number(index) + QLatin1Char('/') + QString::number(count));
            work.pump();
        });
        EndWorkStatus();
    }
    for (const QString& problem : std::as_const(written.nameFileProblems))
        ShowStatus(problem, kStatusMs);
    switch (written.refused) {
    case ShoppingList::Written::Refused::Link:
        ReportSaveFailure(shown, platform::plantedLinkText(written.reason), false);
        return false;
    case ShoppingList::Written::Refused::NotRegular:
        ReportSaveFailure(shown, notRegularReason(path, ListAccess::Save), false);
        return false;
    case ShoppingList::Written::Refused::NoMemory:
        ReportSaveFailure(shown, notEnoughMemory(), false);
        return false;
    case ShoppingList::Written::Refused::No:
        break;
    }
    if (!written.ok()) {
        ReportSaveFailure(shown, written.reason, written.touched);
        return false;
    }
    ShowStatus(savedStatus.isEmpty() ? tr("Saved list to %1").arg(shown) : savedStatus, kStatusMs);
    Modified = false;
    if (!checkedOnly) {
        NoteRecentFile(path);
        TrashMergedCopies(path);
    }
    return true;
}

void TMainForm::ReportSaveFailure(const QString& fileName, const QString& reason, bool fileTouched)
{
    dialogs().showWarning(this, fileTouched ? tr("The list could not be saved to '%1':\n%2\n\n"
                                                 "The file was being written in place and may be incomplete: "
                                                 "save the list again once the problem is solved.")
                                                  .arg(fileName, reason)
                                            : tr("The list could not be saved to '%1':\n%2\n\n"
                                                 "The file on disk has not been changed.")
                                                  .arg(fileName, reason));
}

// ---- Reading ----

bool TMainForm::ReadListFile(const QString& fileName)
{
    return ReadListFileAt(fileName, QFileInfo(fileName).absoluteFilePath());
}

bool TMainForm::ReadListFileAt(const QString& shown, const QString& path)
{
    const MoneySeparators seps = currentMoneySeparators();
    OpeningStatus opening(*this);
    ShoppingList::Loaded loaded;
    {
        platform::BusyCursor cursor;
        // The list in the window is still the old one: it may paint meanwhile.
        platform::LongWork work;
        // Painted at the work's first slice: a list that opens sooner never shows it.
        opening.show(tr("Opening %1...").arg(shown));
        loaded = document_.load(path, seps, [&work] { work.pump(); });
    }
    // The list in the window stays as it is unless the file turned out to be a list.
    if (!loaded.ok())
        opening.end();
    using Status = ShoppingList::Loaded::Status;
    switch (loaded.status) {
    case Status::Ok:
        break;
    case Status::TooLarge:
        dialogs().showMessage(this, tr("File %1 is too large to open (%2 MB).\n"
                                       "This program opens lists of up to %3 MB.")
                                        .arg(shown, sizeInMegabytes(loaded.size),
                                             sizeInMegabytes(ShoppingList::kMaxListFileBytes)));
        return false;
    case Status::NotRegular:
        dialogs().showWarning(this, tr("The file %1 could not be read:\n%2")
                                        .arg(shown, notRegularReason(path, ListAccess::Read)));
        return false;
    case Status::RefusedLink:
        dialogs().showWarning(this, tr("The file %1 could not be read:\n%2")
                                        .arg(shown, platform::plantedLinkText(loaded.reason)));
        return false;
    case Status::Failed:
    case Status::Missing:
        dialogs().showWarning(this, tr("The file %1 could not be read:\n%2").arg(shown, loaded.reason));
        return false;
    case Status::NotList:
        dialogs().showMessage(this, tr("File %1 is not a valid ShoppingList file.\n"
                                       "Please try again, selecting a different file.")
                                        .arg(shown));
        return false;
    case Status::NoMemory:
        dialogs().showWarning(this, tr("Not enough memory to open %1.\nThe list in the window has not been changed.").arg(shown));
        return false;
    }
    const QStringList rejectedPrices = loaded.rejectedPrices;
    const int unreadPrices = loaded.unreadPrices;
    const QString firstUnreadPrice = loaded.firstUnreadPrice;
    const bool damaged = loaded.damaged;
    const std::array<int, kCellCount> widestRows = loaded.widestRows;
    {
        PageControl->setCurrentWidget(tsList);
        SuspendUpdates frozen(List);
        document_.adopt(std::move(loaded), shown, path);
        FitListColumns(widestRows);
    }
    // Told at once, in "Opening ..."'s place.
    opening.end(tr("Shopping List file: %1").arg(shown), kStatusMs);
    UpdateCaption();
    NoteRecentFile(path);
    // Told once the list is the window's, and the line no longer says it is being opened.
    for (qsizetype i = 0; i < rejectedPrices.size() && i < kMaxPriceMessages; ++i)
        dialogs().showMessage(this, tr("Sorry, but '%1' is not a valid price!").arg(rejectedPrices[i]));
    if (unreadPrices > 0) {
        const int n = unreadPrices;
        const QString zero = toQString(FormatMoney(0, seps));
        dialogs().showMessage(
            this, n == 1 ? tr("File %1 holds 1 price that could not be read (the first: '%2').\n"
                              "It is shown as %3; saving over the file asks first.")
                               .arg(shown, firstUnreadPrice, zero)
                         : tr("File %1 holds %n prices that could not be read (the first: '%2').\n"
                              "They are shown as %3; saving over the file asks first.",
                              nullptr, n)
                               .arg(shown, firstUnreadPrice, zero));
    }
    if (damaged) {
        const int count = Items->size();
        dialogs().showMessage(
            this, count == 1 ? tr("File %1 is damaged: it ends before the list is complete, or holds "
                                  "text that could not be read.\n1 item was read.")
                                   .arg(shown)
                             : tr("File %1 is damaged: it ends before the list is complete, or holds "
                                  "text that could not be read.\n%n items were read.",
                                  nullptr, count)
                                   .arg(shown));
    }
    OfferRecovery(path);
    OfferConflictCopies(true);
    return true;
}

QString TMainForm::AdoptDialogChoice(const QString& chosen)
{
    // Confirming a file in a dialog makes its folder the working directory, where the
    // default list and the name files are then read and written. Names are made absolute
    // first, the list's own file too, so that they still name the same files afterwards.
    const QString listPath = document_.listPath();
    const QFileInfo info(chosen);
    const QString absolute = info.absoluteFilePath();
    QDir::setCurrent(info.absolutePath());
    // Should the list's name now mean a file of the new folder, every text names the
    // list's own file in full from here on.
    if (!FileName().isEmpty() && QFileInfo(FileName()).absoluteFilePath() != listPath)
        document_.bind(listPath);
    return QDir::toNativeSeparators(absolute);
}

bool TMainForm::MayOverwriteListFile(const QString& shown, const QString& path)
{
    using Kind = ShoppingList::OverwriteQuestion::Kind;
    const ShoppingList::OverwriteQuestion q = document_.overwriteQuestion(path);
    switch (q.kind) {
    case Kind::None:
        return true;
    case Kind::Unread: {
        QString why;
        switch (q.refusal) {
        case ShoppingList::Refusal::TooLarge:
            why = tr("it is too large to open (%1 MB)").arg(sizeInMegabytes(q.detail.toLongLong()));
            break;
        case ShoppingList::Refusal::Unreadable:
            why = tr("it could not be read (%1)").arg(q.detail);
            break;
        case ShoppingList::Refusal::NotList:
            why = tr("it is not a valid ShoppingList file");
            break;
        case ShoppingList::Refusal::NoMemory:
            why = tr("there was not enough memory to open it");
            break;
        }
        return dialogs().askYesNo(this, tr("%1 was not opened: %2.  Overwrite it now?").arg(shown, why),
                                  tr("Overwrite Unread File?"));
    }
    case Kind::Changed:
        return dialogs().askYesNo(
            this,
            tr("%1 has been changed on disk since it was opened or saved.  Overwrite it now?").arg(shown),
            tr("Overwrite Changed File?"));
    case Kind::Damaged:
        return dialogs().askYesNo(this,
                                  tr("%1 could not be read completely when it was opened.  Overwrite it now?").arg(shown),
                                  tr("Overwrite Damaged File?"));
    case Kind::UnreadPrices:
        return dialogs().askYesNo(
            this,
            tr("%1 holds prices that could not be read when it was opened; saving writes what the list "
               "shows instead.  Overwrite it now?")
                .arg(shown),
            tr("Overwrite Unread Prices?"));
    }
    return true;
}

void TMainForm::FitListColumns(const std::array<int, kCellCount>& widestRows)
{
    QHeaderView* header = List->header();
    for (const Column c : kColumns) {
        const int column = columnIndex(c);
        int width = header->sectionSizeHint(column);
        // The check-box column looks alike on every row.
        const std::optional<Cell> cell = cellOf(c);
        const int row = cell ? widestRows[cellIndex(*cell)] : 0;
        if (row >= 0 && row < Items->size())
            width = std::max(width, List->sizeHintForIndex(Items->index(row, column)).width());
        header->resizeSection(column, width);
    }
}

// ---- Commands ----

bool TMainForm::ConfirmSaveChanges()
{
    // The question must see a cell edit still open, whatever asks it: a command, a recent
    // list, a file dropped on the window, closing the window.
    CommitCellEdit();
    if (!Modified)
        return true;
    if (!dialogs().askYesNo(
            this, tr("Would you like to save changes to '%1'?").arg(FileName()), tr("Changes have been made...")))
        return true;
    return SaveXMLFileExecute();
}

bool TMainForm::ChooseSaveFileName(QString& chosen)
{
    QString name;
    if (!dialogs().saveFileName(this, name))
        return false;
    name = AdoptDialogChoice(name);
    // A name with any extension, even a bare final dot, is used as typed.
    if (!QFileInfo(name).fileName().contains(QLatin1Char('.')))
        name += QStringLiteral(".xml");
    if (QFileInfo::exists(name) && !dialogs().askOverwrite(this, name))
        return false;
    chosen = name;
    return true;
}

void TMainForm::OpenXMLFileExecute(QObject* sender)
{
    // When the user wanted to save and could not, the list stays: opening would lose it.
    if (!ConfirmSaveChanges())
        return;
    QString name = FileName();
    QString path = document_.listPath();
    if (sender) {
        QString chosen;
        if (!dialogs().openFileName(this, name, chosen))
            return;
        name = AdoptDialogChoice(chosen);
        // The name is shown with the system's separators; the path is Qt's, as every path kept.
        path = QFileInfo(name).absoluteFilePath();
    }
    // A missing or unusable file changes nothing, not even the current file name, so that
    // a later Save never writes this list over an unrelated file. A folder, a pipe or a
    // device is there, but no list: the reader says so.
    if (path.isEmpty() || platform::kindOf(path) == platform::FileKind::Missing) {
        ShowStatusAtOnce(tr("Shopping List file not found."), kStatusMs);
        return;
    }
    ReadListFileAt(name, path);
}

bool TMainForm::OpenNamedFile(const QString& path)
{
    // When the user wanted to save and could not, the list stays: opening would lose it.
    if (!ConfirmSaveChanges())
        return false;
    return ReadNamedFile(path);
}

bool TMainForm::ReadNamedFile(const QString& path)
{
    // Unlike a dialog's choice, a name from outside has been confirmed by no one: the
    // working directory follows only a list that opened.
    document_.listPath();
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (!ReadListFileAt(QDir::toNativeSeparators(absolute), absolute))
        return false;
    QDir::setCurrent(QFileInfo(absolute).absolutePath());
    return true;
}

bool TMainForm::SaveXMLFileExecute()
{
    // A list that has no file yet is saved under a name the user chooses.
    if (FileName().isEmpty())
        return SaveXMLFileAsExecute();
    const QString path = document_.listPath();
    // Once the working directory has moved, a relative name would point elsewhere: the
    // texts name the file in full from then on.
    if (QFileInfo(FileName()).absoluteFilePath() != path)
        document_.bind(path);
    return SaveOverListFile(FileName(), path).value_or(false);
}

bool TMainForm::SaveXMLFileAsExecute()
{
    QString chosen;
    if (!ChooseSaveFileName(chosen))
        return false;
    const bool written = WriteListFile(chosen, false);
    document_.bind(chosen);
    if (written)
        ShowStatus(tr("Done saving new Shopping List file '%1'!").arg(chosen), kStatusMs);
    UpdateCaption();
    return written;
}

void TMainForm::SaveAsDefaultList1Click()
{
    if (!dialogs().askYesNo(this,
                            tr("Do you want to save the current list as the default list\n"
                               "that is displayed every time the program starts?"),
                            tr("Save as Default Shopping List?"), platform::MsgIcon::Question))
        return;
    const QString& name = ShoppingList::kDefaultList;
    const QString path = QFileInfo(name).absoluteFilePath();
    // Declined: the list stays bound to its own file. A failed write binds it as one that worked.
    if (!SaveOverListFile(name, path))
        return;
    document_.bind(name);
    UpdateCaption();
}

void TMainForm::SaveSelectedAsExecute()
{
    const auto& rows = Items->rows();
    if (std::none_of(rows.begin(), rows.end(), [](const ItemRow& r) { return r.checked(); })) {
        dialogs().showMessage(this,
                              tr("There are no items selected to save!  Please select one or\n"
                                       "more items to save to a new list, then try again."));
        return;
    }
    QString chosen;
    if (!ChooseSaveFileName(chosen))
        return;
    // The list in the window stays bound to its own file: its unsaved changes are still
    // offered for saving there.
    const bool wasModified = Modified;
    const bool written = WriteListFile(chosen, true);
    Modified = wasModified;
    if (written)
        ShowStatus(tr("Done saving new Shopping List file '%1'!").arg(chosen), kStatusMs);
}

void TMainForm::NewListExecute()
{
    // When the user wanted to save and could not, the list stays.
    if (!ConfirmSaveChanges())
        return;
    document_.clear();
}
