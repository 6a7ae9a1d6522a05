// TMainForm's file commands: open, save, save as, save as default, save the checked
// items to a new list, start a new list, and the save-changes question; and the list file
// writer and reader as the window uses them.
//
// Nothing is ever lost: a save goes to a temporary file that replaces the old one only when
// complete, a failed save is reported and leaves Modified set, a file is read and checked
// completely before it replaces the list in the window, and a file the program refused to
// read is overwritten only after a question that says why.

#include "gui/pt_main.h"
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
const QString kDefaultList = QStringLiteral("./Pantrio.xml");
const QString kStoresFile = QStringLiteral("./Stores.txt");
const QString kAislesFile = QStringLiteral("./Aisles.txt");
constexpr int kStatusMs = 5000;
// A file full of bad prices must not mean a message box per row: each distinct price text
// is reported once per open, and no more than this many of them.
constexpr int kMaxPriceMessages = 5;

// The largest list file that is opened. Reading holds the file's bytes and their decoded
// text, then the parsed document and the rows; a bigger file would exhaust the memory of
// an ordinary machine before the list could be shown, so it is refused before reading.
constexpr std::int64_t kMaxListFileBytes = std::int64_t{1} << 30; // 1 GiB

QString sizeInMegabytes(std::int64_t bytes)
{
    return QString::number((bytes + 1024 * 1024 - 1) / (1024 * 1024));
}

