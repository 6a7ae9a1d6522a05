// The main window's commands: every one declared once, in the table below, and made,
// connected, enabled and placed by CreateCommands alone.
//
// The table lives here rather than in pt_main.cpp because it names the handlers of every
// part of the window; pt_main.cpp keeps the spine. Its types are the builder's own.

#include "gui/pt_main.h"

#include "core/rows/Columns.h"
#include "core/rows/ItemModel.h"
#include "gui/ReportView.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeView>
#include <QUndoStack>

#include <algorithm>
#include <array>
#include <tuple>
#include <utility>

namespace {

// Where a command is offered. A menu lists its entries in groups, a separator between two
// groups; the other places are where its keys work or what shows it.
enum class In {
    Nowhere,
    MenuBar,
    File,
    OpenRecent,
    Items,
    SortBy,
    Help,
    ListPopup,   // puList, the item list's pop-up menu
    ReportPopup, // puReportView, the report's pop-up menu
    Window,      // its shortcut works wherever the window has the keyboard
    ItemList,    // its shortcuts work on the item list (and the cell editor in it) only
    StoreSortButton, // btnStoreSort shows its caption, follows its state and runs it
};

// A place: the menu (or surface), the group in that menu, the position in the group.
struct Place {
    In in = In::Nowhere;
    int group = 0;
    int order = 0;
};

// When a command (or an entry) is enabled.
enum class When {
    Always,
    ItemPage,      // on the item page only; the idle handler follows the page
    RowsSelected,  // while a row of the list is selected
    ClipboardText, // while the clipboard holds text
    StepToUndo,    // while the history has a step to undo (the caption then names it)
    StepToRedo,    // while the history has a step to redo (the same)
    AsCommand,     // an entry: whenever its command is
};

using Keys = std::array<QKeyCombination, 2>;
using Handler = void (*)(TMainForm&);
using Field = QAction*& (*)(TMainForm&);

template <auto member>
void call(TMainForm& w)
{
    (w.*member)();
}
template <int column>
void sortByColumn(TMainForm& w)
{
    w.ListColumnClick(column);
}
template <QAction* TMainForm::*field>
QAction*& fieldOf(TMainForm& w)
{
    return w.*field;
}
template <std::size_t index>
QAction*& sortField(TMainForm& w)
{
    return w.SortBy[index];
}

// A menu entry of its own for a command, where the window's design gives one place its
// own caption, shortcut or enabled rule. It runs the same handler as the command.
struct Entry {
    Field field = nullptr;
    const char* name = nullptr;
    const char* caption = nullptr; // none: the command's
    Keys keys{};
    When when = When::AsCommand;
    Place place;
};

struct Command {
    Field field;
    const char* name;
    const char* caption;
    Keys keys;
    Handler run;
    When when;
    std::array<Place, 3> places;
    Entry entry{};
    // For StepToUndo and StepToRedo: the caption naming the step.
    const char* stepCaption = nullptr;
};

constexpr QKeyCombination ctrl(Qt::Key k) { return Qt::CTRL | k; }
constexpr QKeyCombination ctrlAlt(Qt::Key k) { return Qt::CTRL | Qt::ALT | k; }
constexpr QKeyCombination ctrlShift(Qt::Key k) { return Qt::CTRL | Qt::SHIFT | k; }

using Form = TMainForm;

// A row: the field that keeps the command, its object name, caption, shortcuts, handler,
// when it is enabled, where it appears, and its entry of its own, if any.
//
// One QAction per command, shown in every menu that offers it. A QAction has one caption,
// one set of shortcuts and one enabled state wherever it is shown, so where the window's
// design gives one place its own, that place gets an entry (a second QAction made here,
// which runs the same handler and whose state comes from its rule, never set elsewhere):
// Add a New Item reads "Add a &New Item" in the Items menu and "&Add a New Item" in the
// list's pop-up, which follows the command; Delete the Selected Item is the pop-up's, greyed
// on the report page, while the Items menu's entry stays enabled there (Ctrl+D deletes on
// either page); Duplicate the Current Item has Ctrl+Alt+C, window-wide, in the pop-up, and
// the Items menu shows Ctrl+Alt+U on an entry that follows it. Each entry keeps the field
// name the window's design gives it.
const Command kCommands[] = {
    // File
    {fieldOf<&Form::NewList>, "NewList", QT_TRANSLATE_NOOP("TMainForm", "&Create a New Shopping List"),
     {ctrlAlt(Qt::Key_N)}, call<&Form::NewListExecute>, When::Always, {{{In::File, 0, 1}}}},
    {fieldOf<&Form::OpenShoppingList1>, "OpenShoppingList1", QT_TRANSLATE_NOOP("TMainForm", "&Open Shopping List..."),
     {ctrl(Qt::Key_O)}, [](Form& w) { w.OpenXMLFileExecute(w.OpenShoppingList1); }, When::Always,
     {{{In::File, 0, 2}}}},
    {fieldOf<&Form::SaveShoppingList1>, "SaveShoppingList1", QT_TRANSLATE_NOOP("TMainForm", "&Save Shopping List"),
     {ctrl(Qt::Key_S)}, call<&Form::SaveXMLFileExecute>, When::Always, {{{In::File, 0, 4}}}},
    {fieldOf<&Form::SaveShoppingListAs1>, "SaveShoppingListAs1",
     QT_TRANSLATE_NOOP("TMainForm", "Save Shopping List &As..."), {ctrlAlt(Qt::Key_A)},
     call<&Form::SaveXMLFileAsExecute>, When::Always, {{{In::File, 0, 5}}}},
    {fieldOf<&Form::SaveAsDefaultList1>, "SaveAsDefaultList1", QT_TRANSLATE_NOOP("TMainForm", "Save As &Default List"),
     {ctrlAlt(Qt::Key_D)}, call<&Form::SaveAsDefaultList1Click>, When::Always, {{{In::File, 0, 6}}}},
    {fieldOf<&Form::SaveSelectedAs>, "SaveSelectedAs",
     QT_TRANSLATE_NOOP("TMainForm", "Save Selected Items to &New List..."), {ctrl(Qt::Key_L)},
     call<&Form::SaveSelectedAsExecute>, When::Always, {{{In::File, 1, 1}, {In::ListPopup, 1, 1}}}},
    // F5, Ctrl+P and Ctrl+Shift+P work wherever the window has the keyboard, through the File menu.
    {fieldOf<&Form::CreateShoppingList>, "CreateShoppingList",
     QT_TRANSLATE_NOOP("TMainForm", "Create / &Refresh the Shopping List..."), {QKeyCombination(Qt::Key_F5)},
     call<&Form::RunReportExecute>, When::Always, {{{In::File, 2, 1}, {In::ReportPopup, 0, 1}}}},
    {fieldOf<&Form::PrintShoppingList>, "PrintShoppingList", QT_TRANSLATE_NOOP("TMainForm", "&Print..."),
     {ctrl(Qt::Key_P)}, call<&Form::PrintShoppingListExecute>, When::Always,
     {{{In::File, 2, 2}, {In::ReportPopup, 0, 2}}}},
    {fieldOf<&Form::PrintPreview>, "PrintPreview", QT_TRANSLATE_NOOP("TMainForm", "Print Pre&view..."),
     {ctrlShift(Qt::Key_P)}, call<&Form::PrintPreviewExecute>, When::Always, {{{In::File, 2, 3}}}},
    {fieldOf<&Form::Shutdown>, "Shutdown", QT_TRANSLATE_NOOP("TMainForm", "E&xit"), {}, call<&Form::ShutdownExecute>,
     When::Always, {{{In::File, 3, 1}}}},

    // Items: adding, deleting and duplicating
    {fieldOf<&Form::AddRow>, "AddRow", QT_TRANSLATE_NOOP("TMainForm", "Add a &New Item"), {ctrl(Qt::Key_N)},
     call<&Form::AddRowExecute>, When::ItemPage, {{{In::Items, 2, 1}}},
     {fieldOf<&Form::AddaNewItem2>, "AddaNewItem2", QT_TRANSLATE_NOOP("TMainForm", "&Add a New Item"),
      {ctrl(Qt::Key_N)}, When::AsCommand, {In::ListPopup, 2, 1}}},
    {fieldOf<&Form::DeleteRow>, "DeleteRow", QT_TRANSLATE_NOOP("TMainForm", "&Delete the Selected Item"),
     {ctrl(Qt::Key_D)}, call<&Form::DeleteRowExecute>, When::ItemPage, {{{In::ListPopup, 2, 2}}},
     {fieldOf<&Form::DeletetheSelectedItem1>, "DeletetheSelectedItem1", nullptr, {ctrl(Qt::Key_D)}, When::Always,
      {In::Items, 2, 2}}},
    {fieldOf<&Form::DuplicateRow>, "DuplicateRow", QT_TRANSLATE_NOOP("TMainForm", "D&uplicate the Current Item..."),
     {ctrlAlt(Qt::Key_C)}, call<&Form::DuplicateRowExecute>, When::Always, {{{In::ListPopup, 2, 3}, {In::Window}}},
     {fieldOf<&Form::DuplicatetheCurrentItem1>, "DuplicatetheCurrentItem1", nullptr, {ctrlAlt(Qt::Key_U)},
      When::AsCommand, {In::Items, 2, 3}}},

    // Items: check marks and order. Ctrl+A and Ctrl+U answer on both pages.
    {fieldOf<&Form::SelectAll>, "SelectAll", QT_TRANSLATE_NOOP("TMainForm", "Select &All Items"), {ctrl(Qt::Key_A)},
     call<&Form::SelectAllExecute>, When::Always, {{{In::Items, 3, 1}, {In::ListPopup, 0, 1}}}},
    {fieldOf<&Form::ClearSelection>, "ClearSelection", QT_TRANSLATE_NOOP("TMainForm", "&Unselect All Items"),
     {ctrl(Qt::Key_U)}, call<&Form::ClearSelectionExecute>, When::Always,
     {{{In::Items, 3, 2}, {In::ListPopup, 0, 2}}}},
    // The button shows the entry's caption and answers to its access letter (Alt+V).
    {fieldOf<&Form::StoreAisleSort>, "StoreAisleSort", QT_TRANSLATE_NOOP("TMainForm", "&View Shopping Order"),
     {ctrlAlt(Qt::Key_O)}, call<&Form::StoreAisleSortExecute>, When::Always,
     {{{In::Items, 4, 1}, {In::StoreSortButton}}}},
    // Sorting by a column from the keyboard, as a header click: the Sort by entries of the
    // column table (kSortCommands) go here.
    {},

    {fieldOf<&Form::AboutShoppingList1>, "AboutShoppingList1",
     QT_TRANSLATE_NOOP("TMainForm", "&About Shopping List..."), {}, call<&Form::AboutShoppingList1Click>,
     When::Always, {{{In::Help, 0, 1}}}},
    // After the recent lists, which UpdateRecentMenu puts before it.
    {fieldOf<&Form::ClearRecent1>, "ClearRecent1", QT_TRANSLATE_NOOP("TMainForm", "&Clear Recent Lists"), {},
     call<&Form::ClearRecentListsExecute>, When::Always, {{{In::OpenRecent, 0, 1}}}},

    // Items: undo and redo head the menu (the program has no Edit menu). Text boxes (a cell
    // editor, the search box, the report) take these keys for their own undo while they
    // have the keyboard.
    {fieldOf<&Form::Undo1>, "Undo1", QT_TRANSLATE_NOOP("TMainForm", "Und&o"), {ctrl(Qt::Key_Z)},
     call<&Form::UndoExecute>, When::StepToUndo, {{{In::Items, 0, 1}}}, {},
     QT_TRANSLATE_NOOP("TMainForm", "Und&o %1")},
    {fieldOf<&Form::Redo1>, "Redo1", QT_TRANSLATE_NOOP("TMainForm", "&Redo"), {ctrlShift(Qt::Key_Z), ctrl(Qt::Key_Y)},
     call<&Form::RedoExecute>, When::StepToRedo, {{{In::Items, 0, 2}}}, {},
     QT_TRANSLATE_NOOP("TMainForm", "&Redo %1")},
    // Their keys belong to the item list: the search box, the report and the dialogs keep
    // their own Ctrl+C and Ctrl+V.
    {fieldOf<&Form::CopyRows>, "CopyRows", QT_TRANSLATE_NOOP("TMainForm", "&Copy"),
     {ctrl(Qt::Key_C), ctrl(Qt::Key_Insert)}, call<&Form::CopyRowsExecute>, When::RowsSelected,
     {{{In::Items, 1, 1}, {In::ListPopup, 3, 1}, {In::ItemList}}}},
    {fieldOf<&Form::PasteRows>, "PasteRows", QT_TRANSLATE_NOOP("TMainForm", "&Paste"),
     {ctrl(Qt::Key_V), QKeyCombination(Qt::SHIFT | Qt::Key_Insert)}, call<&Form::PasteRowsExecute>,
     When::ClipboardText, {{{In::Items, 1, 2}, {In::ListPopup, 3, 2}, {In::ItemList}}}},
};

// The column whose Sort by entry is the k-th.
constexpr int sortEntryColumn(std::size_t k)
{
    for (const ColumnSpec& c : kColumnTable)
        if (c.sortName && k-- == 0)
            return columnIndex(c.column);
    return -1;
}

template <std::size_t k>
constexpr Command sortCommand()
{
    const ColumnSpec& c = columnSpec(columnAt(sortEntryColumn(k)));
    return {sortField<k>, c.sortName, c.sortCaption, {}, sortByColumn<sortEntryColumn(k)>, When::Always,
            {{{In::SortBy, 0, static_cast<int>(k) + 1}}}};
}

template <std::size_t... k>
constexpr std::array<Command, sizeof...(k)> sortCommands(std::index_sequence<k...>)
{
    return {sortCommand<k>()...};
}

// Items > Sort by, one entry per column the column table (core/rows/Columns.h) gives one.
constexpr auto kSortCommands = sortCommands(std::make_index_sequence<kSortEntryCount>());

// The menus, each after the one it is placed in. A menu with a `filled` member has it
// run as the menu opens and once as it is made.
struct Menu {
    In id;
    const char* name;
    const char* title; // none for a pop-up menu
    Place place;       // In::Nowhere for a pop-up menu
    QMenu* TMainForm::*field;
    void (TMainForm::*filled)();
};

const Menu kMenus[] = {
    // Filled afresh each time: another copy of the program may have changed the recent lists.
    {In::File, "File1", QT_TRANSLATE_NOOP("TMainForm", "&File"), {In::MenuBar, 0, 1}, nullptr,
     &Form::UpdateRecentMenu},
    {In::OpenRecent, "OpenRecent1", QT_TRANSLATE_NOOP("TMainForm", "Open Rec&ent"), {In::File, 0, 3},
     &Form::OpenRecent1, nullptr},
    {In::Items, "Items1", QT_TRANSLATE_NOOP("TMainForm", "&Items"), {In::MenuBar, 0, 2}, nullptr, nullptr},
    {In::SortBy, "SortBy1", QT_TRANSLATE_NOOP("TMainForm", "&Sort by"), {In::Items, 4, 2}, &Form::SortBy1, nullptr},
    {In::Help, "Help1", QT_TRANSLATE_NOOP("TMainForm", "&Help"), {In::MenuBar, 0, 3}, nullptr, nullptr},
    {In::ListPopup, "puList", nullptr, {}, &Form::puList, nullptr},
    {In::ReportPopup, "puReportView", nullptr, {}, &Form::puReportView, nullptr},
};

QKeySequence firstKey(const Keys& keys) { return keys[0] == QKeyCombination() ? QKeySequence() : keys[0]; }

QList<QKeySequence> allKeys(const Keys& keys)
{
    QList<QKeySequence> out;
    for (const QKeyCombination k : keys)
        if (k != QKeyCombination())
            out << QKeySequence(k);
    return out;
}

// One entry of a menu, before the menu is filled.
struct Placed {
    Place place;
    QAction* action;
};

} // namespace

