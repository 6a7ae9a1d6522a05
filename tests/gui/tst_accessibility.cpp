// Everyone can use the program: what a screen reader is told (names, roles, check states,
// through the toolkit's accessibility interfaces), the keyboard paths to every command,
// text that reads at 4.5:1 on its background in the default light theme and a dark one,
// and windows that grow with a larger application font.
//
// CTest runs this program twice: at scale 1 and with QT_SCALE_FACTOR=2.

#include "MainFormFixture.h"
#include "gui/pt_AboutBox.h"
#include "gui/pt_main.h"
#include "core/rows/ItemModel.h"
#include "gui/pt_ItemForm.h"
#include "platform/Accessibility.h"
#include "platform/Desktop.h"
#include "platform/Theme.h"
#include "platform/VersionInfo.h"
#include "gui/ReportView.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <functional>
#include <map>

namespace {

// The price fills two cells, price and amount, so the amount does not depend on the quantity: 10
// at 1.25 still has the amount 1.25. Sorting by either column therefore gives the same order.
ItemRow Row(bool checked, const char* qty, const char* item, const char* price, const char* store,
            const char* aisle, const char* notes = "")
{
    return ItemRow(checked, true, {qty, item, price, price, store, aisle, notes});
}

// The values make the sort orders tell columns apart: quantities 10, 9 and 1 sort differently as
// text and as numbers, and only Milk has notes. Bread, at row 1, is the one unchecked item, which
// the check mark test relies on.
std::vector<ItemRow> Rows()
{
    return {Row(true, "10", "Milk", "1.25", "Market", "3", "low fat"), Row(false, "9", "Bread", "12.10", "Bakery", "7"),
            Row(true, "1", "Olives", "0.99", "Deli", "1")};
}

QStringList Descriptions(const TMainForm& w)
{
    QStringList out;
    for (const ItemRow& r : w.Items->rows())
        out << QString::fromStdString(std::string(r.cell(Cell::Item)));
    return out;
}

QAccessibleInterface* Accessible(QObject* o)
{
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(o);
    // Ends the whole test program, because QVERIFY cannot be used in a function that returns a
    // value. Callers may use the result without a null check.
    if (!a)
        qFatal("no accessible interface for %s", qPrintable(o->objectName()));
    return a;
}

// A dark desktop colour scheme (the "darker" scheme that Qt's theme tool ships), in the
// order of the palette's colour roles.
QPalette DarkPalette()
{
    // The position in the array is the number of the role: entry 0 is WindowText and entry 10,
    // #222020, is Window. The last entry has eight digits with the opacity first, so placeholder
    // text is half-transparent white.
    const char* const colours[] = {"#ffffff", "#424245", "#979797", "#5e5c5b", "#302f2e", "#4a4947", "#ffffff",
                                   "#ffffff", "#ffffff", "#3d3d3d", "#222020", "#e7e4e0", "#12608a", "#f9f9f9",
                                   "#0986d3", "#a70b06", "#5c5b5a", "#000000", "#3f3f36", "#ffffff", "#80ffffff"};
    QPalette p;
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const QColor c = QColor::fromString(QLatin1String(colours[role]));
        for (const auto group : {QPalette::Active, QPalette::Inactive})
            p.setColor(group, QPalette::ColorRole(role), c);
        p.setColor(QPalette::Disabled, QPalette::ColorRole(role), c);
    }
    // Must come after the loop, which gives the disabled group the same colours as the others;
    // here its text roles turn grey.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::HighlightedText})
        p.setColor(QPalette::Disabled, role, QColor(128, 128, 128));
    return p;
}

// Sets the application palette or font for one test and puts the old one back.
struct AppLook {
    // Both members copy the application's look when the object is made, so it has to be declared
    // before the test changes anything.
    QPalette palette = QApplication::palette();
    QFont font = QApplication::font();
    // Runs on every way out of the test, also when a failed check returns early, so one row's
    // palette or font does not reach the next.
    ~AppLook()
    {
        QApplication::setPalette(palette);
        QApplication::setFont(font);
    }
};

// The keys of a sequence such as "Alt+I, S, P", each sent to what has the keyboard then:
// an open menu, else the focused control.
void TypeKeys(const QString& keys)
{
    for (const QString& part : keys.split(QLatin1Char(','))) {
        // The portable form keeps key names such as Ctrl and Space independent of the system's
        // language.
        const QKeySequence key = QKeySequence::fromString(part.trimmed(), QKeySequence::PortableText);
        QVERIFY2(key.count() == 1, qPrintable(part));
        // Looked up anew for each key, because the keys move the keyboard themselves: in "Alt+I,
        // S, Q" the first goes to the focused list and opens a menu, the second goes to that menu
        // and the third to its submenu.
        QWidget* target = QApplication::activePopupWidget();
        if (!target)
            target = QApplication::focusWidget();
        if (!target)
            target = QApplication::activeWindow();
        QVERIFY2(target, "nothing has the keyboard");
        QTest::keyClick(target, key[0].key(), key[0].keyboardModifiers());
        // Lets the waiting events run, so that a menu or focus change caused by this key is in
        // place before the next one is sent.
        QTest::qWait(0);
    }
}

// ---- Contrast as rendered ----

