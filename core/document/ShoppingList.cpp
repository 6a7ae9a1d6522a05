// Nothing is ever lost: a save goes to a temporary file that replaces the old one only when
// complete, a failed save leaves the list modified, a file is read and checked completely
// before it replaces the rows, and a file the list refused to read is remembered, so that
// the window asks before it is overwritten.

#include "core/document/ShoppingList.h"

#include "core/listformat/NameFile.h"
#include "core/listformat/TextEncoding.h"
#include "platform/FileWriter.h"
#include "platform/Text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <new>
#include <unordered_set>
#include <utility>

int SortColumn = -1;
bool SortAscending = false;
bool ReportSortAscending = false;

// Named as the system writes names: ".\Pantrio.xml" on Windows.
const QString ShoppingList::kDefaultList = QDir::toNativeSeparators(QStringLiteral("./Pantrio.xml"));
const QString ShoppingList::kStoresFile = QDir::toNativeSeparators(QStringLiteral("./Stores.txt"));
const QString ShoppingList::kAislesFile = QDir::toNativeSeparators(QStringLiteral("./Aisles.txt"));

namespace {
// The steps kept. A sort keeps four bytes a row: for a huge list fewer steps are kept, as
// many sorts as fit in the budget, but never fewer than kFewestSteps.
constexpr int kHistoryLimit = 100;
constexpr int kFewestSteps = 10;
constexpr std::size_t kHistoryBudget = std::size_t{64} << 20;

int historyLimitFor(int rows)
{
    const std::size_t sortBytes = std::max<std::size_t>(1, static_cast<std::size_t>(rows) * sizeof(int));
    return static_cast<int>(std::clamp<std::size_t>(kHistoryBudget / sortBytes, kFewestSteps, kHistoryLimit));
}

// Number of characters (code points) of UTF-8 text.
int utf8Length(std::string_view s)
{
    int n = 0;
    for (char c : s)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

ShoppingList::DeviceWrapper& deviceWrapper()
{
    static ShoppingList::DeviceWrapper wrap;
    return wrap;
}
} // namespace

ShoppingList::ShoppingList(QObject* parent)
    : QObject(parent), items_(new ItemModel(this)), history_(new QUndoStack(this))
{
    history_->setUndoLimit(kHistoryLimit);
    // A check box clicked in the view, or Space on the list.
    connect(items_, &ItemModel::checkMarkEdited, this, [this](int row, bool checked) {
        ItemRow before = items_->row(row);
        before.setChecked(!checked);
        record(new RowChangeStep(*items_, stepText(checked ? StepName::CheckItem : StepName::UncheckItem),
                                 StepFlags{}, row, std::move(before), items_->row(row)));
    });
    // The orders a sort makes, composed into the step it records.
    connect(items_, &ItemModel::rowsReordered, this, [this](const std::vector<int>& order) {
        if (sortStepDepth_ == 0)
            return;
        sortStepOrder_ = sortStepMoved_ ? composeOrders(sortStepOrder_, order) : order;
        sortStepMoved_ = true;
    });
}

ShoppingList::~ShoppingList() = default;

// ---- History ----

void ShoppingList::record(ListStep* step) { history_->push(step); }

void ShoppingList::clearHistory()
{
    history_->clear();
    history_->setUndoLimit(historyLimitFor(items_->size()));
}

void ShoppingList::markSaved() { history_->setClean(); }

bool ShoppingList::changedSinceSaved() const
{
    const int clean = history_->cleanIndex();
    // The saved point fell out of the history (a new step after undoing past it).
    if (clean < 0)
        return true;
    const int now = history_->index();
    for (int i = std::min(clean, now); i < std::max(clean, now); ++i) {
        if (static_cast<const ListStep*>(history_->command(i))->flags().modifies)
            return true;
    }
    return false;
}

const ListStep* ShoppingList::moveInHistory(bool back)
{
    if (back ? !history_->canUndo() : !history_->canRedo())
        return nullptr;
    const auto* step = static_cast<const ListStep*>(history_->command(back ? history_->index() - 1 : history_->index()));
    if (back)
        history_->undo();
    else
        history_->redo();
    // The flags the action raised; the list counts as modified unless it is back where
    // it was saved, or only steps that change nothing saved lie in between.
    if (step->flags().reportStale)
        reportStale = true;
    if (step->flags().refresh)
        refreshPending = true;
    modified = changedSinceSaved();
    if (const auto* sort = dynamic_cast<const ReorderStep*>(step))
        applySortDirections(sort->directions(back));
    return step;
}

SortDirections ShoppingList::sortDirections() const
{
    return {SortColumn, SortAscending, shopOrderSorted, shopOrderAscending, ReportSortAscending};
}

void ShoppingList::applySortDirections(const SortDirections& d)
{
    SortColumn = d.column;
    SortAscending = d.ascending;
    shopOrderSorted = d.shopOrderSorted;
    shopOrderAscending = d.shopOrderAscending;
    ReportSortAscending = d.reportAscending;
}

void ShoppingList::beginSortStep()
{
    if (sortStepDepth_++ > 0)
        return;
    sortStepMoved_ = false;
    sortStepOrder_.clear();
    sortStepBefore_ = sortDirections();
}

void ShoppingList::endSortStep(const QString& text, const StepFlags& flags)
{
    if (--sortStepDepth_ > 0)
        return;
    std::vector<int> order = std::move(sortStepOrder_);
    sortStepOrder_ = {};
    // A sort that moved nothing leaves no step to take back.
    if (!sortStepMoved_ || isIdentityOrder(order))
        return;
    record(new ReorderStep(*items_, text, flags, std::move(order), sortStepBefore_, sortDirections()));
}

// ---- Changes of the rows ----

namespace {
// What a change of the rows raises: it is offered for saving, and the amount spent and the
// report catch up with it.
void raiseAll(ShoppingList& list)
{
    list.modified = true;
    list.reportStale = true;
    list.refreshPending = true;
}
} // namespace

int ShoppingList::appendRow(const ItemRow& row, StepName step)
{
    const int i = items_->appendRow(row);
    record(new RowPresenceStep(*items_, stepText(step), i, items_->row(i), true));
    learnNames(row);
    raiseAll(*this);
    return i;
}

void ShoppingList::insertRows(int at, std::vector<ItemRow> rows)
{
    items_->insertRowsAt(at, rows);
    record(new RowsInsertedStep(*items_, stepText(StepName::Paste), at, std::move(rows)));
    raiseAll(*this);
}

bool ShoppingList::changeRow(int r, const ItemRow& before, StepName step, int column)
{
    // What the row holds decides, not what was typed: "2.5" over "2.50" changes nothing.
    if (items_->row(r) == before)
        return false;
    record(new RowChangeStep(*items_, stepText(step, column), StepFlags{}, r, before, items_->row(r)));
    raiseAll(*this);
    return true;
}

void ShoppingList::removeRow(int r)
{
    const ItemRow removed = items_->row(r);
    items_->removeRowAt(r);
    record(new RowPresenceStep(*items_, stepText(StepName::DeleteItem), r, removed, false));
    // The deletion is offered for saving, and the totals and the report drop the item.
    raiseAll(*this);
}

void ShoppingList::replaceRows(std::vector<ItemRow> rows, StepName step)
{
    std::vector<ItemRow> before = items_->rows();
    for (const ItemRow& row : rows)
        learnNames(row);
    items_->setRows(rows);
    record(new RowsReplacedStep(*items_, stepText(step), std::move(before), std::move(rows)));
    raiseAll(*this);
}

void ShoppingList::setAllChecked(bool checked)
{
    // Check marks are saved with the list, so a change of any of them is a change. The step
    // keeps the rows whose mark changed, never the rows.
    RowMarks changed = RowMarks::differing(items_->rows(), checked);
    if (!changed.empty()) {
        modified = true;
        reportStale = true;
        items_->setChecked(changed, checked);
        record(new MarksStep(*items_, stepText(checked ? StepName::CheckAll : StepName::UncheckAll),
                             std::move(changed), checked));
    }
    refreshPending = true;
}

void ShoppingList::learnNames(const ItemRow& row)
{
    stores_.add(std::string(row.cell(Cell::Store)));
    aisles_.add(std::string(row.cell(Cell::Aisle)));
}

// ---- Amounts ----

void ShoppingList::setAmount(int row, RowAmount amount)
{
    if (row >= 0 && row < items_->size()) {
        items_->setCell(row, Cell::Price, std::move(amount.price));
        items_->setCell(row, Cell::Amount, std::move(amount.amount));
    }
    refreshPending = true;
}

namespace {
bool withoutQuantity(const ItemRow& row)
{
    int qty = -1;
    return !ReadWholeNumber(row.cell(Cell::Qty), qty) || qty < 1;
}
} // namespace

bool ShoppingList::checkedRowWithoutQuantity(const std::function<void()>& pump) const
{
    for (int i = 0; i < items_->size(); ++i) {
        if (pump)
            pump();
        if (items_->row(i).checked() && withoutQuantity(items_->row(i)))
            return true;
    }
    return false;
}

double ShoppingList::amountSpent(MoneySeparators seps, bool changeToOne, const std::function<void()>& pump,
                                 bool* anyWithoutQuantity)
{
    double sum = 0;
    bool without = false;
    for (int i = 0; i < items_->size(); ++i) {
        if (pump)
            pump();
        if (!items_->row(i).checked())
            continue;
        if (withoutQuantity(items_->row(i))) {
            without = true;
            if (changeToOne) {
                items_->setCell(i, Cell::Qty, "1");
                // The amount follows the new quantity at once, so the sum includes it.
                const std::string price(items_->row(i).cell(Cell::Price));
                setAmount(i, ComputeRowAmountLeniently("1", price, seps));
            }
        }
        double amount = 0;
        // Amount cells hold money text; one that overflowed to "INF" adds nothing.
        if (ReadMoney(items_->row(i).cell(Cell::Amount), seps, amount))
            sum += amount;
    }
    if (anyWithoutQuantity)
        *anyWithoutQuantity = without;
    return sum;
}

// ---- The file ----

QString ShoppingList::listPath()
{
    if (fileName_.isEmpty())
        return {};
    if (boundName_ != fileName_)
        bind(fileName_);
    return boundPath_;
}

void ShoppingList::bind(const QString& given)
{
    // The name shown is written with the system's separators; either kind names the file.
    const QString name = QDir::toNativeSeparators(given);
    fileName_ = name;
    boundName_ = name;
    boundPath_ = name.isEmpty() ? QString() : QFileInfo(name).absoluteFilePath();
}

void ShoppingList::noteRefused(const QString& path, Refusal why, const QString& detail)
{
    refused_.insert(path, RefusedFile{platform::stampOf(path), why, detail});
}

ShoppingList::Loaded ShoppingList::load(const QString& path, MoneySeparators seps, const std::function<void()>& pump)
{
    Loaded loaded;
    loaded.widestRows.fill(-1);
    // Running out of memory anywhere before the rows are ready leaves the list as it was;
    // what was read is freed before the caller hears of it.
    try {
        listfile::ReadResult result;
        platform::FileRead read;
        {
            // One copy of the file at a time: the bytes become the decoded text.
            std::string bytes;
            read = platform::readRegularFile(path, kMaxListFileBytes, bytes, pump);
            if (read.status == platform::FileRead::Ok) {
                const std::string text = decodeFileText(std::move(bytes));
                result = listfile::readList(text, seps, pump);
            }
        }
        switch (read.status) {
        case platform::FileRead::Ok:
            break;
        case platform::FileRead::TooLarge:
            loaded.status = Loaded::Status::TooLarge;
            loaded.size = read.size;
            noteRefused(path, Refusal::TooLarge, QString::number(read.size));
            return loaded;
        case platform::FileRead::NotRegular:
            loaded.status = Loaded::Status::NotRegular;
            return loaded;
        case platform::FileRead::RefusedLink:
            loaded.status = Loaded::Status::RefusedLink;
            loaded.reason = read.reason;
            return loaded;
        case platform::FileRead::Failed:
            loaded.status = Loaded::Status::Failed;
            loaded.reason = read.reason;
            noteRefused(path, Refusal::Unreadable, read.reason);
            return loaded;
        case platform::FileRead::Missing:
            loaded.status = Loaded::Status::Missing;
            loaded.reason = read.reason;
            return loaded;
        }
        if (!result.valid) {
            loaded.status = Loaded::Status::NotList;
            noteRefused(path, Refusal::NotList);
            return loaded;
        }

        // Prices and amounts are computed on the rows before they reach the model, so that
        // a huge list makes one model reset instead of a signal per cell. The widest text of
        // each cell column is noted on the way for fitting the columns.
        std::unordered_set<std::string> rejected;
        std::array<int, kCellCount> widestLengths{};
        std::vector<ItemRow>& rows = result.rows;
        NameList::Batch stores(stores_);
        NameList::Batch aisles(aisles_);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (pump)
                pump();
            ItemRow& row = rows[i];
            const RowAmount amount = ComputeRowAmount(row.cell(Cell::Qty), row.cell(Cell::Price), seps);
            if (amount.priceRejected && rejected.insert(std::string(row.cell(Cell::Price))).second)
                loaded.rejectedPrices.push_back(toQString(row.cell(Cell::Price)));
            // A list this program saved already holds them as they are written: the row
            // (and a huge note in it) is made again only when they differ.
            if (row.cell(Cell::Price) != amount.price || row.cell(Cell::Amount) != amount.amount) {
                ItemRow::Cells cells = row.cells();
                cells[cellIndex(Cell::Price)] = amount.price;
                cells[cellIndex(Cell::Amount)] = amount.amount;
                row.setCells(cells);
            }
            stores.add(std::string(row.cell(Cell::Store)));
            aisles.add(std::string(row.cell(Cell::Aisle)));
            for (const Cell c : kCells) {
                const std::string_view text = row.cell(c);
                const std::size_t cu = cellIndex(c);
                // A text has no more characters than bytes: count only possible winners.
                if (static_cast<int>(text.size()) > widestLengths[cu]) {
                    const int length = utf8Length(text);
                    if (length > widestLengths[cu]) {
                        widestLengths[cu] = length;
                        loaded.widestRows[cu] = static_cast<int>(i);
                    }
                }
            }
        }
        // Finished here, not as the batches end, so that running out of memory in them is
        // told like anywhere else while reading.
        stores.finish();
        aisles.finish();
        loaded.rows = std::move(rows);
        loaded.damaged = result.damaged;
        loaded.unreadPrices = result.unreadablePrices;
        loaded.firstUnreadPrice = toQString(result.firstUnreadablePrice);
        loaded.stamp = read.stamp;
        loaded.status = Loaded::Status::Ok;
    } catch (const std::bad_alloc&) {
        loaded = Loaded{};
        loaded.status = Loaded::Status::NoMemory;
        noteRefused(path, Refusal::NoMemory);
    }
    return loaded;
}

