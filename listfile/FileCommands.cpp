// TMainForm's file commands: open, save, save as, save as default, save the checked
// items to a new list, start a new list, and the save-changes question; and the list file
// writer and reader as the window uses them.
//
// Nothing is ever lost: a save goes to a temporary file that replaces the old one only when
// complete, a failed save is reported and leaves Modified set, and a file is read and
// checked completely before it replaces the list in the window.

#include "app/pt_main.h"
#include "platform/Text.h"
#include "report/MoneyLocale.h"

#include "items/ItemModel.h"
#include "listfile/ListFile.h"
#include "listfile/TextEncoding.h"
#include "platform/Application.h"
#include "platform/Cursors.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/Locale.h"
#include "report/Money.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QSaveFile>
#include <QTabWidget>
#include <QTreeView>

#include <unordered_set>

namespace {
const QString kDefaultList = QStringLiteral("./Pantrio.xml");
const QString kStoresFile = QStringLiteral("./Stores.txt");
const QString kAislesFile = QStringLiteral("./Aisles.txt");
constexpr int kStatusMs = 5000;
// A file full of bad prices must not mean a message box per row: each distinct price text
// is reported once per open, and no more than this many of them.
constexpr int kMaxPriceMessages = 5;



// Confirming a file in a dialog makes its folder the working directory, where the default
// list and the name files are then read and written. The name is made absolute first so
// that it still names the same file afterwards.
QString adoptDialogChoice(const QString& chosen)
{
    const QFileInfo info(chosen);
    const QString absolute = info.absoluteFilePath();
    QDir::setCurrent(info.absolutePath());
    return absolute;
}

// Number of characters (code points) of UTF-8 text.
int utf8Length(const std::string& s)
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

// Writes the list through `file` (open for writing); the reason of a failure, else empty.
QString writeThrough(QFileDevice& file, const std::vector<ItemRow>& rows, bool checkedOnly,
                     const listfile::WriteProgress& progress)
{
    if (!listfile::writeList(file, rows, checkedOnly, progress) || !file.flush())
        return file.errorString();
    return {};
}
} // namespace

void TMainForm::InitFileCommands()
{
    for (QAction* a : {NewList, OpenShoppingList1, SaveShoppingList1, SaveShoppingListAs1, SaveAsDefaultList1,
                       SaveSelectedAs})
        a->setEnabled(true);
    connect(NewList, &QAction::triggered, this, &TMainForm::NewListExecute);
    connect(OpenShoppingList1, &QAction::triggered, this, [this] { OpenXMLFileExecute(OpenShoppingList1); });
    connect(SaveShoppingList1, &QAction::triggered, this, [this] { SaveXMLFileExecute(); });
    connect(SaveShoppingListAs1, &QAction::triggered, this, [this] { SaveXMLFileAsExecute(); });
    connect(SaveAsDefaultList1, &QAction::triggered, this, &TMainForm::SaveAsDefaultList1Click);
    connect(SaveSelectedAs, &QAction::triggered, this, &TMainForm::SaveSelectedAsExecute);
}

// ---- Writing ----

bool TMainForm::WriteListFile(const QString& fileName, bool checkedOnly)
{
    QString reason;
    {
        platform::WaitCursor cursor;
        platform::LongWork work;
        const listfile::WriteProgress progress = [this, &work](int index, int count) {
            SetStatusText(QString::number(index) + QLatin1Char('/') + QString::number(count));
            work.pump();
        };
        const QFileInfo target(fileName);
        if (target.exists() && !target.isFile() && !target.isDir()) {
            // A device or a pipe cannot be replaced by renaming: write to it directly.
            QFile file(fileName);
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                reason = file.errorString();
            else
                reason = writeThrough(file, Items->rows(), checkedOnly, progress);
        } else {
            // Written beside the target and renamed over it only when complete.
            QSaveFile file(fileName);
            if (!file.open(QIODevice::WriteOnly)) {
                reason = file.errorString();
            } else {
                reason = writeThrough(file, Items->rows(), checkedOnly, progress);
                if (!reason.isEmpty())
                    file.cancelWriting();
                else if (!file.commit())
                    reason = file.errorString();
            }
        }
        if (reason.isEmpty()) {
            // The name files go to the working directory; a failure on the stores file
            // leaves the aisles file unwritten. The list itself is saved either way.
            QString error = saveNameFile(kStoresFile, StoreList);
            if (error.isEmpty())
                error = saveNameFile(kAislesFile, AisleList);
            if (!error.isEmpty())
                ShowStatus(error, kStatusMs);
        }
    }
    if (!reason.isEmpty()) {
        ReportSaveFailure(fileName, reason);
        return false;
    }
    ShowStatus(QStringLiteral("Saved list to ") + fileName, kStatusMs);
    Modified = false;
    return true;
}

