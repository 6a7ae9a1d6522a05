#pragma once
// TMainForm: the main window. It shows one ShoppingList (core/document: the rows, their
// history, the names, the file and the flags) and owns what is the window's own: the
// controls, the commands, the report view, the status queue, the current cell and the
// search. Its handlers are a few lines each that ask the document and show the outcome;
// they are defined in gui/, one file per part of the window, pt_main.cpp holding the spine.

#include "core/document/ShoppingList.h"
#include "core/rows/Columns.h"
#include "core/rows/ItemRow.h"
#include "platform/EventFilter.h"
#include "platform/FileAccess.h"
#include "platform/RecentFiles.h"

#include <QDateTime>
#include <QHash>
#include <QKeySequence>
#include <QMainWindow>
#include <QRect>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QAction;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QFileSystemWatcher;
class QLabel;
class QLineEdit;
class QMenu;
class QPrinter;
class QPushButton;
class QTabWidget;
class QTimer;
class QTreeView;
class QWidget;
class QFrame;
class ItemModel;
class ItemGridDelegate;
class ItemSearchIndex;
class TItemForm;
class TAboutForm;
struct ReportWords;
struct RowAmount;
class ReportView;
class QUndoStack;
class QUndoCommand;

namespace rowmerge {
struct MergeResult;
enum class Resolution;
} // namespace rowmerge

namespace platform {
class Dialogs;
class IdleEvent;
} // namespace platform

// The application title: the caption of plain messages.
inline constexpr const char* kApplicationTitle = QT_TRANSLATE_NOOP("TMainForm", "Velmor's Shopping List Manager");

// The default list has not been opened yet.
extern bool FirstActivation;

class TMainForm final : public QMainWindow {
    Q_OBJECT
    Q_DISABLE_COPY(TMainForm)
    // The list the window shows (a child of the window, made before everything else): the
    // fields below that are references are the document's state under the names the
    // window has always given it.
    ShoppingList& document_;

public:
    // `dialogs` answers every question and file dialog; it must outlive the window.
    explicit TMainForm(platform::Dialogs& dialogs, QWidget* parent = nullptr);
    ~TMainForm() override;

    // ---- State (initial values as the program starts) ----
    QString SearchText;
    bool& Modified;
    bool& ReportStale;
    bool& ShopOrderAscending;
    bool& ShopOrderSorted;
    bool& RefreshPending;
    // The column of the item list's current cell (columnIndex, the check mark's included): the one F2
    // edits. It follows the current cell however that moves, and is kept while no row is
    // current, for the next row that becomes current; the first is the Qty cell.
    int EditColumn = columnIndex(Column::Qty);
    NameList& StoreList;
    NameList& AisleList;
    QStringList StatusQueue;

    // ---- Controls ----
    QWidget* pnlData = nullptr;
    QTabWidget* PageControl = nullptr;
    QWidget* tsList = nullptr;
    QWidget* tsReport = nullptr;
    QTreeView* List = nullptr;
    ItemModel* Items = nullptr; // the document's rows
    QFrame* pnlSearch = nullptr;
    QLabel* lblSearch = nullptr;      // "Search:"
    QLabel* lblSearchClose = nullptr; // "X"
    QLineEdit* edtSearch = nullptr;
    ReportView* rpt = nullptr;
    QFrame* pnlAmtSpent = nullptr;
    QLabel* lblAmtSpent = nullptr;
    QLineEdit* edtAmtSpent = nullptr;
    QPushButton* btnStoreSort = nullptr;
    QLabel* StatusBar1 = nullptr; // the status line
    QTimer* StatusTimer = nullptr;
    QMenu* puList = nullptr;
    QMenu* puReportView = nullptr;