// How text in a rectangle of a picture reads: the background is the most common colour
// there, the text the pixel farthest from it. Returns 0 when nothing but background is
// there (no text to judge).
double TextContrast(const QImage& shot, const QRect& area, QColor* textOut = nullptr, QColor* bgOut = nullptr)
{
    // An area wholly outside the picture leaves nothing to count, and the function returns 0
    // without touching the two output colours.
    const QRect r = area.intersected(shot.rect());
    std::map<QRgb, int> counts;
    // The first of three passes finds the most common group of colours. The mask keeps the upper
    // four bits of each channel, so #f5f3f8 and #fafafa both count as #f0f0f0 and slight shading
    // does not split the background.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ++counts[shot.pixel(x, y) & 0xF0F0F0]; // near colours count together
    if (counts.empty())
        return 0;
    const QRgb common = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                            return a.second < b.second;
                        })->first;
    // The second pass averages the true colours of that group, since the masked value is darker
    // than what is drawn. The group came from these same pixels, so n is at least 1.
    double red = 0, green = 0, blue = 0;
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = shot.pixel(x, y);
            if ((p & 0xF0F0F0) == common) {
                red += qRed(p), green += qGreen(p), blue += qBlue(p);
                ++n;
            }
        }
    }
    const QColor bg(int(red / n), int(green / n), int(blue / n));
    // 1 is the ratio of a colour with itself, so the text starts out equal to the background until
    // some pixel stands out more.
    double best = 1;
    QColor text = bg;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            // The third pass keeps the pixel with the highest ratio. The edges of smoothed letters
            // are blends with the background and score lower than the core of a stroke, so the
            // result is the colour the text is meant to have.
            const QColor c = QColor::fromRgb(shot.pixel(x, y));
            const double ratio = platform::contrastRatio(c, bg);
            if (ratio > best)
                best = ratio, text = c;
        }
    }
    if (textOut)
        *textOut = text;
    if (bgOut)
        *bgOut = bg;
    // A best ratio under 1.3 is taken for shading and not for text. Faint text at 3.0 is still
    // returned as 3.0, so the caller fails it and does not skip it.
    return best < 1.3 ? 0 : best;
}

struct TextArea {
    // Names the area in failure messages, with the shown text where there is one.
    QString what;
    QWidget* widget; // rectangle relative to this widget
    QRect rect;
};

// The text areas of the controls that show text in `window`: labels, boxes, buttons, tabs,
// menu titles, header captions, list cells and the report, inside their frames.
QList<TextArea> TextAreas(QWidget* window)
{
    QList<TextArea> out;
    auto inset = [](const QRect& r, int by) { return r.adjusted(by, by, -by, -by); };
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // The search goes down through child dialogs too. Such a dialog is its own window(), so
        // its controls are left out here and are judged when it is the window under test.
        if (!w->isVisible() || w->window() != window)
            continue;
        const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                         : w->objectName();
        if (auto* label = qobject_cast<QLabel*>(w); label && !label->text().trimmed().isEmpty()) {
            out.push_back({name + QLatin1String(" \"") + label->text() + QLatin1Char('"'), w, label->contentsRect()});
        } else if (auto* edit = qobject_cast<QLineEdit*>(w); edit && !edit->text().isEmpty()) {
            // The inset keeps the frame's colours out of the measurement. A frameless line edit,
            // such as the one inside an editable combo box, has no border to leave out.
            out.push_back({name + QLatin1String(" \"") + edit->text() + QLatin1Char('"'), w,
                           inset(edit->rect(), edit->hasFrame() ? 3 : 0)});
        } else if (auto* button = qobject_cast<QPushButton*>(w)) {
            out.push_back({name, w, inset(button->rect(), 4)});
        } else if (auto* bar = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < bar->count(); ++i)
                out.push_back({QLatin1String("tab ") + bar->tabText(i), w, inset(bar->tabRect(i), 3)});
        } else if (auto* menuBar = qobject_cast<QMenuBar*>(w)) {
            for (QAction* a : menuBar->actions())
                out.push_back({QLatin1String("menu ") + a->text(), w, inset(menuBar->actionGeometry(a), 2)});
        } else if (auto* header = qobject_cast<QHeaderView*>(w)) {
            // Starts at 1 because column 0 holds the check marks and has no text to judge; the
            // cells below do the same. Sections are drawn on the header's viewport, so their
            // positions are relative to it.
            for (int c = 1; c < header->count(); ++c)
                out.push_back({QLatin1String("header ") + QString::number(c), header->viewport(),
                               inset(QRect(header->sectionViewportPosition(c), 0, header->sectionSize(c),
                                           header->viewport()->height()),
                                     3)});
        } else if (auto* view = qobject_cast<QTreeView*>(w)) {
            // Cells without text are left out, so for rows with empty notes no area is listed in
            // that column.
            for (int row = 0; row < view->model()->rowCount(); ++row)
                for (int c = 1; c < view->model()->columnCount(); ++c)
                    if (!view->model()->index(row, c).data().toString().isEmpty())
                        out.push_back({QStringLiteral("cell %1,%2").arg(row).arg(c), view->viewport(),
                                       inset(view->visualRect(view->model()->index(row, c)), 2)});
        } else if (auto* text = qobject_cast<QPlainTextEdit*>(w); text && !text->toPlainText().isEmpty()) {
            out.push_back({name, text->viewport(), text->viewport()->rect()});
        }
    }
    return out;
}