void ShoppingList::adopt(Loaded&& loaded, const QString& shown, const QString& path)
{
    items_->setRows(std::move(loaded.rows));
    clearHistory();
    bind(shown);
    boundPath_ = path;
    stampPath_ = path;
    stamp_ = loaded.stamp;
    damaged_ = loaded.damaged;
    unreadPrices_ = loaded.unreadPrices;
    refused_.remove(path);
    rowsFromFile_ = true;
    keepBase();
    modified = false;
    // The amount spent and the report follow the new rows, even when there are none.
    refreshPending = true;
    emit watchedFileChanged();
}

void ShoppingList::reload(Loaded&& loaded)
{
    items_->setRows(std::move(loaded.rows));
    clearHistory();
    stamp_ = loaded.stamp;
    damaged_ = loaded.damaged;
    unreadPrices_ = loaded.unreadPrices;
    refused_.remove(stampPath_);
    rowsFromFile_ = true;
    // The rows now are the file's: a later save merges from them, not from the version
    // read before, which would count the other side's changes as this window's.
    keepBase();
    modified = false;
    reportStale = true;
    refreshPending = true;
    emit watchedFileChanged();
}

QString ShoppingList::watchedPath() const
{
    // A name set since the last binding (the default list at start-up) names no file of the
    // rows yet.
    if (!rowsFromFile_ || boundName_ != fileName_ || boundPath_ != stampPath_)
        return {};
    return stampPath_;
}