    // ---- Actions: declared, made and placed in the command table (gui/Commands.cpp) ----
    QAction* NewList = nullptr;
    QAction* OpenShoppingList1 = nullptr;
    QMenu* OpenRecent1 = nullptr;       // the recent lists, then ClearRecent1
    QAction* ClearRecent1 = nullptr;
    QAction* SaveShoppingList1 = nullptr;
    QAction* SaveShoppingListAs1 = nullptr;
    QAction* SaveAsDefaultList1 = nullptr;
    QAction* SaveSelectedAs = nullptr;
    QAction* CreateShoppingList = nullptr;
    QAction* PrintShoppingList = nullptr;
    QAction* PrintPreview = nullptr;
    QAction* Shutdown = nullptr;
    QAction* AddRow = nullptr;                 // main menu "Add a &New Item"
    QAction* AddaNewItem2 = nullptr;           // pop-up "&Add a New Item", follows AddRow
    QAction* DeletetheSelectedItem1 = nullptr; // main menu entry, not bound to DeleteRow
    QAction* DeleteRow = nullptr;              // pop-up entry
    QAction* DuplicateRow = nullptr;           // pop-up entry and Ctrl+Alt+C
    QAction* DuplicatetheCurrentItem1 = nullptr; // main menu entry, Ctrl+Alt+U
    QAction* SelectAll = nullptr;
    QAction* ClearSelection = nullptr;
    QAction* StoreAisleSort = nullptr;
    // Items > Sort by: an entry for each column the column table gives one (core/rows/Columns.h).
    QMenu* SortBy1 = nullptr;
    std::array<QAction*, kSortEntryCount> SortBy{};
    QAction* AboutShoppingList1 = nullptr;
    // Items > Undo and Redo, named after the step they take back or do again.
    QAction* Undo1 = nullptr;
    QAction* Redo1 = nullptr;
    // Items > Copy and Paste (and the list's pop-up menu): the selected rows as lines of
    // tab-separated cells, and such lines as new rows. Their keys work on the item list,
    // so that every text box keeps its own Ctrl+C and Ctrl+V.
    QAction* CopyRows = nullptr;
    QAction* PasteRows = nullptr;
    // The list's history of changes to its rows (the document's): one step per action,
    // started afresh whenever a list is opened or created, clean where the list was last saved.
    QUndoStack* History = nullptr;

    // The other two windows, created after this one (set by the program entry).
    TItemForm* ItemForm = nullptr;
    TAboutForm* AboutForm = nullptr;

    platform::Dialogs& dialogs() const { return dialogs_; }
    // The list the window shows.
    ShoppingList& document() const { return document_; }

    // Makes one of the window's commands (disabled until the command table's builder enables
    // it). Every command is made here: its first step, before any handler, is CommitCellEdit.
    QAction* MakeAction(const char* objectName, const QString& caption, const QKeySequence& shortcut = {});
    // Takes the text of a cell editor still open in the list as Enter would, and lets the
    // amount spent and the report catch up with it, so that the command that follows sees
    // the list as the user sees it. Does nothing when no editor is open.
    void CommitCellEdit();

    // ---- Spine (gui/pt_main.cpp) ----
    void ShowStatus(const QString& text, int displayMs);
    void StatusTimerTimer();
    void UpdateCaption();
    QString StatusText() const;
    void SetStatusText(const QString& text); // direct write, outside the queue
    // A long operation's progress (the writer's counter), written directly; EndWorkStatus
    // puts back what the status queue showed, so that no counter is left on the line.
    void ShowWorkStatus(const QString& text);
    void EndWorkStatus();
    // Ends the work status of work that has an outcome to tell (opening a list): the
    // outcome is shown at once (none when empty). The message the work status covered has
    // had its turn: without an outcome the line moves on to the next message waiting, or is
    // left empty; it never goes back to a text from before the work.
    void EndWorkStatusWith(const QString& outcome, int displayMs);
    // A message that answers what the user has just done: shown at once, ahead of the
    // queue, whose messages follow it in their turn.
    void ShowStatusAtOnce(const QString& text, int displayMs);
    // The same for long work that tells how far it has got ("Sorting... 40%"; no figure
    // for a negative permille).
    void ShowProgress(const QString& what, int permille);
    void FormCreate();
    void FormActivate();
    bool FormCloseQuery();
    void FormDestroy();
    void ShutdownExecute();
    void AboutShoppingList1Click();
    // A list named on the command line, opened at the first activation instead of the
    // default list (which then does not become the current file name). Called before the
    // window is shown.
    void SetStartFile(const QString& path);
    // The current file name of the list.
    QString FileName() const { return document_.fileName(); }
    void SetFileName(const QString& name) { document_.setFileName(name); }
    // The idle handler runs for real in the event loop; tests may call it directly.
    platform::IdleEvent* Idle() const { return idle_; }