// Every text area of the window reads at 4.5:1 or better.
void CheckContrast(QWidget* window, int atLeast)
{
    QTest::qWait(20);
    const QPixmap grabbed = window->grab();
    // One fixed 32-bit format, so pixel() gives comparable values whatever format the platform's
    // pixmap has.
    const QImage shot = grabbed.toImage().convertToFormat(QImage::Format_RGB32);
    const qreal dpr = grabbed.devicePixelRatio();
    int judged = 0;
    for (const TextArea& t : TextAreas(window)) {
        // The area goes from the control's coordinates to the window's and then to the picture's,
        // which is in device pixels. At scale 2 a label at (10, 20) of 100 x 15 is looked for at
        // (20, 40) with 200 x 30.
        const QRect logical(t.widget->mapTo(window, t.rect.topLeft()), t.rect.size());
        const QRect area(logical.topLeft() * dpr, logical.size() * dpr);
        QColor text;
        QColor bg;
        const double ratio = TextContrast(shot, area, &text, &bg);
        // An area showing a single colour is neither passed nor failed, and it does not add to the
        // count.
        if (ratio == 0)
            continue; // nothing drawn there
        ++judged;
        QVERIFY2(ratio >= platform::kReadableContrast,
                 qPrintable(QStringLiteral("%1: %2 on %3 reads at %4:1")
                                .arg(t.what, text.name(), bg.name())
                                .arg(ratio, 0, 'f', 2)));
    }
    // Without a minimum the check would pass on a window where no text was found, for example
    // because nothing was painted.
    QVERIFY2(judged >= atLeast, qPrintable(QStringLiteral("only %1 texts found").arg(judged)));
}