void TMainForm::ReportSaveFailure(const QString& fileName, const QString& reason)
{
    dialogs().showWarning(this, QStringLiteral("The list could not be saved to '") + fileName +
                                    QStringLiteral("':\n") + reason +
                                    QStringLiteral("\n\nThe file on disk has not been changed."));
}

// ---- Reading ----

bool TMainForm::ReadListFile(const QString& fileName)
{
    listfile::ReadResult result;
    QString readError;
    const MoneySeparators seps = currentMoneySeparators();
    {
        platform::BusyCursor cursor;
        platform::LongWork work;
        SetStatusText(QStringLiteral("Opening ") + fileName + QStringLiteral("..."));
        platform::LongWork::pumpNow();
        QFile file(fileName);
        QByteArray bytes;
        if (!file.open(QIODevice::ReadOnly)) {
            readError = file.errorString();
        } else {
            bytes = file.readAll();
            if (file.error() != QFileDevice::NoError)
                readError = file.errorString();
        }
        if (readError.isEmpty()) {
            const std::string text = decodeFileText(bytes.toStdString());
            bytes.clear();
            result = listfile::readList(text, seps, [&work] { work.pump(); });
        }
    }
    // The list in the window stays as it is unless the file turned out to be a list.
    if (!readError.isEmpty()) {
        dialogs().showWarning(this, QStringLiteral("The file ") + fileName + QStringLiteral(" could not be read:\n") +
                                        readError);
        return false;
    }
    if (!result.valid) {
        dialogs().showMessage(this, QStringLiteral("File ") + fileName +
                                        QStringLiteral(" is not a valid ShoppingList file.\n"
                                                       "Please try again, selecting a different file."));
        return false;
    }

    // Prices and amounts are computed on the rows before they reach the model, so that a
    // huge list makes one model reset instead of a signal per cell. The widest text of
    // each cell column is noted on the way for fitting the columns.
    std::vector<QString> badPrices;
    std::unordered_set<std::string> badPriceTexts;
    std::array<int, CellCount> widestRows;
    std::array<int, CellCount> widestLengths{};
    widestRows.fill(-1);
    std::vector<ItemRow>& rows = result.rows;
    {
        platform::BusyCursor cursor;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            ItemRow& row = rows[i];
            RowAmount amount = ComputeRowAmount(row.cell(CellQty), row.cell(CellPrice), seps);
            if (amount.priceRejected && badPriceTexts.insert(row.cell(CellPrice)).second)
                badPrices.push_back(toQString(row.cell(CellPrice)));
            row.cell(CellPrice) = std::move(amount.price);
            row.cell(CellAmount) = std::move(amount.amount);
            StoreList.add(row.cell(CellStore));
            AisleList.add(row.cell(CellAisle));
            for (int c = 0; c < CellCount; ++c) {
                const std::string& text = row.cell(c);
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
        PageControl->setCurrentWidget(tsList);
        SuspendUpdates frozen(List);
        Items->setRows(std::move(rows));
        FitListColumns(widestRows);
    }
    for (std::size_t i = 0; i < badPrices.size() && i < kMaxPriceMessages; ++i)
        dialogs().showMessage(this, QStringLiteral("Sorry, but '") + badPrices[i] +
                                        QStringLiteral("' is not a valid price!"));
    // The amount spent and the report follow the new rows, even when there are none.
    RefreshPending = true;
    ShowStatus(QStringLiteral("Shopping List file: ") + fileName, kStatusMs);
    fileName_ = fileName;
    UpdateCaption();
    Modified = false;
    return true;
}

void TMainForm::FitListColumns(const std::array<int, CellCount>& widestRows)
{
    QHeaderView* header = List->header();
    for (int column = 0; column < ItemModel::ColumnCount; ++column) {
        int width = header->sectionSizeHint(column);
        // The check-box column looks alike on every row.
        const int row = column == ItemModel::ColCheck ? 0 : widestRows[static_cast<std::size_t>(ItemModel::cellOfColumn(column))];
        if (row >= 0 && row < Items->size())
            width = std::max(width, List->sizeHintForIndex(Items->index(row, column)).width());
        header->resizeSection(column, width);
    }
}

// ---- Commands ----

bool TMainForm::ConfirmSaveChanges()
{
    if (!Modified)
        return true;
    if (!dialogs().askYesNo(this, QStringLiteral("Would you like to save changes to '") + fileName_ + QStringLiteral("'?"),
                            QStringLiteral("Changes have been made...")))
        return true;
    return SaveXMLFileExecute();
}

bool TMainForm::ChooseSaveFileName(QString& chosen)
{
    QString name;
    if (!dialogs().saveFileName(this, name))
        return false;
    name = adoptDialogChoice(name);
    // A name with any extension, even a bare final dot, is used as typed.
    if (!QFileInfo(name).fileName().contains(QLatin1Char('.')))
        name += QStringLiteral(".xml");
    if (QFileInfo::exists(name) &&
        !dialogs().askYesNo(this, name + QStringLiteral(" already exists.  Overwrite it now?"),
                            QStringLiteral("Overwrite Existing File?")))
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
    if (sender) {
        QString chosen;
        if (!dialogs().openFileName(this, fileName_, chosen))
            return;
        name = adoptDialogChoice(chosen);
    }
    // A missing or unusable file changes nothing, not even the current file name, so that
    // a later Save never writes this list over an unrelated file.
    if (!QFileInfo(name).isFile()) {
        ShowStatus(QStringLiteral("Shopping List file not found."), kStatusMs);
        return;
    }
    ReadListFile(name);
}

bool TMainForm::SaveXMLFileExecute()
{
    // A list that has no file yet is saved under a name the user chooses.
    if (fileName_.isEmpty())
        return SaveXMLFileAsExecute();
    return WriteListFile(fileName_, false);
}

bool TMainForm::SaveXMLFileAsExecute()
{
    QString chosen;
    if (!ChooseSaveFileName(chosen))
        return false;
    const bool written = WriteListFile(chosen, false);
    fileName_ = chosen;
    if (written)
        ShowStatus(QStringLiteral("Done saving new Shopping List file '") + chosen + QStringLiteral("'!"), kStatusMs);
    UpdateCaption();
    return written;
}

void TMainForm::SaveAsDefaultList1Click()
{
    if (!dialogs().askYesNo(this,
                            QStringLiteral("Do you want to save the current list as the default list\n"
                                           "that is displayed every time the program starts?"),
                            QStringLiteral("Save as Default Shopping List?"), platform::MsgIcon::Question))
        return;
    WriteListFile(kDefaultList, false);
    fileName_ = kDefaultList;
    UpdateCaption();
}

void TMainForm::SaveSelectedAsExecute()
{
    const auto& rows = Items->rows();
    if (std::none_of(rows.begin(), rows.end(), [](const ItemRow& r) { return r.Checked; })) {
        dialogs().showMessage(this, QStringLiteral("There are no items selected to save!  Please select one or\n"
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
        ShowStatus(QStringLiteral("Done saving new Shopping List file '") + chosen + QStringLiteral("'!"), kStatusMs);
}

void TMainForm::NewListExecute()
{
    // When the user wanted to save and could not, the list stays.
    if (!ConfirmSaveChanges())
        return;
    Items->clear();
    // The amount spent and the report must not go on showing the old list's money.
    RefreshPending = true;
    ReportStale = true;
}