ShoppingList::OverwriteQuestion ShoppingList::overwriteQuestion(const QString& path) const
{
    OverwriteQuestion q;
    // A file the list refused to read holds something it could not show: it is replaced
    // only when the user agrees, knowing why.
    const auto refused = refused_.constFind(path);
    const bool wasRefused = refused != refused_.cend();
    if (wasRefused && platform::stampOf(path) == refused->stamp) {
        q.kind = OverwriteQuestion::Kind::Unread;
        q.refusal = refused->why;
        q.detail = refused->detail;
        return q;
    }
    // Only a file can hold changes worth keeping; anything else is refused when written.
    if ((path != stampPath_ && !wasRefused) || platform::kindOf(path) != platform::FileKind::Regular)
        return q;
    const platform::FileStamp now = platform::stampOf(path);
    if (!now.exists)
        return q; // nothing left there to lose
    if (wasRefused || now != stamp_)
        q.kind = OverwriteQuestion::Kind::Changed;
    else if (damaged_)
        q.kind = OverwriteQuestion::Kind::Damaged;
    else if (unreadPrices_ > 0)
        q.kind = OverwriteQuestion::Kind::UnreadPrices;
    return q;
}

ShoppingList::Written ShoppingList::write(const QString& path, bool checkedOnly, const WriteProgress& progress)
{
    Written written;
    try {
        // Written beside the target and renamed over it only when complete; in a folder
        // that takes no new files, an existing file is written in place.
        platform::FileWriter file(path);
        if (!file.begin()) {
            switch (file.refusal()) {
            case platform::FileWriter::Refusal::Link:
                written.refused = Written::Refused::Link;
                written.reason = file.refusedLink();
                break;
            case platform::FileWriter::Refusal::NotRegular:
                written.refused = Written::Refused::NotRegular;
                break;
            case platform::FileWriter::Refusal::None:
                written.reason = file.errorString();
                break;
            }
            return written;
        }
        std::unique_ptr<QIODevice> wrapped = deviceWrapper() ? deviceWrapper()(file) : nullptr;
        QIODevice& device = wrapped ? *wrapped : static_cast<QIODevice&>(file);
        if (!listfile::writeList(device, items_->rows(), checkedOnly, progress)) {
            written.reason = device.errorString();
            written.touched = file.touched();
            file.cancel();
            return written;
        }
        wrapped.reset();
        if (!file.commit()) {
            written.reason = file.errorString();
            written.touched = file.touched();
            return written;
        }
    } catch (const std::bad_alloc&) {
        written = Written{};
        written.refused = Written::Refused::NoMemory;
        return written;
    }
    if (!checkedOnly) {
        // The file now holds this list: later changes on disk are someone else's.
        stampPath_ = path;
        stamp_ = platform::stampOf(path);
        damaged_ = false;
        unreadPrices_ = 0;
        rowsFromFile_ = true;
        modified = false;
        markSaved();
        emit watchedFileChanged();
        keepBase();
    }
    refused_.remove(path);
    // The name files go to the working directory, each on its own. The list itself is saved
    // either way.
    for (const auto& [name, list] : {std::pair{kStoresFile, &stores_}, std::pair{kAislesFile, &aisles_}}) {
        QString problem;
        try {
            problem = saveNameFile(name, *list);
        } catch (const std::bad_alloc&) {
            problem = QCoreApplication::translate("TMainForm", "%1: not enough memory; not written").arg(name.mid(2));
        }
        if (!problem.isEmpty())
            written.nameFileProblems << problem;
    }
    return written;
}

