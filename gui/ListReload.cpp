// Reading the list again when its file changes on disk: a household shares a list through a
// synced folder or a second copy of the program, and the window must not go on showing rows
// that the file no longer holds. The window reloads by itself only while it holds no change
// of its own; a file that cannot be taken leaves the rows as they are and is told once.

#include "gui/pt_main.h"

#include "core/document/ShoppingList.h"
#include "core/money/Money.h"
#include "core/money/MoneyLocale.h"
#include "core/rows/Compare.h"
#include "core/rows/ItemModel.h"
#include "platform/Cursors.h"
#include "platform/EventPump.h"
#include "platform/FileAccess.h"
#include "platform/Text.h"
#include "platform/Idle.h"

#include <QApplication>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHeaderView>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>

#include <cstdlib>

namespace {
constexpr int kStatusMs = 5000;
// A writer that fills the file in several steps sends several events: the file is read
// once they have stopped for this long, not half written.
constexpr int kSettleMs = 250;

// Whether the rows are in the order `key` sorts them, and not only because every row sorts
// alike (then nothing tells that the user sorted them).
bool rowsSortedBy(const std::vector<ItemRow>& rows, int key, bool ascending)
{
    bool strict = false;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const int c = key == kShopOrder ? ShopOrderCompareRows(rows[i - 1], rows[i], ascending)
                                        : ColumnCompareRows(rows[i - 1], rows[i], key, ascending);
        if (c > 0)
            return false;
        strict = strict || c < 0;
    }
    return strict;
}
} // namespace

void TMainForm::InitListReload()
{
    listWatcher_ = new QFileSystemWatcher(this);
    connect(listWatcher_, &QFileSystemWatcher::fileChanged, this, &TMainForm::NoteListFileEvent);
    connect(listWatcher_, &QFileSystemWatcher::directoryChanged, this, &TMainForm::NoteListFileEvent);
    listSettle_ = new QTimer(this);
    listSettle_->setSingleShot(true);
    listSettle_->setInterval(kSettleMs);
    connect(listSettle_, &QTimer::timeout, this, [this] { CheckListOnDisk(false); });
    // Queued: Save As names the new file only after the write that made it the list's.
    connect(&document_, &ShoppingList::watchedFileChanged, this, &TMainForm::WatchListFile, Qt::QueuedConnection);
}

void TMainForm::WatchListFile()
{
    const QString path = document_.watchedPath();
    const QString folder = path.isEmpty() ? QString() : QFileInfo(path).absolutePath();
    QStringList stale;
    for (const QString& watched : listWatcher_->files())
        if (watched != path)
            stale << watched;
    for (const QString& watched : listWatcher_->directories())
        if (watched != folder)
            stale << watched;
    if (!stale.isEmpty())
        listWatcher_->removePaths(stale);
    if (!folder.isEmpty() && !listWatcher_->directories().contains(folder) && QFileInfo(folder).isDir())
        listWatcher_->addPath(folder);
    // A file replaced by rename leaves the watch with its old inode; the new one is watched
    // as soon as it is there. A folder in its place is not watched: the watch would hold it
    // open, and on Windows a folder held open is not gone until let go, so that nothing
    // could take its name meanwhile.
    if (!path.isEmpty() && !listWatcher_->files().contains(path) && QFileInfo(path).isFile())
        listWatcher_->addPath(path);
}

void TMainForm::NoteListFileEvent()
{
    WatchListFile();
    listSettle_->start();
}

bool TMainForm::ListReloadHeld() const
{
    return platform::LongWork::active() || CellEditInProgress() || QApplication::activeModalWidget() ||
           QApplication::activePopupWidget();
}

bool TMainForm::ListCheckWanted() const { return listCheckPending_ && !ListReloadHeld(); }

void TMainForm::CheckListOnDisk(bool fromIdle)
{
    // Not halfway through anything: the idle handler may be showing a question of its own.
    if (ListReloadHeld() || (!fromIdle && idle_->running())) {
        listCheckPending_ = true;
        return;
    }
    if (fromIdle && !listCheckPending_)
        return;
    listCheckPending_ = false;
    WatchListFile();
    const QString path = document_.watchedPath();
    // Unsaved changes are the user's: the save asks before it overwrites the other version.
    if (!path.isEmpty() && !Modified) {
        const platform::FileStamp now = platform::stampOf(path);
        if (document_.changedOnDisk(now) && !(path == toldPath_ && now == toldStamp_))
            ReloadList(path, now);
    }
    // A sync tool writes its conflict copy beside the list, often with the list itself.
    OfferConflictCopies();
}