    // ---- Money and amounts (gui/Amounts.cpp) ----
    // The price and amount that a quantity and a price text give. A price that is refused
    // counts as 0.00 and is told here, before the caller changes the row, so that the list
    // shows nothing of it while the message is open.
    RowAmount CheckedAmount(std::string_view qtyText, std::string_view priceText);
    // Sets a row's price and amount as CheckedAmount gives them. The texts may be the row's
    // own cells.
    void RecalcAmount(int row, std::string_view qtyText, std::string_view priceText);
    void UpdateAmountSpent();

    // ---- List files and file commands (gui/FileCommands.cpp) ----
    bool WriteListFile(const QString& fileName, bool checkedOnly);
    bool ReadListFile(const QString& fileName);
    // Offers to save unsaved changes; false when the user wanted to save and the save did
    // not happen (so the caller must not throw the list away).
    bool ConfirmSaveChanges();
    bool ChooseSaveFileName(QString& chosen);
    void OpenXMLFileExecute(QObject* sender);
    bool SaveXMLFileExecute();
    bool SaveXMLFileAsExecute();
    void SaveAsDefaultList1Click();
    void SaveSelectedAsExecute();
    void NewListExecute();
    // Opens a list named from outside the open dialog (the command line, a drop, the
    // recent lists) as Open opens a chosen file: the save-changes question first, then the
    // same reading, texts and messages. A file that cannot be read is named in a message;
    // the working directory moves to the list's folder once the list has opened.
    bool OpenNamedFile(const QString& path);

    // ---- Recent lists (gui/RecentLists.cpp) ----
    // Fills the Open Recent submenu from the settings, newest first.
    void UpdateRecentMenu();
    // Opens a recent list; one that no longer exists is reported and forgotten.
    void OpenRecentFile(const QString& path);
    void ClearRecentListsExecute();

    // ---- Item list view (gui/ListView.cpp) ----
    bool CellRect(int row, int column, QRect& rect) const;
    int ColumnAt(int row, int x, int y) const;
    int ColumnCompare(const ItemRow& a, const ItemRow& b, int column, bool ascending) const;
    int ShopOrderCompare(const ItemRow& a, const ItemRow& b, bool ascending) const;
    void ListColumnClick(int column);
    void SortByShopOrder(bool ascending);
    // Sorts the rows by a column (columnIndex; the check mark's puts checked rows first) or in
    // shopping order (kShopOrder).
    void SortRows(int key, bool ascending);
    int SelectedRow() const;
    // The row holding `item` (check mark and texts) nearest to row `near`; -1 for none.
    int NearestRowHolding(const ItemRow& item, int near) const;
    void SelectRow(int row);
    // The selected rows in list order (one, unless a paste selected the rows it added).
    std::vector<int> SelectedRows() const;
    // Selects `count` rows from `first` on, the first of them current.
    void SelectRows(int first, int count);

    // ---- Copy and paste of rows (gui/RowClipboard.cpp) ----
    void CopyRowsExecute();
    void PasteRowsExecute();

    // ---- Item commands (gui/ItemCommands.cpp) ----
    void AddRowExecute();
    void DuplicateRowExecute();
    void ListDblClick();
    void DeleteRowExecute();
    void SelectAllExecute();
    void ClearSelectionExecute();
    // Check All (true) or Uncheck All, one step of the history.
    void SetAllChecked(bool checked);

    // ---- Undo and redo (gui/UndoRedo.cpp; the history is the document's) ----
    void UndoExecute();
    void RedoExecute();