void ShoppingList::keepBase()
{
    base_.reset();
    if (static_cast<std::size_t>(items_->size()) > kMaxBaseRows)
        return;
    // Without the memory for it the list keeps no base, and a save asks as it did before.
    try {
        base_ = items_->rows();
    } catch (const std::bad_alloc&) {
        base_.reset();
    }
}

bool ShoppingList::mergesOnSave(const QString& path) const
{
    return modified && base_ && path == stampPath_ && !refused_.contains(path) &&
           overwriteQuestion(path).kind == OverwriteQuestion::Kind::Changed;
}

ShoppingList::Loaded ShoppingList::loadForMerge(const QString& path, MoneySeparators seps,
                                                const std::function<void()>& pump)
{
    const auto refused = refused_.constFind(path);
    const std::optional<RefusedFile> before =
        refused != refused_.cend() ? std::optional<RefusedFile>(*refused) : std::nullopt;
    Loaded loaded = load(path, seps, pump);
    if (before)
        refused_.insert(path, *before);
    else
        refused_.remove(path);
    return loaded;
}

void ShoppingList::clear()
{
    items_->clear();
    base_.reset();
    clearHistory();
    // The amount spent and the report must not go on showing the old list's money.
    refreshPending = true;
    reportStale = true;
    // The empty list is no file's content, whatever file name it keeps.
    rowsFromFile_ = false;
    emit watchedFileChanged();
}

void ShoppingList::setDeviceWrapperForTesting(DeviceWrapper wrap) { deviceWrapper() = std::move(wrap); }