OwnTestFolder g_folder;

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY2(g_folder.claim(), "run it through ctest: it empties its working directory");
    }
    void init() { g_folder.empty(); }

    // ---- Names ----

    void names_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("role");
        QTest::newRow("item list") << "main" << "List" << "Shopping list items" << int(QAccessible::Tree);
        QTest::newRow("amount spent") << "main" << "edtAmtSpent" << "Amount spent" << int(QAccessible::EditableText);
        QTest::newRow("search box") << "main" << "edtSearch" << "Search" << int(QAccessible::EditableText);
        QTest::newRow("report") << "main" << "rpt" << "Shopping list report" << int(QAccessible::EditableText);
        QTest::newRow("shopping order button") << "main" << "btnStoreSort" << "View Shopping Order"
                                               << int(QAccessible::Button);
        QTest::newRow("quantity") << "item" << "edtQty" << "Qty" << int(QAccessible::EditableText);
        QTest::newRow("description") << "item" << "edtItem" << "Item" << int(QAccessible::EditableText);
        QTest::newRow("price") << "item" << "edtPrice" << "Price" << int(QAccessible::EditableText);
        QTest::newRow("store, not its value") << "item" << "cbStores" << "Store" << int(QAccessible::ComboBox);
        QTest::newRow("aisle, not its value") << "item" << "cbAisle" << "Aisle" << int(QAccessible::ComboBox);
        QTest::newRow("notes") << "item" << "edtNotes" << "Notes:" << int(QAccessible::EditableText);
        QTest::newRow("save") << "item" << "btnSave" << "Save!" << int(QAccessible::Button);
        QTest::newRow("picture") << "about" << "Image2" << "Shopping List Manager" << int(QAccessible::Graphic);
        QTest::newRow("version field") << "about" << "RowField0" << "Version/Build:" << int(QAccessible::EditableText);
        QTest::newRow("file name field") << "about" << "RowField1" << "File Name:" << int(QAccessible::EditableText);
        QTest::newRow("file date field") << "about" << "RowField2" << "File Date:" << int(QAccessible::EditableText);
        QTest::newRow("home-page link") << "about" << "Label1" << TAboutForm::homePage() << int(QAccessible::Link);
    }
    void names()
    {
        QFETCH(QString, window);
        QFETCH(QString, control);
        QFETCH(QString, name);
        QFETCH(int, role);
        MainFormFixture f;
        TAboutForm about(f.form.get());
        if (window == QLatin1String("about"))
            about.show(); // its picture is there once it is shown
        // Values a screen reader must not take for the names.
        f.form->ItemForm->cbStores->addItems({"Bakery", "Deli"});
        f.form->ItemForm->cbStores->setCurrentIndex(1);
        f.form->ItemForm->cbAisle->setEditText(QStringLiteral("7"));
        QWidget* owner = window == QLatin1String("main") ? static_cast<QWidget*>(f.form.get())
                         : window == QLatin1String("item") ? static_cast<QWidget*>(f.form->ItemForm)
                                                           : static_cast<QWidget*>(&about);
        auto* w = owner->findChild<QWidget*>(control);
        QVERIFY(w);
        QAccessibleInterface* a = Accessible(w);
        QCOMPARE(a->text(QAccessible::Name), name);
        QCOMPARE(int(a->role()), role);
        if (control == QLatin1String("cbStores"))
            QCOMPARE(a->text(QAccessible::Value), QStringLiteral("Deli"));
        if (control == QLatin1String("cbAisle"))
            QCOMPARE(a->text(QAccessible::Value), QStringLiteral("7"));
    }

    // Every cell of the check column is checkable and says whether it is checked, in its
    // state and in what it reads; a screen reader's toggle checks the item as a click does.
    void checkColumnStates()
    {
        MainFormFixture f;
        TMainForm& w = *f.form;
        w.Items->setRows(Rows());
        QTest::qWait(0); // the view lays its rows out
        QAccessibleTableInterface* table = Accessible(w.List)->tableInterface();
        QVERIFY(table);
        // The first child is the header cell of column 0. That column's purpose shows only as a
        // mark on screen, so its caption has to be available as a name.
        QAccessibleInterface* header = Accessible(w.List)->child(0);
        QCOMPARE(header->role(), QAccessible::ColumnHeader);
        QCOMPARE(header->text(QAccessible::Name), QStringLiteral("Check mark"));
        for (int row = 0; row < w.Items->size(); ++row) {
            QAccessibleInterface* cell = table->cellAt(row, 0);
            QVERIFY(cell);
            const bool checked = w.Items->row(row).checked();
            QVERIFY2(cell->state().checkable, qPrintable(QString::number(row)));
            QCOMPARE(bool(cell->state().checked), checked);
            QCOMPARE(cell->text(QAccessible::Name), checked ? QStringLiteral("Checked") : QStringLiteral("Not checked"));
        }
        // Checked from the keyboard, the cell says so at once.
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.List->setFocus();
        // Row 1 is Bread, which starts unchecked, so Space has to turn the mark on.
        w.SelectRow(1);
        TypeKeys(QStringLiteral("Space"));
        QVERIFY(w.Items->row(1).checked());
        // The cell is asked for again through the table, so this reads the state after the key and
        // not an earlier answer.
        QVERIFY(table->cellAt(1, 0)->state().checked);
        QCOMPARE(table->cellAt(1, 0)->text(QAccessible::Name), QStringLiteral("Checked"));
    }

    // The list's current cell is what a screen reader hears: the focused child of the list
    // is that cell, with its text and its column's heading, wherever the keys move it.
    void currentCellIsHeard_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("text");
        QTest::newRow("first Down: Qty") << "Down" << 0 << 1 << "Qty"
                                         << "10";
        QTest::newRow("Right, Right: Price") << "Down, Right, Right" << 0 << 3 << "Price"
                                             << "1.25";
        QTest::newRow("Home: the check mark") << "Down, Home" << 0 << 0 << "Check mark"
                                              << "Checked";
        QTest::newRow("End, Down: Notes of the next item") << "Down, End, Down" << 1 << 7 << "Notes"
                                                           << "";
        QTest::newRow("Left from Qty, Down: not checked") << "Down, Left, Down" << 1 << 0 << "Check mark"
                                                          << "Not checked";
    }
    void currentCellIsHeard()
    {
        QFETCH(QString, keys);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, heading);
        QFETCH(QString, text);
        MainFormFixture f;
        TMainForm& w = *f.form;
        w.Items->setRows(Rows());
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.List->setFocus();
        TypeKeys(keys);
        QAccessibleInterface* focused = Accessible(w.List)->focusChild();
        QVERIFY(focused);
        QAccessibleTableCellInterface* cell = focused->tableCellInterface();
        QVERIFY(cell);
        QCOMPARE(cell->rowIndex(), row);
        QCOMPARE(cell->columnIndex(), column);
        // Qt makes the heading's interface afresh for each asker and leaves it to them; one is
        // given up through the accessibility cache.
        const QList<QAccessibleInterface*> headings = cell->columnHeaderCells();
        const auto freeHeadings = qScopeGuard([&headings] {
            for (QAccessibleInterface* h : headings)
                QAccessible::deleteAccessibleInterface(QAccessible::registerAccessibleInterface(h));
        });
        QCOMPARE(headings.size(), 1);
        QCOMPARE(headings.first()->text(QAccessible::Name), heading);
        QCOMPARE(focused->text(QAccessible::Name), text);
        QVERIFY(focused->state().focused);
    }

    // The amount spent: Tab reaches it from the list and from the report (and Shift+Tab goes
    // back), it takes no typing, and a screen reader hears each new amount as its value.
    void amountSpentByTab_data()
    {
        QTest::addColumn<bool>("report");
        QTest::newRow("item page") << false;
        QTest::newRow("report page") << true;
    }
    void amountSpentByTab()
    {
        QFETCH(bool, report);
        MainFormFixture f;
        TMainForm& w = *f.form;
        w.Items->setRows(Rows());
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QWidget* page = report ? static_cast<QWidget*>(w.rpt) : static_cast<QWidget*>(w.List);
        w.PageControl->setCurrentWidget(report ? w.tsReport : w.tsList);
        page->setFocus();
        QCOMPARE(QApplication::focusWidget(), page);
        // Round the window: the page, the amount spent, the tab row, the page again.
        TypeKeys(QStringLiteral("Tab"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.edtAmtSpent));
        TypeKeys(QStringLiteral("Tab"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.PageControl->tabBar()));
        TypeKeys(QStringLiteral("Tab"));
        QCOMPARE(QApplication::focusWidget(), page);
        TypeKeys(QStringLiteral("Shift+Tab"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.PageControl->tabBar()));
        TypeKeys(QStringLiteral("Shift+Tab"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.edtAmtSpent));
        // Read-only: typing and pasting change nothing. What a screen reader reads there.
        const QString amount = w.edtAmtSpent->text();
        TypeKeys(QStringLiteral("5, Backspace, Delete, Ctrl+V"));
        QCOMPARE(w.edtAmtSpent->text(), amount);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.edtAmtSpent));
        QAccessibleInterface* box = Accessible(w.edtAmtSpent);
        QCOMPARE(box->text(QAccessible::Name), QStringLiteral("Amount spent"));
        QCOMPARE(box->role(), QAccessible::EditableText);
        QVERIFY(box->state().readOnly);
        QVERIFY(box->state().focused);
        QVERIFY(box->textInterface());
        QCOMPARE(box->textInterface()->text(0, box->textInterface()->characterCount()), amount);
        // Ctrl+A and Ctrl+U check and uncheck all items here too, as on both pages.
        TypeKeys(QStringLiteral("Ctrl+A"));
        QVERIFY(std::all_of(w.Items->rows().begin(), w.Items->rows().end(),
                            [](const ItemRow& r) { return r.checked(); }));
        w.edtAmtSpent->setFocus();
        TypeKeys(QStringLiteral("Ctrl+U"));
        QVERIFY(std::none_of(w.Items->rows().begin(), w.Items->rows().end(),
                             [](const ItemRow& r) { return r.checked(); }));
    }

    // Each new amount is told to screen readers as the box's value; an amount that stays the
    // same tells nothing.
    void amountChangeIsTold()
    {
        static QList<std::pair<QObject*, QVariant>> told;
        told.clear();
        const auto previous = platform::setAccessibilityTapForTesting([](QAccessibleEvent* e) {
            if (e->type() == QAccessible::ValueChanged)
                told.append({e->object(), static_cast<QAccessibleValueChangeEvent*>(e)->value()});
        });
        MainFormFixture f;
        TMainForm& w = *f.form;
        QCOMPARE(w.edtAmtSpent->text(), QStringLiteral("0.00"));
        told.clear();
        w.Items->setRows(Rows());
        w.RefreshPending = true;
        f.idle();
        QCOMPARE(w.edtAmtSpent->text(), QStringLiteral("2.24"));
        QCOMPARE(told.size(), 1);
        QCOMPARE(told.last().first, static_cast<QObject*>(w.edtAmtSpent));
        QCOMPARE(told.last().second.toDouble(), 2.24);
        QAccessibleValueInterface* value = Accessible(w.edtAmtSpent)->valueInterface();
        QVERIFY(value);
        QCOMPARE(value->currentValue().toDouble(), 2.24);

        // Checked with the keyboard: the amount and its value follow at the next idle moment.
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.List->setFocus();
        TypeKeys(QStringLiteral("Down, Down, Space"));
        f.idle();
        QCOMPARE(w.edtAmtSpent->text(), QStringLiteral("14.34"));
        QCOMPARE(told.size(), 2);
        QCOMPARE(told.last().second.toDouble(), 14.34);
        QCOMPARE(value->currentValue().toDouble(), 14.34);
        // Refreshed again with nothing changed: no news.
        w.RefreshPending = true;
        f.idle();
        QCOMPARE(told.size(), 2);
        platform::setAccessibilityTapForTesting(previous);
    }

    // ---- Keyboard ----

    // The commands that needed the mouse, as key sequences on the item page.
    void keyboardPaths_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<int>("sortColumn");
        // The order of the stores: Bakery, Deli, Market. The three rows that follow reach it by
        // the button, the shortcut and the menu, and their -1 says that no column is the sort
        // column afterwards.
        const QStringList shopOrder{"Bread", "Olives", "Milk"};
        QTest::newRow("button's access letter") << "Alt+V" << shopOrder << -1;
        QTest::newRow("shopping order shortcut") << "Ctrl+Alt+O" << shopOrder << -1;
        QTest::newRow("Items menu, shopping order") << "Alt+I, V" << shopOrder << -1;
        // As header clicks: every column in text order, so a quantity of 10 comes before 9.
        QTest::newRow("sort by Qty") << "Alt+I, S, Q" << QStringList{"Olives", "Milk", "Bread"} << 1;
        // Choosing the same column a second time reverses it: 1, 10, 9 becomes 9, 10, 1.
        QTest::newRow("sort by Qty twice") << "Alt+I, S, Q, Alt+I, S, Q" << QStringList{"Bread", "Milk", "Olives"}
                                           << 1;
        QTest::newRow("sort by Description") << "Alt+I, S, D" << QStringList{"Bread", "Milk", "Olives"} << 2;
        // Text and number order agree here: 0.99, 1.25, 12.10, since a full stop sorts before the
        // digit 2.
        QTest::newRow("sort by Price") << "Alt+I, S, P" << QStringList{"Olives", "Milk", "Bread"} << 3;
        QTest::newRow("sort by Amount") << "Alt+I, S, M" << QStringList{"Olives", "Milk", "Bread"} << 4;
        QTest::newRow("sort by Store") << "Alt+I, S, S" << QStringList{"Bread", "Olives", "Milk"} << 5;
        QTest::newRow("sort by Aisle") << "Alt+I, S, A" << QStringList{"Olives", "Milk", "Bread"} << 6;
        // Bread and Olives have no notes, so they come before "low fat" and keep the order they
        // had in the list.
        QTest::newRow("sort by Notes") << "Alt+I, S, N" << QStringList{"Bread", "Olives", "Milk"} << 7;
    }
    void keyboardPaths()
    {
        QFETCH(QString, keys);
        QFETCH(QStringList, order);
        QFETCH(int, sortColumn);
        MainFormFixture f;
        TMainForm& w = *f.form;
        w.Items->setRows(Rows());
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.List->setFocus();
        // Cleared after the list is filled, so that the flag checked at the end can only come from
        // the keys.
        w.Modified = false;
        TypeKeys(keys);
        // Tries again while events run, so a command that is carried out slightly later than its
        // key press still counts.
        QTRY_COMPARE(Descriptions(w), order);
        QVERIFY(!QApplication::activePopupWidget());
        QCOMPARE(SortColumn, sortColumn);
        // A header sort is no change of the list; the shopping order is.
        QCOMPARE(w.Modified, sortColumn < 0);
        QCOMPARE(w.ShopOrderSorted, sortColumn < 0);
    }

    // Alt and a label's underlined letter move to its box in the item dialog.
    void itemDialogAccessLetters_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("box");
        QTest::newRow("Qty") << "Alt+Q" << "edtQty";
        QTest::newRow("Item") << "Alt+I" << "edtItem";
        QTest::newRow("Price") << "Alt+P" << "edtPrice";
        QTest::newRow("Store") << "Alt+T" << "cbStores";
        QTest::newRow("Aisle") << "Alt+A" << "cbAisle";
        QTest::newRow("Notes") << "Alt+N" << "edtNotes";
    }
    void itemDialogAccessLetters()
    {
        QFETCH(QString, keys);
        QFETCH(QString, box);
        MainFormFixture f;
        TItemForm* dlg = f.form->ItemForm;
        // The dialog is used modally: the keys are typed while it runs.
        QWidget* focusAtStart = nullptr;
        QWidget* focusAfter = nullptr;
        bool stillOpen = false;
        // Queued before exec() because exec() blocks. The lambda only records what it sees: a
        // failed check in here would return before reject(), and the dialog would stay open.
        QTimer::singleShot(0, dlg, [&] {
            dlg->activateWindow();
            (void)QTest::qWaitFor([dlg] { return dlg->isActiveWindow(); }, 2000);
            focusAtStart = QApplication::focusWidget();
            if (box == QLatin1String("edtItem"))
                dlg->edtNotes->setFocus();
            TypeKeys(keys);
            focusAfter = QApplication::focusWidget();
            // Read before reject() closes the dialog, so it shows what the key alone did.
            stillOpen = dlg->isVisible();
            dlg->reject();
        });
        dlg->exec();
        QCOMPARE(focusAtStart, static_cast<QWidget*>(dlg->edtItem));
        auto* target = dlg->findChild<QWidget*>(box);
        QVERIFY(focusAfter);
        // In a combo box the focus may sit in the line edit inside it, so a descendant of the
        // expected box is accepted too.
        QVERIFY2(focusAfter == target || target->isAncestorOf(focusAfter), qPrintable(focusAfter->objectName()));
        QVERIFY(stillOpen); // no button was pressed
    }

    // The About box's link takes the focus by Tab and opens with Enter; the box stays.
    void aboutLinkByKeyboard()
    {
        QList<QUrl> opened;
        platform::setUrlOpener([&](const QUrl& u) { opened << u; });
        TAboutForm about(nullptr);
        about.show();
        about.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&about));
        // The starting point of a round trip: Tab goes from the OK button to the link, and a
        // second Tab comes back to the button, where Return closes the box.
        QCOMPARE(QApplication::focusWidget(), about.btnClose);
        TypeKeys(QStringLiteral("Tab"));
        QCOMPARE(QApplication::focusWidget(), about.Label1);
        TypeKeys(QStringLiteral("Return"));
        QCOMPARE(opened, QList<QUrl>{QUrl(TAboutForm::homePage())});
        QVERIFY(about.isVisible());
        // Its accessible press action opens it too.
        Accessible(about.Label1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // One opening from Return and one from the press action, so neither of them fires twice.
        QCOMPARE(opened.size(), 2);
        TypeKeys(QStringLiteral("Tab"));
        QCOMPARE(QApplication::focusWidget(), about.btnClose);
        TypeKeys(QStringLiteral("Return"));
        QVERIFY(!about.isVisible());
        platform::setUrlOpener({});
    }

    // Tab leaves the report; Ctrl+Tab types a tab into it.
    void tabInTheReport()
    {
        MainFormFixture f;
        TMainForm& w = *f.form;
        w.Items->setRows(Rows());
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.PageControl->setCurrentWidget(w.tsReport);
        w.rpt->setFocus();
        QVERIFY(w.rpt->hasFocus());
        const QString before = w.rpt->toPlainText();
        QVERIFY(!before.isEmpty());
        TypeKeys(QStringLiteral("Ctrl+Tab"));
        // The tab lands in front of the old text, as the cursor is still at the start of the
        // report.
        QCOMPARE(w.rpt->toPlainText(), QLatin1Char('\t') + before);
        // A tab widget normally changes pages on Ctrl+Tab, so this makes sure the report took the
        // key first.
        QCOMPARE(w.PageControl->currentWidget(), w.tsReport);
        TypeKeys(QStringLiteral("Tab"));
        QVERIFY(!w.rpt->hasFocus());
        QCOMPARE(w.rpt->toPlainText(), QLatin1Char('\t') + before);
        w.rpt->setFocus();
        TypeKeys(QStringLiteral("Shift+Tab"));
        QVERIFY(!w.rpt->hasFocus());
    }

    // ---- Colours ----

    void contrast_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("dark");
        // Four windows in two palettes make eight rows. The text is also the selector: contrast()
        // branches on its first word, and what matches none of main, report or item is treated as
        // the About box.
        for (const char* window : {"main window with the search open", "report page", "item dialog", "About box"}) {
            QTest::newRow((QByteArray(window) + ", light").constData()) << QString::fromLatin1(window) << false;
            QTest::newRow((QByteArray(window) + ", dark").constData()) << QString::fromLatin1(window) << true;
        }
    }
    void contrast()
    {
        QFETCH(QString, window);
        QFETCH(bool, dark);
        // Declared before the fixture, so it is destroyed after it and the old palette returns
        // once the windows are gone. The dark palette is also set before the windows are built, so
        // they choose their colours from it.
        const AppLook restore;
        if (dark)
            QApplication::setPalette(DarkPalette());
        MainFormFixture f;
        TMainForm& w = *f.form;
        w.Items->setRows(Rows());
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        if (window.startsWith(QLatin1String("main"))) {
            w.List->setFocus();
            // Typing B opens the search strip and jumps to Bread at row 1, so the picture includes
            // the strip and a selected row.
            TypeKeys(QStringLiteral("B"));
            QVERIFY(w.pnlSearch->isVisible());
            QCOMPARE(w.SelectedRow(), 1);
            CheckContrast(&w, 20);
        } else if (window.startsWith(QLatin1String("report"))) {
            w.PageControl->setCurrentWidget(w.tsReport);
            w.rpt->setFocus();
            CheckContrast(&w, 5);
        } else if (window.startsWith(QLatin1String("item"))) {
            TItemForm* dlg = w.ItemForm;
            // Every box gets a text, because empty ones are not listed as text areas and would go
            // unjudged.
            dlg->edtQty->setText(QStringLiteral("2"));
            dlg->edtItem->setText(QStringLiteral("Milk"));
            dlg->edtPrice->setText(QStringLiteral("1.25"));
            dlg->cbStores->setEditText(QStringLiteral("Market"));
            dlg->cbAisle->setEditText(QStringLiteral("3"));
            dlg->edtNotes->setText(QStringLiteral("low fat"));
            dlg->show();
            QVERIFY(QTest::qWaitForWindowExposed(dlg));
            // Makes sure that selected text is in the picture, so the highlight colours are judged
            // along with the ordinary ones.
            QVERIFY(dlg->edtItem->hasSelectedText());
            CheckContrast(dlg, 13);
            dlg->hide();
        } else {
            TAboutForm about(&w);
            about.show();
            QVERIFY(QTest::qWaitForWindowExposed(&about));
            CheckContrast(&about, 9);
        }
    }

    // The current cell of the list is drawn with a frame of its own, in the light theme and
    // a dark one: it stands out from the selection at 3:1 or better (what the accessibility
    // guidelines ask of a focus mark), and the other cells of the row have none.
    void currentCellFrame_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void currentCellFrame()
    {
        QFETCH(bool, dark);
        const AppLook restore;
        if (dark)
            QApplication::setPalette(DarkPalette());
        MainFormFixture f;
        TMainForm& w = *f.form;
        w.Items->setRows(Rows());
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.List->setFocus();
        TypeKeys(QStringLiteral("Down, Right, Right"));
        QCOMPARE(w.List->currentIndex(), w.Items->index(0, columnIndex(Column::Price)));
        QTest::qWait(20);
        const QPixmap grabbed = w.List->viewport()->grab();
        const QImage shot = grabbed.toImage().convertToFormat(QImage::Format_RGB32);
        const qreal dpr = grabbed.devicePixelRatio();
        const QColor selection = w.List->palette().color(QPalette::Active, QPalette::Highlight);
        // The share of the points just inside a cell's edges that stand out from the selection.
        auto framed = [&](int column) {
            QRect cell;
            if (!w.CellRect(0, column, cell))
                return -1.0;
            const QRect inside = cell.adjusted(0, 0, -1, -1); // within the grid lines
            QList<QPoint> edge;
            for (int x = inside.left(); x <= inside.right(); ++x)
                edge << QPoint(x, inside.top()) << QPoint(x, inside.bottom());
            for (int y = inside.top() + 1; y < inside.bottom(); ++y)
                edge << QPoint(inside.left(), y) << QPoint(inside.right(), y);
            int standing = 0;
            for (const QPoint& p : edge) {
                const QPoint device(int(p.x() * dpr), int(p.y() * dpr));
                if (platform::contrastRatio(QColor::fromRgb(shot.pixel(device)), selection) >= 3.0)
                    ++standing;
            }
            return double(standing) / edge.size();
        };
        QVERIFY2(framed(columnIndex(Column::Price)) > 0.95,
                 qPrintable(QString::number(framed(columnIndex(Column::Price)))));
        for (const int other : {int(columnIndex(Column::Item)), int(columnIndex(Column::Amount))})
            QVERIFY2(framed(other) < 0.5, qPrintable(QString::number(framed(other))));
        // Without the keyboard the list shows no current cell.
        w.edtAmtSpent->setFocus();
        QTest::qWait(20);
        const QImage away = w.List->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QRect cell;
        QVERIFY(w.CellRect(0, columnIndex(Column::Price), cell));
        const QPoint corner(int(cell.left() * dpr), int(cell.top() * dpr));
        QVERIFY(platform::contrastRatio(QColor::fromRgb(away.pixel(corner)),
                                        QColor::fromRgb(shot.pixel(corner))) > 1.5);
    }

    // The designed colours stay as designed in the light theme.
    void lightThemeKeepsTheDesign()
    {
        MainFormFixture f(false);
        TAboutForm about(f.form.get());
        QCOMPARE(f.form->ItemForm->palette().color(QPalette::Window), QColor(192, 220, 192));
        QCOMPARE(f.form->pnlSearch->palette().color(QPalette::Window), QColor(192, 220, 192));
        // Unlike its neighbours, the report's background is not a fixed colour: it follows the
        // tool tip colour of the current palette.
        QCOMPARE(f.form->rpt->palette().color(QPalette::Base), QApplication::palette().color(QPalette::ToolTipBase));
        QCOMPARE(about.palette().color(QPalette::Window), QColor(255, 251, 240));
        QCOMPARE(about.Label1->palette().color(QPalette::Link), QColor(Qt::blue));
    }

    // ---- Fonts ----

    // A larger application font makes the windows larger, and every text fits in its
    // control and its control in its window.
    void largerFont_data()
    {
        // 0 means that the application font is left alone.
        QTest::addColumn<int>("points");
        QTest::newRow("default font") << 0;
        QTest::newRow("14 points") << 14;
    }
    void largerFont()
    {
        QFETCH(int, points);
        const AppLook restore;
        const QSize designedAbout(410, 330);
        if (points > 0) {
            QFont big = QApplication::font();
            big.setPointSize(points);
            QApplication::setFont(big);
        }
        // Compared with each size test below, so the check works both ways: at 14 points the
        // windows must exceed their designed size, and with the default font they must not.
        const bool larger = points > 0;
        MainFormFixture f;
        TMainForm& w = *f.form;
        w.Items->setRows(Rows());
        TAboutForm about(&w);
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        QCOMPARE(about.width() > designedAbout.width(), larger);
        QCOMPARE(about.height() > designedAbout.height(), larger);
        TItemForm* dlg = w.ItemForm;
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg));
        QCOMPARE(dlg->width() > 559, larger);

        for (QWidget* window : {static_cast<QWidget*>(&about), static_cast<QWidget*>(dlg)}) {
            const QRect inside = window->rect().adjusted(0, -1, 0, 0); // labels at -1 as designed
            for (QWidget* c : window->findChildren<QWidget*>()) {
                // Only direct children, because geometry() is relative to the parent and can be
                // held against the window's rectangle for those alone.
                if (!c->isVisible() || c->parentWidget() != window)
                    continue;
                const QString what = window->objectName() + QLatin1Char('.') +
                                     (c->objectName().isEmpty() ? QString::fromLatin1(c->metaObject()->className())
                                                                : c->objectName());
                // The picture is the one control that may reach past the window's edge.
                QVERIFY2(inside.contains(c->geometry()) || c == about.Image2, qPrintable(what + " outside"));
                if (auto* label = qobject_cast<QLabel*>(c); label && !label->text().isEmpty()) {
                    // A wrapping label needs the height that its text takes at its present width;
                    // a one-line label needs its hinted height and, checked below, its hinted
                    // width too.
                    const int needed =
                        label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
                    QVERIFY2(label->height() >= needed, qPrintable(what + " cut at the bottom"));
                    if (!label->wordWrap())
                        QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(what + " cut at the side"));
                }
                if (auto* button = qobject_cast<QPushButton*>(c)) {
                    // The ampersand marks the access letter and is not drawn, so it must not count
                    // towards the width.
                    const QString text = button->text().remove(QLatin1Char('&'));
                    QVERIFY2(button->width() > button->fontMetrics().horizontalAdvance(text), qPrintable(what));
                    QVERIFY2(button->height() > button->fontMetrics().height(), qPrintable(what));
                }
                if (auto* edit = qobject_cast<QLineEdit*>(c))
                    QVERIFY2(edit->height() >= edit->fontMetrics().height() + 2, qPrintable(what + " too low"));
            }
        }
        // Captions and fields of the About box's rows stand apart.
        for (int i = 0; i < 3; ++i)
            QVERIFY(about.RowLabels[i]->geometry().right() < about.RowFields[i]->x());
        // The list and the report in the fixed-pitch family, at the application font's size.
        const double appPoints = QApplication::font().pointSizeF();
        // Compared as fractional point sizes with the application's own, so the check holds for
        // the default font as well as for 14 points.
        QCOMPARE(w.List->font().pointSizeF(), appPoints);
        QCOMPARE(w.rpt->font().pointSizeF(), appPoints);
        // QFontInfo describes the font that is really used, which can differ from the family that
        // was asked for.
        QVERIFY(QFontInfo(w.rpt->font()).fixedPitch());
        // Rows and columns grow with it.
        QVERIFY(w.List->visualRect(w.Items->index(0, 1)).height() >= QFontMetrics(w.List->font()).height());
        // 150 is the width that the description column does not exceed with the default font; the
        // window's least height is held against 225 in the same way.
        QCOMPARE(w.List->columnWidth(2) > 150, larger);
        QCOMPARE(w.minimumHeight() > 225, larger);
    }
};

// Creates the full QApplication that widgets, palettes and focus need.
QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
