#pragma once
// The list as a document: its rows (the item model, the one store of rows), the history of
// changes to them, the store and aisle names it has learnt, the file it belongs to and what
// that file was when the list last read or wrote it, and the flags that tell the window what
// must catch up. Reading and writing return their outcomes as values; the main window turns
// them into the messages and questions the user sees. Nothing here touches a widget, so the
// document is tested without a window (tests/document).

#include "core/document/ListHistory.h"
#include "core/listformat/ListFile.h"
#include "core/listformat/NameList.h"
#include "core/money/Money.h"
#include "core/rows/ItemModel.h"
#include "platform/FileAccess.h"

#include <QDir>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUndoStack>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QIODevice;

// Column-header sort state, kept for the whole run.
extern int SortColumn;
extern bool SortAscending;
// Direction of the shopping-order sort before every report refresh.
extern bool ReportSortAscending;

class ShoppingList final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(ShoppingList)
public:
    // The list's own files, relative to the working directory, with the system's separators.
    static const QString kDefaultList; // "./Pantrio.xml", ".\Pantrio.xml" on Windows
    static const QString kStoresFile;  // "./Stores.txt"
    static const QString kAislesFile;  // "./Aisles.txt"
    // The largest list file that is opened. Reading holds the file's bytes and their decoded
    // text, then the parsed document and the rows; a bigger file would exhaust the memory of
    // an ordinary machine before the list could be shown, so it is refused before reading.
    static constexpr std::int64_t kMaxListFileBytes = std::int64_t{1} << 30; // 1 GiB
    // The longest list whose base is kept (see base()): a million rows would cost another
    // 150 MB, so a longer one is saved over a changed file only after the question.
    static constexpr std::size_t kMaxBaseRows = 100000;

    explicit ShoppingList(QObject* parent = nullptr);
    ~ShoppingList() override;

    ItemModel& items() { return *items_; }
    const ItemModel& items() const { return *items_; }
    NameList& stores() { return stores_; }
    NameList& aisles() { return aisles_; }

    // ---- What the window must catch up with ----
    bool modified = false;       // the list differs from what its file holds
    bool reportStale = true;     // the report no longer matches the rows
    bool refreshPending = false; // the amount spent and the report catch up at the next idle moment
    bool shopOrderAscending = true;
    bool shopOrderSorted = false;

    // ---- History ----
    QUndoStack& history() { return *history_; }
    // Keeps a step of an action that has just changed the rows (the history owns it).
    void record(ListStep* step);
    // A new list (opened or created): no step goes back past it, and it is clean.
    void clearHistory();
    // The list was saved whole: undoing or redoing back to this point leaves it unmodified.
    void markSaved();
    // Whether a step that changes the list lies between the saved point and now.
    bool changedSinceSaved() const;
    // Undoes (back) or redoes one step and raises the flags its action raised. Null when
    // there was none; else the step, for the selection it leaves.
    const ListStep* moveInHistory(bool back);
    // A sort records one step however many times it reorders the rows (View Shopping Order
    // on the report page sorts twice): the orders are composed between the outermost
    // beginSortStep and its endSortStep.
    void beginSortStep();
    void endSortStep(const QString& text, const StepFlags& flags);
    SortDirections sortDirections() const;
    void applySortDirections(const SortDirections& directions);

    // ---- Changes of the rows: each one step of the history, raising the flags ----
    // Adds a row at the end (Add, Duplicate); its store and aisle are learnt. Its index.
    int appendRow(const ItemRow& row, StepName step);
    // Puts rows in at `at` (Paste), in one step.
    void insertRows(int at, std::vector<ItemRow> rows);
    // Replaces row `r` (the item dialog's Edit, a cell edit: `step` and its column). A row
    // that comes out as it was is no change; false then.
    bool changeRow(int r, const ItemRow& before, StepName step, int column = 0);
    void removeRow(int r);
    // Every row replaced by `rows` (recovered changes, a merge), in one step named `step`;
    // their stores and aisles are learnt.
    void replaceRows(std::vector<ItemRow> rows, StepName step);
    // Check All (true) or Uncheck All; only the rows whose mark changes are a change.
    void setAllChecked(bool checked);
    // The row's store and aisle become names offered from then on.
    void learnNames(const ItemRow& row);

    // ---- Amounts ----
    // Sets a row's price and amount; the amount spent catches up at the next idle moment.
    void setAmount(int row, RowAmount amount);
    // Whether a checked row has no usable quantity (none, 0 or less), which the amount spent
    // asks about first. `pump` is called between rows.
    bool checkedRowWithoutQuantity(const std::function<void()>& pump = {}) const;
    // The sum of the checked rows' amounts; with `changeToOne`, every checked row without a
    // usable quantity gets 1 first, and its amount with it. `anyWithoutQuantity`, when given,
    // tells whether a checked row had none (so one pass both sums and tells whether to ask).
    double amountSpent(MoneySeparators seps, bool changeToOne, const std::function<void()>& pump = {},
                       bool* anyWithoutQuantity = nullptr);

    // ---- The file ----
    // The current file name, as every text shows it.
    QString fileName() const { return fileName_; }
    void setFileName(const QString& name) { fileName_ = QDir::toNativeSeparators(name); }
    // The list's own file as an absolute path, fixed when the file became the list's, so
    // that Save writes there however the working directory moves afterwards.
    QString listPath();
    // Makes `name` the list's file: the name shown, and the file it names now.
    void bind(const QString& name);

    // Why a file was not taken as a list, as the overwrite question later words it.
    enum class Refusal { TooLarge, Unreadable, NotList, NoMemory };

    // A file read and made ready to become the list; the list itself is not changed yet.
    struct Loaded {
        enum class Status { Ok, Missing, TooLarge, NotRegular, RefusedLink, Failed, NotList, NoMemory };
        Status status = Status::Failed;
        // The system's reason (Failed), the link (RefusedLink).
        QString reason;
        std::int64_t size = 0; // TooLarge: the file's size
        std::vector<ItemRow> rows;
        // Prices rejected while computing the amounts, each distinct text once, in file order.
        QStringList rejectedPrices;
        // Prices that read as no number (shown as 0.00), and the first of them.
        int unreadPrices = 0;
        QString firstUnreadPrice;
        bool damaged = false;
        // For each cell, the row with the widest text (-1 for none), to fit the columns.
        std::array<int, kCellCount> widestRows{};
        platform::FileStamp stamp;
        bool ok() const { return status == Status::Ok; }
    };
    // Reads the list file at `path`, with its amounts and names computed; the names are
    // learnt at once. A file that is not taken is remembered as refused (see
    // overwriteQuestion). `pump` is called now and then, so that the window can paint.
    Loaded load(const QString& path, MoneySeparators seps, const std::function<void()>& pump = {});
    // Makes a loaded file the list: its rows, a fresh history, the file `shown` at `path`.
    void adopt(Loaded&& loaded, const QString& shown, const QString& path);
    // Makes a loaded file of the list's own the list again, as it now is on disk: its rows, a
    // fresh history; the file name and binding stay.
    void reload(Loaded&& loaded);
    // The file the list is bound to, while its rows are what that file held when the list
    // last read it or wrote it whole; empty for a new list and for one not yet saved there.
    QString watchedPath() const;
    // Whether `now` (the stamp of watchedPath()) is not what the list last read or wrote there.
    bool changedOnDisk(const platform::FileStamp& now) const { return now != stamp_; }
    // Remembers that the file at `path` was not read, and why.
    void noteRefused(const QString& path, Refusal why, const QString& detail = {});

    // ---- Merging at save ----
    // The rows as they were when the list was last read or saved whole, which a merge with
    // the file on disk starts from; null when none is kept (a new list, one too long, or no
    // memory left for the copy).
    const std::vector<ItemRow>* base() const { return base_ ? &*base_ : nullptr; }
    // Whether a save over `path` merges with the file instead of asking: the list's own file
    // changed on disk since it was read or written, the list holds unsaved changes and its
    // base is kept.
    bool mergesOnSave(const QString& path) const;
    // Reads the file at `path` for a merge, as load() does, but remembers nothing about it:
    // a file that does not read as a list leaves the questions as they were.
    Loaded loadForMerge(const QString& path, MoneySeparators seps, const std::function<void()>& pump = {});

    // What a save over `path` must ask first, when anything.
    struct OverwriteQuestion {
        enum class Kind { None, Unread, Changed, Damaged, UnreadPrices };
        Kind kind = Kind::None;
        Refusal refusal = Refusal::Unreadable; // Unread: why the file was not read
        QString detail;                        // Unread: the size or the system's reason
    };
    OverwriteQuestion overwriteQuestion(const QString& path) const;

    struct Written {
        // Empty when the list was written; else why not.
        QString reason;
        enum class Refused { No, Link, NotRegular, NoMemory } refused = Refused::No;
        // The file itself was being written (in place) when the write failed.
        bool touched = false;
        // The name files that were not written, each with why.
        QStringList nameFileProblems;
        bool ok() const { return reason.isEmpty() && refused == Refused::No; }
    };
    using WriteProgress = listfile::WriteProgress;
    // Writes the list (or only its checked rows) to `path`, atomically, then the name files
    // beside the working directory's list. A whole list written is the file's list from then
    // on: unmodified, saved in the history, with the file's stamp.
    Written write(const QString& path, bool checkedOnly, const WriteProgress& progress = {});

    // Forgets the rows: a new, empty list with a fresh history.
    void clear();

    // Tests see a write's bytes through a device of their own: `wrap` is handed the file's
    // device and returns the one the list is written to (it must forward to the first).
    using DeviceWrapper = std::function<std::unique_ptr<QIODevice>(QIODevice& file)>;
    static void setDeviceWrapperForTesting(DeviceWrapper wrap);

signals:
    // watchedPath() or its stamp may have changed: a list was opened, reloaded, saved whole
    // or made new.
    void watchedFileChanged();

private:
    ItemModel* items_ = nullptr;
    QUndoStack* history_ = nullptr;
    NameList stores_;
    NameList aisles_;

    int sortStepDepth_ = 0;
    bool sortStepMoved_ = false;
    std::vector<int> sortStepOrder_;
    SortDirections sortStepBefore_;

    QString fileName_;
    QString boundName_;
    QString boundPath_;
    // What the file at stampPath_ was when the list last read or wrote it, whether that
    // read met the end of the text before the list was complete, and how many of its prices
    // read as no number.
    QString stampPath_;
    platform::FileStamp stamp_;
    bool damaged_ = false;
    int unreadPrices_ = 0;
    // The rows are what the file at stampPath_ held (false for a new list).
    bool rowsFromFile_ = false;
    std::optional<std::vector<ItemRow>> base_;
    void keepBase();
    // Files the list refused to read, by path: what each was then, and why.
    struct RefusedFile {
        platform::FileStamp stamp;
        Refusal why;
        QString detail;
    };
    QHash<QString, RefusedFile> refused_;
};