    // ---- Quick search (gui/QuickSearch.cpp) ----
    void edtSearchChange(const QString& text);
    void Label3Click();

    // ---- Report, report page and printing (gui/ReportPage.cpp) ----
    void BuildReport();
    // The report's headings and store lines in the user's language.
    static ReportWords ReportWordsInLanguage();
    void RunReportExecute();
    void btnStoreSortClick();
    void PageControlChange(int index);
    void StoreAisleSortExecute();
    void ApplicationEvents1Idle();
    void PrintShoppingListExecute();
    void PrintPreviewExecute();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // A list file dropped on the window is opened as Open opens it.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void CreateControls();
    void LoadNameFiles();
    // Each subsystem connects the events of its own controls and of the item model.
    void InitListView();
    void InitQuickSearch();
    void InitReportPage();
    // Makes every command of the command table (gui/Commands.cpp), enables each as its rule
    // says, and places it in its menus, pop-ups and other places.
    void CreateCommands();
    // The commands of the item page alone: whether one is not yet greyed or enabled as the
    // page shown asks, and the idle handler's update of them.
    bool PageCommandsBehind() const;
    void FollowPageInCommands();
    std::vector<QAction*> itemPageCommands_;
    bool IdleWanted() const;
    // Places the amount spent and the shopping-order button on the tab row, beside the
    // tabs in either layout direction, and keeps the window wide enough for the row.
    void PlaceTabRowControls();
    // The width the amount box needs to show `text` whole.
    int AmountBoxWidthFor(const QString& text) const;

    platform::Dialogs& dialogs_;
    platform::IdleEvent* idle_ = nullptr;
    // The window's filters on its own controls (every subsystem installs its own here).
    platform::EventFilters filters_;
    bool destroyed_ = false;
    // The text the status queue last put on the line, and the progress text written over
    // it, if any.
    QString statusShown_;
    QString workStatus_;
    // Why the name files were not read at start-up: told once the default list is open, so
    // that the opening texts do not cover them.
    QStringList nameFileMessages_;
    QString startFile_;
    // A dropped list waits here until the drop has ended and no long work is running.
    QString droppedFile_;
    void OpenDroppedFile();
    // Takes a drag or drop of one list file (true), or leaves the event alone (false).
    bool TakeListDrop(QEvent* event);
    // Says on the status line what a drag or drop the window refused would have to be.
    void TellWhatDropsOpen(const QDropEvent* event);

    // ---- State of the subsystems: each adds its own members in its section ----
    // gui/FileCommands.cpp
    // Fits every column of List to the wider of its header and the widest text of each
    // cell column (rows given per cell, -1 for none), measuring no other rows.
    void FitListColumns(const std::array<int, kCellCount>& widestRows);
    // Tells the user that the list could not be saved to `fileName` and why, and whether
    // the file itself was changed by the attempt.
    void ReportSaveFailure(const QString& fileName, const QString& reason, bool fileTouched);
    // Reads the file at `path`, calling it `shown` in every text.
    bool ReadListFileAt(const QString& shown, const QString& path);
    // Writes the file at `path`, calling it `shown` in every text; `savedStatus` replaces
    // "Saved list to ..." on the status line when given.
    bool WriteListFileAt(const QString& shown, const QString& path, bool checkedOnly,
                         const QString& savedStatus = {});
    // Whether the list may be written over `path` (called `shown`): asks first when that file changed on
    // disk since the list was read from it or written to it, could not be read completely,
    // or held prices that could not be read. False when the user says No.
    bool MayOverwriteListFile(const QString& shown, const QString& path);
    // gui/MergeOnSave.cpp
    // Saves the whole list over `path` (called `shown`), the list's own file or the default
    // list: merged with the file when someone else changed it meanwhile, else after the
    // questions MayOverwriteListFile asks. True when written, false when the write failed,
    // none when the user declined (or cancelled the merge) and nothing was written.
    std::optional<bool> SaveOverListFile(const QString& shown, const QString& path);
    // The merge of SaveOverListFile. NoMerge when the file on disk does not read as a whole
    // list: the questions decide then.
    enum class MergedSave { NoMerge, Cancelled, Written, Failed };
    MergedSave SaveMerging(const QString& shown, const QString& path);
    // Puts the conflicts of a merge into the list `shown` to the user: an answer for each,
    // or none when the user cancelled.
    std::optional<std::vector<rowmerge::Resolution>> AskMergeConflicts(const QString& shown,
                                                                       const rowmerge::MergeResult& merged);
    // Makes merged rows the window's in one step, the selected item kept selected; false
    // (and no step) when they hold the same items as the window.
    bool PutMergedRows(std::vector<ItemRow> rows, StepName step);
    // Confirms a file chosen in a dialog: its folder becomes the working directory.
    QString AdoptDialogChoice(const QString& chosen);
    // OpenNamedFile after its save-changes question.
    bool ReadNamedFile(const QString& path);
    // Puts the list's own file, just read or written, first among the recent lists.
    void NoteRecentFile(const QString& path);
    // A change to the recent lists that was not made, on the status line.
    void ReportRecentChange(const platform::RecentFiles::Outcome& outcome);