void TMainForm::ReloadList(const QString& path, const platform::FileStamp& now)
{
    const QString shown = FileName();
    ShoppingList::Loaded loaded;
    if (now.exists) {
        const MoneySeparators seps = currentMoneySeparators();
        platform::BusyCursor cursor;
        platform::LongWork work;
        ShowWorkStatus(tr("Reloading %1...").arg(shown));
        loaded = document_.load(path, seps, [&work] { work.pump(); });
    } else {
        loaded.status = ShoppingList::Loaded::Status::Missing;
    }
    EndWorkStatus();

    using Status = ShoppingList::Loaded::Status;
    const QString why = WhyNotTaken(loaded, path);
    if (loaded.status == Status::Missing || !why.isEmpty()) {
        // Told once for this state of the file, however often the window is activated.
        toldPath_ = path;
        toldStamp_ = now;
        ShowStatusAtOnce(loaded.status == Status::Missing
                             ? tr("%1 is no longer on disk; the window keeps its list.").arg(shown)
                             : tr("%1 changed on disk but was not reloaded (%2); the window keeps its list.")
                                   .arg(shown, why),
                         kStatusMs);
        return;
    }
    toldPath_.clear();
    toldStamp_ = {};

    // What the user had: the order, the selected item, the scroll position, the column widths.
    int sortKey = -2;
    bool ascending = true;
    if (ShopOrderSorted && rowsSortedBy(Items->rows(), kShopOrder, ShopOrderAscending)) {
        sortKey = kShopOrder;
        ascending = ShopOrderAscending;
    } else if (SortColumn >= 0 && rowsSortedBy(Items->rows(), SortColumn, SortAscending)) {
        sortKey = SortColumn;
        ascending = SortAscending;
    } else if (rowsSortedBy(Items->rows(), kShopOrder, ReportSortAscending)) {
        // F5 and a switch to a stale report sort by store and aisle.
        sortKey = kShopOrder;
        ascending = ReportSortAscending;
    }
    const int selected = SelectedRow();
    const ItemRow selectedRow = selected >= 0 ? Items->row(selected) : ItemRow();
    const int top = List->verticalScrollBar()->value();
    const int left = List->horizontalScrollBar()->value();
    std::array<int, kColumnCount> widths{};
    for (int c = 0; c < kColumnCount; ++c)
        widths[static_cast<std::size_t>(c)] = List->header()->sectionSize(c);
    const bool pricesUnread = loaded.unreadPrices > 0 || !loaded.rejectedPrices.isEmpty();

    document_.reload(std::move(loaded));
    // The order is the user's view of the list, not a change of it: no step, no Modified.
    if (sortKey != -2)
        SortRows(sortKey, ascending);
    for (int c = 0; c < kColumnCount; ++c)
        List->header()->resizeSection(c, widths[static_cast<std::size_t>(c)]);
    if (selected >= 0 && Items->size() > 0) {
        // The same item, the nearest one to where it was; else the same place.
        const int target = NearestRowHolding(selectedRow, selected);
        SelectRow(target >= 0 ? target : std::min(selected, Items->size() - 1));
    }
    List->verticalScrollBar()->setValue(top);
    List->horizontalScrollBar()->setValue(left);

    ShowStatusAtOnce(pricesUnread ? tr("Reloaded %1: it changed on disk. Some of its prices could not be read "
                                       "and are shown as %2.")
                                        .arg(shown, toQString(FormatMoney(0, currentMoneySeparators())))
                                  : tr("Reloaded %1: it changed on disk.").arg(shown),
                     kStatusMs);
}

QString TMainForm::WhyNotTaken(const ShoppingList::Loaded& loaded, const QString& path) const
{
    using Status = ShoppingList::Loaded::Status;
    switch (loaded.status) {
    case Status::Ok:
        if (loaded.damaged)
            return tr("it is damaged: it ends before the list is complete, or holds text that could not be read");
        return {};
    case Status::Missing:
        return {};
    case Status::TooLarge:
        return tr("it is too large to open (%1 MB)").arg((loaded.size + 1024 * 1024 - 1) / (1024 * 1024));
    case Status::NotRegular:
        return platform::kindOf(path) == platform::FileKind::Directory ? tr("it is a folder, not a file")
                                                                         : tr("it is not a regular file");
    case Status::RefusedLink:
        return tr("it is a link that another user placed in a folder everyone can write to");
    case Status::Failed:
        return tr("it could not be read (%1)").arg(loaded.reason);
    case Status::NotList:
        return tr("it is not a valid ShoppingList file");
    case Status::NoMemory:
        return tr("there was not enough memory to open it");
    }
    return {};
}