void TMainForm::CreateCommands()
{
    std::vector<Placed> placed;
    // What an enabled rule asks only as a menu opens.
    std::vector<std::function<void()>> whenMenusShow;
    const auto make = [&](const char* name, const char* caption, const Keys& keys, Handler run) {
        QAction* a = MakeAction(name, tr(caption), firstKey(keys));
        if (keys[1] != QKeyCombination())
            a->setShortcuts(allKeys(keys));
        connect(a, &QAction::triggered, this, [this, run] { run(*this); });
        return a;
    };
    const auto place = [&](QAction* a, const Place& p) {
        switch (p.in) {
        case In::Nowhere:
            break;
        case In::Window:
            addAction(a);
            break;
        case In::ItemList:
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            List->addAction(a);
            break;
        case In::StoreSortButton:
            btnStoreSort->setText(a->text());
            btnStoreSort->setEnabled(a->isEnabled());
            connect(a, &QAction::enabledChanged, btnStoreSort, &QPushButton::setEnabled);
            connect(btnStoreSort, &QPushButton::clicked, a, &QAction::trigger);
            break;
        default:
            placed.push_back({p, a});
            break;
        }
    };
    const auto enable = [&](QAction* a, When when, const Command& command) {
        switch (when) {
        case When::Always:
            a->setEnabled(true);
            break;
        case When::ItemPage:
            a->setEnabled(PageControl->currentWidget() != tsReport);
            itemPageCommands_.push_back(a);
            break;
        case When::RowsSelected: {
            // The selection model resets without a signal when the rows are replaced as a whole.
            const auto follow = [this, a] { a->setEnabled(List->selectionModel()->hasSelection()); };
            connect(List->selectionModel(), &QItemSelectionModel::selectionChanged, a, follow);
            connect(Items, &ItemModel::modelReset, a, follow);
            follow();
            break;
        }
        case When::ClipboardText: {
            QClipboard* clipboard = QGuiApplication::clipboard();
            const auto follow = [a, clipboard] {
                const QMimeData* mime = clipboard->mimeData();
                a->setEnabled(mime && mime->hasText());
            };
            // The clipboard outlives the window: the entry it greys is the connection's own end.
            connect(clipboard, &QClipboard::dataChanged, a, follow);
            // Asked when the answer shows, as a menu opens, not at start-up: asking what the
            // clipboard holds loads every image format the system has (a fifteenth of the
            // start-up of a household list). Until then the entry counts as enabled, and the
            // paste itself does nothing when there is no text.
            whenMenusShow.push_back(follow);
            a->setEnabled(true);
            break;
        }
        case When::StepToUndo:
        case When::StepToRedo: {
            const bool undo = when == When::StepToUndo;
            a->setEnabled(undo ? History->canUndo() : History->canRedo());
            connect(History, undo ? &QUndoStack::canUndoChanged : &QUndoStack::canRedoChanged, a,
                    &QAction::setEnabled);
            const auto named = [this, a, caption = command.caption, stepCaption = command.stepCaption](
                                   const QString& step) {
                a->setText(step.isEmpty() ? tr(caption) : tr(stepCaption).arg(step));
            };
            connect(History, undo ? &QUndoStack::undoTextChanged : &QUndoStack::redoTextChanged, a, named);
            break;
        }
        case When::AsCommand: {
            QAction* own = command.field(*this);
            a->setEnabled(own->isEnabled());
            connect(own, &QAction::enabledChanged, a, &QAction::setEnabled);
            break;
        }
        }
    };

    const auto makeCommand = [&](const Command& c) {
        QAction* a = make(c.name, c.caption, c.keys, c.run);
        c.field(*this) = a;
        enable(a, c.when, c);
        for (const Place& p : c.places)
            place(a, p);
        if (const Entry& e = c.entry; e.name) {
            QAction* entry = make(e.name, e.caption ? e.caption : c.caption, e.keys, c.run);
            e.field(*this) = entry;
            enable(entry, e.when, c);
            place(entry, e.place);
        }
    };
    for (const Command& c : kCommands) {
        if (c.name) {
            makeCommand(c);
            continue;
        }
        for (const Command& sort : kSortCommands)
            makeCommand(sort);
    }

    std::array<QMenu*, static_cast<std::size_t>(In::StoreSortButton) + 1> menus{};
    const auto menuIn = [&](In in) { return menus[static_cast<std::size_t>(in)]; };
    for (const Menu& m : kMenus) {
        QWidget* parent = this;
        if (m.place.in == In::MenuBar)
            parent = menuBar();
        else if (m.place.in != In::Nowhere)
            parent = menuIn(m.place.in);
        auto* menu = m.title ? new QMenu(tr(m.title), parent) : new QMenu(parent);
        menu->setObjectName(QString::fromLatin1(m.name));
        menus[static_cast<std::size_t>(m.id)] = menu;
        if (m.field)
            this->*m.field = menu;
        if (m.place.in != In::Nowhere)
            placed.push_back({m.place, menu->menuAction()});
        if (m.filled)
            connect(menu, &QMenu::aboutToShow, this, m.filled);
        for (const std::function<void()>& follow : whenMenusShow)
            connect(menu, &QMenu::aboutToShow, this, follow);
    }

    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        return std::tie(a.place.in, a.place.group, a.place.order) < std::tie(b.place.in, b.place.group, b.place.order);
    });
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const Place& p = placed[i].place;
        if (p.in == In::MenuBar) {
            menuBar()->addAction(placed[i].action);
            continue;
        }
        QMenu* menu = menuIn(p.in);
        if (i > 0 && placed[i - 1].place.in == p.in && placed[i - 1].place.group != p.group)
            menu->addSeparator();
        menu->addAction(placed[i].action);
    }

    for (const Menu& m : kMenus)
        if (m.filled)
            (this->*m.filled)();
    // The button's caption may be wider than the one it was placed with.
    PlaceTabRowControls();

    connect(List, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { puList->popup(List->viewport()->mapToGlobal(pos)); });
    connect(rpt, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { puReportView->popup(rpt->viewport()->mapToGlobal(pos)); });
}

bool TMainForm::PageCommandsBehind() const
{
    const bool onReport = PageControl->currentWidget() == tsReport;
    return std::any_of(itemPageCommands_.begin(), itemPageCommands_.end(),
                       [onReport](const QAction* a) { return a->isEnabled() == onReport; });
}

void TMainForm::FollowPageInCommands()
{
    const bool onReport = PageControl->currentWidget() == tsReport;
    for (QAction* a : itemPageCommands_)
        a->setEnabled(!onReport);
}