    // gui/ConflictCopies.cpp
    // Offers each conflict copy that a sync tool left beside the list's own file, newest
    // first, to be merged into the list; the copies declined or already merged in this
    // session are not offered again while they are unchanged.
    // Offers the conflict copies beside the list; unless the list has just been opened, only
    // when its folder changed since the last look.
    void OfferConflictCopies(bool justOpened = false);
    // Merges one copy into the window's rows after the user said Yes.
    void MergeConflictCopy(const QString& path, const platform::FileStamp& stamp);
    // The list was saved whole to `path`: the copies merged into it go to the trash.
    void TrashMergedCopies(const QString& path);
    struct MergedCopy {
        QString path;
        platform::FileStamp stamp;
        QString listPath;
        // The step that merged it, by its serial (the copy's items are in the list while the
        // history has it done); 0 when the copy brought nothing the list lacked.
        std::uint64_t step = 0;
    };
    std::vector<MergedCopy> mergedCopies_;
    QHash<QString, platform::FileStamp> declinedCopies_;
    bool offeringCopies_ = false;
    // The folder as it was at the last look for copies, and whose list it was.
    QString scannedFor_;
    platform::FileStamp scannedFolder_;

    // gui/Recovery.cpp
    // Starts keeping unsaved changes in the list's recovery file.
    void InitRecovery();
    // A change to the rows: the recovery file is written once the interval has passed.
    void ScheduleRecovery();
    // Writes the list's recovery file now (or removes it when nothing is unsaved).
    void WriteRecoveryFile();
    // Removes the recovery file this window wrote or took over, if any.
    void DropRecoveryFile();
    // Asks whether to bring back the changes a recovery file keeps for the list at `path`
    // (absolute; the list has just opened, or is gone), or tells why one is left alone.
    void OfferRecovery(const QString& path);
    // How long changes wait before they are written: longer for a huge list.
    int RecoveryIntervalMs() const;
    QTimer* recoveryTimer_ = nullptr;
    // The recovery file that is this window's to replace and remove.
    QString ownRecovery_;
    // When the last change was made, as the recovery file tells it.
    QDateTime changesAt_;
    // A list with no file yet keeps its changes under this name.
    QString newListKey_;
    // The last reason a write failed, told once until a write succeeds.
    QString recoveryProblem_;
    bool recoveryOffered_ = false;