// Number of characters (code points) of UTF-8 text.
int utf8Length(std::string_view s)
{
    int n = 0;
    for (char c : s)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return n;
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

bool TMainForm::WriteListFileAt(const QString& shown, const QString& path, bool checkedOnly)
{
    QString reason;
    bool touched = false;
    {
        platform::WaitCursor cursor;
        platform::LongWork work;
        const listfile::WriteProgress progress = [this, &work](int index, int count) {
            ShowWorkStatus(QString::number(index) + QLatin1Char('/') + QString::number(count));
            work.pump();
        };
        try {
            // Written beside the target and renamed over it only when complete; in a
            // folder that takes no new files, an existing file is written in place.
            platform::FileWriter file(path);
            if (!file.begin()) {
                switch (file.refusal()) {
                case platform::FileWriter::Refusal::Link:
                    reason = platform::plantedLinkText(file.refusedLink());
                    break;
                case platform::FileWriter::Refusal::NotRegular:
                    reason = notRegularReason(path, ListAccess::Save);
                    break;
                case platform::FileWriter::Refusal::None:
                    reason = file.errorString();
                    break;
                }
            } else if (!listfile::writeList(file, Items->rows(), checkedOnly, progress)) {
                reason = file.errorString();
                touched = file.touched();
                file.cancel();
            } else if (!file.commit()) {
                reason = file.errorString();
                touched = file.touched();
            }
        } catch (const std::bad_alloc&) {
            reason = notEnoughMemory();
        }
        EndWorkStatus();
        if (reason.isEmpty()) {
            if (!checkedOnly) {
                // The file now holds this list: later changes on disk are someone else's.
                stampPath_ = path;
                listStamp_ = platform::stampOf(path);
                listDamaged_ = false;
                listUnreadPrices_ = 0;
            }
            refused_.remove(path);
            // The name files go to the working directory, each on its own. The list itself
            // is saved either way.
            for (const auto& [name, list] : {std::pair{kStoresFile, &StoreList}, std::pair{kAislesFile, &AisleList}}) {
                QString error;
                try {
                    error = saveNameFile(name, *list);
                } catch (const std::bad_alloc&) {
                    error = tr("%1: not enough memory; not written").arg(name.mid(2));
                }
                if (!error.isEmpty())
                    ShowStatus(error, kStatusMs);
            }
        }
    }
    if (!reason.isEmpty()) {
        ReportSaveFailure(shown, reason, touched);
        return false;
    }
    ShowStatus(tr("Saved list to %1").arg(shown), kStatusMs);
    Modified = false;
    if (!checkedOnly) {
        NoteRecentFile(path);
        MarkHistorySaved();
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
    // Prices and amounts are computed on the rows before they reach the model, so that a
    // huge list makes one model reset instead of a signal per cell. The widest text of
    // each cell column is noted on the way for fitting the columns.
    std::vector<QString> badPrices;
    std::array<int, CellCount> widestRows;
    widestRows.fill(-1);
    bool damaged = false;
    int unreadPrices = 0;
    std::string firstUnreadPrice;
    platform::FileStamp stamp;
    OpeningStatus opening(*this);
    // Running out of memory anywhere before the rows reach the model leaves the list in the
    // window as it was; what was read is freed before the user is told.
    try {
        listfile::ReadResult result;
        platform::FileRead read;
        {
            platform::BusyCursor cursor;
            platform::LongWork work;
            opening.show(tr("Opening %1...").arg(shown));
            platform::LongWork::pumpNow();
            // One copy of the file at a time: the bytes become the decoded text.
            std::string bytes;
            read = platform::readRegularFile(path, kMaxListFileBytes, bytes, [&work] { work.pump(); });
            if (read.status == platform::FileRead::Ok) {
                const std::string text = decodeFileText(std::move(bytes));
                result = listfile::readList(text, seps, [&work] { work.pump(); });
            }
        }
        // The list in the window stays as it is unless the file turned out to be a list.
        if (read.status != platform::FileRead::Ok || !result.valid)
            opening.end();
        switch (read.status) {
        case platform::FileRead::Ok:
            break;
        case platform::FileRead::TooLarge:
            NoteRefusedFile(path, tr("it is too large to open (%1 MB)").arg(sizeInMegabytes(read.size)));
            dialogs().showMessage(this, tr("File %1 is too large to open (%2 MB).\n"
                                           "This program opens lists of up to %3 MB.")
                                            .arg(shown, sizeInMegabytes(read.size), sizeInMegabytes(kMaxListFileBytes)));
            return false;
        case platform::FileRead::NotRegular:
            read.reason = notRegularReason(path, ListAccess::Read);
            break;
        case platform::FileRead::RefusedLink:
            read.reason = platform::plantedLinkText(read.reason);
            break;
        case platform::FileRead::Failed:
            NoteRefusedFile(path, tr("it could not be read (%1)").arg(read.reason));
            break;
        case platform::FileRead::Missing:
            break;
        }
        if (read.status != platform::FileRead::Ok) {
            dialogs().showWarning(this, tr("The file %1 could not be read:\n%2").arg(shown, read.reason));
            return false;
        }
        if (!result.valid) {
            NoteRefusedFile(path, tr("it is not a valid ShoppingList file"));
            dialogs().showMessage(this, tr("File %1 is not a valid ShoppingList file.\n"
                                           "Please try again, selecting a different file.")
                                            .arg(shown));
            return false;
        }

        std::unordered_set<std::string> badPriceTexts;
        std::array<int, CellCount> widestLengths{};
        std::vector<ItemRow>& rows = result.rows;
        platform::BusyCursor cursor;
        // The list in the window is still the old one: it may paint meanwhile.
        platform::LongWork work;
        NameList::Batch stores(StoreList);
        NameList::Batch aisles(AisleList);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            work.pump();
            ItemRow& row = rows[i];
            const RowAmount amount = ComputeRowAmount(row.cell(CellQty), row.cell(CellPrice), seps);
            if (amount.priceRejected && badPriceTexts.insert(std::string(row.cell(CellPrice))).second)
                badPrices.push_back(toQString(row.cell(CellPrice)));
            // A list this program saved already holds them as they are written: the row
            // (and a huge note in it) is made again only when they differ.
            if (row.cell(CellPrice) != amount.price || row.cell(CellAmount) != amount.amount) {
                ItemRow::Cells cells = row.cells();
                cells[CellPrice] = amount.price;
                cells[CellAmount] = amount.amount;
                row.setCells(cells);
            }
            stores.add(std::string(row.cell(CellStore)));
            aisles.add(std::string(row.cell(CellAisle)));
            for (int c = 0; c < CellCount; ++c) {
                const std::string_view text = row.cell(c);
                const auto cu = static_cast<std::size_t>(c);
                // A text has no more characters than bytes: count only possible winners.
                if (static_cast<int>(text.size()) > widestLengths[cu]) {
                    const int length = utf8Length(text);
                    if (length > widestLengths[cu]) {
                        widestLengths[cu] = length;
                        widestRows[cu] = static_cast<int>(i);
                    }
                }
            }
        }
        // Finished here, not as the batches end, so that running out of memory in them is
        // told like anywhere else while reading.
        stores.finish();
        aisles.finish();
        damaged = result.damaged;
        unreadPrices = result.unreadablePrices;
        firstUnreadPrice = std::move(result.firstUnreadablePrice);
        stamp = read.stamp;
        PageControl->setCurrentWidget(tsList);
        SuspendUpdates frozen(List);
        Items->setRows(std::move(rows));
        ClearHistory();
    } catch (const std::bad_alloc&) {
        opening.end();
        NoteRefusedFile(path, tr("there was not enough memory to open it"));
        dialogs().showWarning(this, tr("Not enough memory to open %1.\nThe list in the window has not been changed.").arg(shown));
        return false;
    }
    {
        SuspendUpdates frozen(List);
        FitListColumns(widestRows);
    }
    // The amount spent and the report follow the new rows, even when there are none.
    RefreshPending = true;
    // Told at once, in "Opening ..."'s place.
    opening.end(tr("Shopping List file: %1").arg(shown), kStatusMs);
    BindListFile(shown);
    boundPath_ = path;
    stampPath_ = path;
    listStamp_ = stamp;
    listDamaged_ = damaged;
    refused_.remove(path);
    listUnreadPrices_ = unreadPrices;
    UpdateCaption();
    Modified = false;
    NoteRecentFile(path);
    // Told once the list is the window's, and the line no longer says it is being opened.
    for (std::size_t i = 0; i < badPrices.size() && i < kMaxPriceMessages; ++i)
        dialogs().showMessage(this, tr("Sorry, but '%1' is not a valid price!").arg(badPrices[i]));
    if (unreadPrices > 0) {
        const int n = unreadPrices;
        const QString first = toQString(firstUnreadPrice);
        const QString zero = toQString(FormatMoney(0, seps));
        dialogs().showMessage(
            this, n == 1 ? tr("File %1 holds 1 price that could not be read (the first: '%2').\n"
                              "It is shown as %3; saving over the file asks first.")
                               .arg(shown, first, zero)
                         : tr("File %1 holds %n prices that could not be read (the first: '%2').\n"
                              "They are shown as %3; saving over the file asks first.",
                              nullptr, n)
                               .arg(shown, first, zero));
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
    return true;
}

void TMainForm::NoteRefusedFile(const QString& path, const QString& why)
{
    refused_.insert(path, RefusedFile{platform::stampOf(path), why});
}

QString TMainForm::ListPath()
{
    if (fileName_.isEmpty())
        return {};
    if (boundName_ != fileName_)
        BindListFile(fileName_);
    return boundPath_;
}

void TMainForm::BindListFile(const QString& name)
{
    fileName_ = name;
    boundName_ = name;
    boundPath_ = name.isEmpty() ? QString() : QFileInfo(name).absoluteFilePath();
}

QString TMainForm::AdoptDialogChoice(const QString& chosen)
{
    // Confirming a file in a dialog makes its folder the working directory, where the
    // default list and the name files are then read and written. Names are made absolute
    // first, the list's own file too, so that they still name the same files afterwards.
    const QString listPath = ListPath();
    const QFileInfo info(chosen);
    const QString absolute = info.absoluteFilePath();
    QDir::setCurrent(info.absolutePath());
    // Should the list's name now mean a file of the new folder, every text names the
    // list's own file in full from here on.
    if (!fileName_.isEmpty() && QFileInfo(fileName_).absoluteFilePath() != listPath)
        BindListFile(listPath);
    return absolute;
}

bool TMainForm::MayOverwriteListFile(const QString& shown, const QString& path)
{
    // A file the program refused to read holds something it could not show: it is
    // replaced only when the user agrees, knowing why.
    const auto refused = refused_.constFind(path);
    const bool wasRefused = refused != refused_.cend();
    if (wasRefused && platform::stampOf(path) == refused->stamp)
        return dialogs().askYesNo(this, tr("%1 was not opened: %2.  Overwrite it now?").arg(shown, refused->why),
                                  tr("Overwrite Unread File?"));
    // Only a file can hold changes worth keeping; anything else is refused when written.
    if ((path != stampPath_ && !wasRefused) || platform::kindOf(path) != platform::FileKind::Regular)
        return true;
    const platform::FileStamp now = platform::stampOf(path);
    if (!now.exists)
        return true; // nothing left there to lose
    if (wasRefused || now != listStamp_)
        return dialogs().askYesNo(
            this,
            tr("%1 has been changed on disk since it was opened or saved.  Overwrite it now?").arg(shown),
            tr("Overwrite Changed File?"));
    if (listDamaged_)
        return dialogs().askYesNo(this,
                                  tr("%1 could not be read completely when it was opened.  Overwrite it now?").arg(shown),
                                  tr("Overwrite Damaged File?"));
    if (listUnreadPrices_ > 0)
        return dialogs().askYesNo(
            this,
            tr("%1 holds prices that could not be read when it was opened; saving writes what the list "
               "shows instead.  Overwrite it now?")
                .arg(shown),
            tr("Overwrite Unread Prices?"));
    return true;
}

void TMainForm::FitListColumns(const std::array<int, CellCount>& widestRows)
{
    QHeaderView* header = List->header();
    for (int column = 0; column < ItemModel::ColumnCount; ++column) {
        int width = header->sectionSizeHint(column);
        // The check-box column looks alike on every row.
        const int row = column == ItemModel::ColCheck
                            ? 0
                            : widestRows[static_cast<std::size_t>(ItemModel::cellOfColumn(column))];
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
            this, tr("Would you like to save changes to '%1'?").arg(fileName_), tr("Changes have been made...")))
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
    QString name = fileName_;
    QString path = ListPath();
    if (sender) {
        QString chosen;
        if (!dialogs().openFileName(this, fileName_, chosen))
            return;
        name = AdoptDialogChoice(chosen);
        path = name;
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
    ListPath();
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (!ReadListFileAt(absolute, absolute))
        return false;
    QDir::setCurrent(QFileInfo(absolute).absolutePath());
    return true;
}

bool TMainForm::SaveXMLFileExecute()
{
    // A list that has no file yet is saved under a name the user chooses.
    if (fileName_.isEmpty())
        return SaveXMLFileAsExecute();
    const QString path = ListPath();
    // Once the working directory has moved, a relative name would point elsewhere: the
    // texts name the file in full from then on.
    if (QFileInfo(fileName_).absoluteFilePath() != path)
        BindListFile(path);
    if (!MayOverwriteListFile(fileName_, path))
        return false;
    return WriteListFileAt(fileName_, path, false);
}

bool TMainForm::SaveXMLFileAsExecute()
{
    QString chosen;
    if (!ChooseSaveFileName(chosen))
        return false;
    const bool written = WriteListFile(chosen, false);
    BindListFile(chosen);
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
    const QString path = QFileInfo(kDefaultList).absoluteFilePath();
    if (!MayOverwriteListFile(kDefaultList, path))
        return;
    WriteListFileAt(kDefaultList, path, false);
    BindListFile(kDefaultList);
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
    Items->clear();
    ClearHistory();
    // The amount spent and the report must not go on showing the old list's money.
    RefreshPending = true;
    ReportStale = true;
}