    // gui/ListView.cpp, ItemCommands.cpp, QuickSearch.cpp
public:
    // The list view's events, as the view delivers them (gui/ListView.cpp).
    // A press of any button at (x, y) in the view's client area, after the view's own handling.
    void ListMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    // Whether the row may be edited in place now (the column is EditColumn).
    bool ListEditing(int row) const;
    // An in-place edit of `column` of `row` was accepted with `text`.
    void ListEdited(int row, int column, const QString& text);
    void ListKeyUp(int key);
    // A character typed on the list (13 Enter, 10 Ctrl+Enter, 32 space, ...); true when used.
    bool ListKeyPress(int ch);
    // A character typed into the search box (gui/QuickSearch.cpp); true when used.
    bool edtSearchKeyPress(int ch);

private:
    // The item list's view, whose keys move a current cell within the selected row.
    QTreeView* CreateItemList(QWidget* parent);
    void InstallListEvents();
    // Opens the list's pop-up menu at the current cell, as a right click there would.
    void PopUpListMenu();
    // Opens the view's editor over cell EditColumn of `row` when ListEditing allows it.
    void BeginCellEdit(int row);
    bool CellEditInProgress() const;
    void OpenQuickSearch(QChar ch);
    // Hides the panel and empties its box; the status line's search echo goes too.
    void CloseQuickSearch();
    void PlaceSearchPanel();

    ItemGridDelegate* itemDelegate_ = nullptr;
    ItemSearchIndex* searchIndex_ = nullptr;
    // The slow second click on the selected row starts an edit once the double-click
    // interval has passed without a second click.
    QTimer* slowClickTimer_ = nullptr;
    int slowClickRow_ = -1;
    bool slowClickArmed_ = false;
    bool listRedispatching_ = false;
    // The text that the quick search last wrote on the status line.
    QString searchEcho_;

    // Undoes (back) or redoes one step, then selects what the step leaves selected.
    void MoveInHistory(bool back);

    // gui/ListReload.cpp
    // Watches the list's own file (and its folder, which sees a file replaced by rename) and
    // reads the list again when the file changed on disk while the window holds no change.
    void InitListReload();
    // Puts the watch on the file the rows came from, and its folder, and on nothing else.
    void WatchListFile();
    // Something changed in the watched folder or file: looked at once it has settled.
    void NoteListFileEvent();
    // Whether reloading must wait: a cell editor, a dialog, a pop-up menu or long work is open.
    bool ListReloadHeld() const;
    // Whether the idle handler has a reload check waiting for it.
    bool ListCheckWanted() const;
    // Reads the list again when its file changed on disk and the window holds no change;
    // told on the status line, or why the file was not taken. Called by the idle handler
    // (`fromIdle`), at activation and when a change has settled.
    void CheckListOnDisk(bool fromIdle);
    // Why a file read as a list is not taken (damaged, not a list, unreadable, ...), as the
    // status line words it; empty when it is taken or is not there.
    QString WhyNotTaken(const ShoppingList::Loaded& loaded, const QString& path) const;
    // The reload itself: the new rows in the order, selection, scroll and column the user had.
    void ReloadList(const QString& path, const platform::FileStamp& now);
    QFileSystemWatcher* listWatcher_ = nullptr;
    QTimer* listSettle_ = nullptr;
    bool listCheckPending_ = false;
    // The state of the file last told about without being taken, so that it is told once.
    QString toldPath_;
    platform::FileStamp toldStamp_;

    // gui/Report*.cpp, Amounts.cpp
    // Puts the report of `rows` into rpt: the text, the styled headings and totals, the
    // caret at the start.
    void ShowReport(const std::vector<ItemRow>& rows);
    // The view takes the report built while it was hidden (see BuildReport).
    void ShowPendingReport();
    void DropPendingReport();
    // Whether rpt holds no lines, or will hold none once it takes the waiting report.
    bool ReportViewEmpty() const;
    // Opens the report's pop-up menu at the text cursor, as a right click there would.
    void PopUpReportMenu();
    // A report built while the report page was hidden waits here, as the checked rows it
    // is made of, until the page is shown or the report printed.
    std::vector<ItemRow> pendingRows_;
    bool reportPending_ = false;
    // The printer and the choices last made for it, offered again at the next print and
    // shown by the preview.
    std::shared_ptr<QPrinter> printer_;
    // The printer, titled with the caption, for printing what the view holds now.
    QPrinter& PrepareReportPrinter();
    // Asks in the print dialog (owned by `owner`) and prints; false when the user cancelled.
    bool PrintReportFrom(QWidget* owner);

};
