// The main window as the user meets it: start-up in a folder with or without the default
// list and name files, the status line's queue, the caption, the menus and closing.

#include "MainFormFixture.h"
#include "ShownName.h"
#include "gui/pt_AboutBox.h"
#include "gui/pt_main.h"
#include "core/rows/ItemModel.h"
#include "gui/ReportView.h"
#include "platform/RecentFiles.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTimer>
#include <QTreeView>
#include <QWindow>

namespace {
// Flattens a menu into one string per entry so that a single comparison covers order, caption and
// key. An entry without a shortcut keeps the bare bar ("E&xit|"), and a submenu appears by its own
// title only; its entries are not followed. PortableText keeps the key names the same on each
// platform.
QStringList menuEntries(const QList<QAction*>& actions)
{
    QStringList out;
    for (QAction* a : actions)
        out << (a->isSeparator() ? QStringLiteral("-")
                                 : a->text() + QLatin1Char('|') + a->shortcut().toString(QKeySequence::PortableText));
    return out;
}

// The title is compared with its ampersand, so "&File" finds the menu and "File" does not. The
// result is null when no title matches, and also when the matching entry has no menu.
QMenu* topMenu(TMainForm& form, const QString& title)
{
    for (QAction* a : form.menuBar()->actions())
        if (a->text() == title)
            return a->menu();
    return nullptr;
}

// The tests write files by relative name into the working directory, and a window reads its
// start-up files from there. This one object is therefore shared by the whole run: initTestCase()
// claims the folder once, and init() empties it before each test.
OwnTestFolder g_folder;

// Closes the first modal dialog that opens while it lives and keeps its class name.
class ModalCloser final : public QObject {
public:
    // Polling starts at construction, so the object must be made before the command that opens the
    // dialog. A modal dialog keeps its caller waiting in a nested event loop, and only something
    // already queued for that loop can close it.
    ModalCloser() { poll(); }
    QString shown;

private:
    // Each pass is a single shot that arms the next one. Since `this` is the timer's context
    // object, a shot still pending when the closer is destroyed is dropped and does not run on a
    // dead object.
    void poll()
    {
        QTimer::singleShot(0, this, [this] {
            // The cast gives null when nothing is modal and also when the modal widget is no
            // QDialog; polling goes on in both cases.
            if (auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                shown = QString::fromLatin1(dlg->metaObject()->className());
                dlg->reject();
                // Returning without another poll() ends the watch, so a second dialog would stay
                // open and `shown` keeps the first name.
                return;
            }
            poll();
        });
    }
};

// A click as a user makes it: the press, an idle moment, the release.
void click(MainFormFixture& f, QWidget* on, const QPoint& at)
{
    QTest::mousePress(on, Qt::LeftButton, Qt::NoModifier, at);
    // Work that the window puts off until it is idle runs here with the button still down, so a
    // command that such work greys or replaces would show up as a click that does nothing.
    f.idle();
    QTest::mouseRelease(on, Qt::LeftButton, Qt::NoModifier, at);
}

// Opens the menu of that object name as a user does (a menu bar title by its access letter,
// the list's pop-up by the Menu key, the report's by Shift+F10, a submenu by a click on its
// entry) and clicks its entry `entry`, which must be a command of that name.
void chooseFromMenu(MainFormFixture& f, const QStringList& path)
{
    TMainForm& w = *f.form;
    // The first element of the path names a menu, those in the middle name submenus, and the last
    // names the command. A failed check in this helper returns to the caller, which goes on; there
    // the count of triggered commands stays at 0.
    auto* menu = w.findChild<QMenu*>(path.first());
    QVERIFY2(menu, qPrintable(path.first()));
    // The two pop-ups belong to a widget, so their key goes to that widget. A menu bar title is
    // opened by the sequence its ampersand gives, "&File" giving Alt+F, sent to the widget with
    // the focus; some widget must therefore have it.
    if (menu == w.puList)
        QTest::keyClick(w.List, Qt::Key_Menu);
    else if (menu == w.puReportView)
        QTest::keyClick(w.rpt, Qt::Key_F10, Qt::ShiftModifier);
    else
        QTest::keySequence(QApplication::focusWidget(), QKeySequence::mnemonic(menu->title()));
    QTRY_VERIFY2(menu->isVisible(), qPrintable(path.first()));
    // A submenu's entry is matched by the object name of the menu it opens, a command by its own.
    // For File1/OpenRecent1/ClearRecent1, step 1 finds the entry that opens OpenRecent1, clicks it
    // and makes that menu the current one; step 2 finds ClearRecent1 in it and clicks.
    for (qsizetype i = 1; i < path.size(); ++i) {
        QAction* entry = nullptr;
        for (QAction* a : menu->actions())
            if (a->objectName() == path[i] || (a->menu() && a->menu()->objectName() == path[i]))
                entry = a;
        QVERIFY2(entry, qPrintable(path[i]));
        QVERIFY2(entry->isEnabled(), qPrintable(path[i] + " is greyed"));
        // The rectangle is in the menu's own coordinates, which are also those that click() sends
        // to the menu.
        const QPoint at = menu->actionGeometry(entry).center();
        if (entry->menu()) {
            click(f, menu, at);
            menu = entry->menu();
            // The next step asks this submenu for the place of an entry, so it has to be on the
            // screen first.
            QTRY_VERIFY2(menu->isVisible(), qPrintable(path[i]));
            continue;
        }
        // Comparing pointers shows that the entry is the very action the window knows by that
        // name, so the spy that the caller put on the action sees this click.
        QCOMPARE(entry, command(w, path[i].toLatin1().constData()));
        click(f, menu, at);
    }
}
} // namespace

// Qt Test runs the private slots in the order they are declared; a slot ending in _data supplies
// the rows for the one it is named after. Each test makes its own MainFormFixture, so no window
// carries over. With `false` the window is built but has not had its first activation, as
// initialFields() checks; without an argument it has been activated and is visible.
class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    // When this check fails, Qt Test runs none of the tests, and so init() never empties a folder
    // that was not claimed.
    void initTestCase()
    {
        QVERIFY2(g_folder.claim(), "run it through ctest: it empties its working directory");
    }
    // Runs before each data row as well as before each plain test, so rows of one table cannot see
    // each other's files.
    void init() { g_folder.empty(); }
    // The layout direction belongs to the application and would reach the windows of later tests.
    // It is put back here because a failed check leaves the test function at once, while cleanup()
    // still runs.
    void cleanup() { QApplication::setLayoutDirection(Qt::LeftToRight); }

    // The message about the missing list comes with the first activation and not with
    // construction: nameFilesAreLoaded() has no list file either, but its window is not activated
    // and its status line is empty.
    void startInAnEmptyFolder()
    {
        MainFormFixture f;
        TMainForm& w = *f.form;
        QCOMPARE(w.windowTitle(), QStringLiteral("Shopping List"));
        QCOMPARE(w.StatusText(), QStringLiteral("Shopping List file not found."));
        QVERIFY(w.StatusTimer->isActive());
        QCOMPARE(w.StatusTimer->interval(), 5000);
        QCOMPARE(w.Items->rowCount(), 0);
        QCOMPARE(w.StoreList.count(), 0);
        QCOMPARE(w.AisleList.count(), 0);
        QCOMPARE(w.FileName(), QString());
        QCOMPARE(w.PageControl->currentWidget(), w.tsList);
        QCOMPARE(w.edtAmtSpent->text(), QStringLiteral("0.00"));
        QVERIFY(w.pnlSearch->isHidden());
        // One interval later the line is empty and the timer stopped.
        w.StatusTimerTimer();
        QCOMPARE(w.StatusText(), QString());
        QVERIFY(!w.StatusTimer->isActive());
        QVERIFY(f.dialogs.asked.isEmpty());
    }

    void initialFields()
    {
        MainFormFixture f(false);
        TMainForm& w = *f.form;
        QCOMPARE(w.SearchText, QString());
        QVERIFY(!w.Modified);
        QVERIFY(w.ReportStale);
        QVERIFY(w.ShopOrderAscending);
        QVERIFY(!w.ShopOrderSorted);
        QVERIFY(!w.RefreshPending);
        QCOMPARE(w.EditColumn, int(columnIndex(Column::Qty))); // the current cell starts on Qty
        QVERIFY(w.StatusQueue.isEmpty());
        // These four are not reached through the window, so they can outlive it. The values have
        // to be right for each new window in the process, whatever an earlier test did with the
        // one before.
        QVERIFY(FirstActivation);
        QCOMPARE(SortColumn, -1);
        QVERIFY(!SortAscending);
        QVERIFY(!ReportSortAscending);
        // 550 wide, or what the tab row needs with this platform's fonts.
        QVERIFY(w.minimumWidth() >= 550);
        QCOMPARE(w.minimumHeight(), 225);
        QCOMPARE(w.PageControl->tabText(0), QStringLiteral("Select Items"));
        QCOMPARE(w.PageControl->tabText(1), QStringLiteral("View the Shopping List"));
    }

    void listColumns()
    {
        MainFormFixture f(false);
        const QStringList expected{" ", "Qty", "Description", "Price", "Amount", "Store", "Aisle", "Notes"};
        QStringList captions;
        for (int c = 0; c < f.form->Items->columnCount(); ++c)
            captions << f.form->Items->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(captions, expected);
        // Seven widths stand against eight columns: the loop ends at index 6 (Aisle), and the
        // width of Notes, the last column, is not checked.
        const int widths[] = {20, 50, 150, 70, 80, 70, 70};
        for (int c = 0; c < 7; ++c)
            QCOMPARE(f.form->List->columnWidth(c), widths[c]);
        QCOMPARE(f.form->List->selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(f.form->List->selectionMode(), QAbstractItemView::SingleSelection);
    }

    void defaultListBecomesTheCurrentFile()
    {
        // The file has to exist before the window is made. The name is already set without any
        // activation, and a list without items is enough for it.
        MainFormFixture::writeFile("Pantrio.xml", "<ShoppingList></ShoppingList>");
        MainFormFixture f(false);
        QCOMPARE(f.form->FileName(), shown(QStringLiteral("./Pantrio.xml")));
    }

    void nameFilesAreLoaded()
    {
        // The two files differ on purpose in their form. "bakery" repeats "Bakery" in another case
        // and is dropped, leaving the first spelling. The aisles have plain line feeds and no line
        // end after the last name, and still both are read; 7 before 3 comes out as 3, 7, so the
        // names are sorted.
        MainFormFixture::writeFile("Stores.txt", "Bakery\r\nbakery\r\nDairy\r\n");
        MainFormFixture::writeFile("Aisles.txt", "7\n3");
        MainFormFixture f(false);
        QCOMPARE(f.form->StoreList.names(), (std::vector<std::string>{"Bakery", "Dairy"}));
        QCOMPARE(f.form->AisleList.names(), (std::vector<std::string>{"3", "7"}));
        // Neither the dropped duplicate nor the unfinished last line is reported to the user.
        QCOMPARE(f.form->StatusText(), QString());
    }

    // A name file that cannot be read keeps nothing from the other one, and its message
    // waits until the start-up texts are on the line, so that it can be read.
    void unreadableNameFileSkipsOnlyItself_data()
    {
        QTest::addColumn<QString>("folder"); // the name file that is a folder
        QTest::addColumn<int>("stores");
        QTest::addColumn<int>("aisles");
        // Each file holds one name, so the counts tell which one was read: 0 stores and 1 aisle
        // when Stores.txt is the folder, 1 and 0 when Aisles.txt is.
        QTest::newRow("stores file") << "Stores.txt" << 0 << 1;
        QTest::newRow("aisles file") << "Aisles.txt" << 1 << 0;
    }
    void unreadableNameFileSkipsOnlyItself()
    {
        QFETCH(QString, folder);
        QFETCH(int, stores);
        QFETCH(int, aisles);
        MainFormFixture::writeFile("Stores.txt", "Deli\r\n");
        MainFormFixture::writeFile("Aisles.txt", "3\r\n");
        // The file written above must go first, because mkdir() fails where a file of that name
        // exists.
        QVERIFY(QFile::remove(folder));
        QVERIFY(QDir().mkdir(folder)); // exists, but cannot be read as a file
        MainFormFixture f;
        QCOMPARE(f.form->StoreList.count(), stores);
        QCOMPARE(f.form->AisleList.count(), aisles);
        // The list message holds the line while the one about the name file is the only text in
        // the queue, so it appears with the next tick.
        QCOMPARE(f.form->StatusText(), QStringLiteral("Shopping List file not found."));
        QCOMPARE(f.form->StatusQueue, QStringList{folder + QStringLiteral(": is a folder, not a file; not read")});
    }

    // Destroyed while shown, with the keyboard in a cell editor of the list (as when an
    // error ends the program at start-up): no handler of the window runs on a window
    // already half gone (the sanitizer build tells).
    void destroyedWhileVisible()
    {
        MainFormFixture f;
        TMainForm& w = *f.form;
        ItemRow r;
        r.setCell(Cell::Item, "Milk");
        w.Items->setRows({r, r});
        w.SelectRow(0);
        w.List->setFocus();
        // F2 edits the current column of the selected row, so the column is set to the description
        // before the key is sent.
        w.EditColumn = columnIndex(Column::Item);
        QTest::keyClick(w.List, Qt::Key_F2);
        // The test is only worth something with an editor open. Focus on a widget other than the
        // list is the sign that the editor has it.
        QTRY_VERIFY(QApplication::focusWidget() != nullptr && QApplication::focusWidget() != w.List);
        QVERIFY(w.isVisible());
        // This destroys the window while the fixture lives on. From here `w` refers to a dead
        // object, so the last check asks the application only.
        f.form.reset();
        QCOMPARE(QApplication::focusWidget(), nullptr);
    }

    void activatingAgainDoesNotReopen()
    {
        MainFormFixture f;
        TMainForm& w = *f.form;
        // The start-up message is cleared first; if a later activation opened the list again, its
        // "not found" message would return to the empty line and start the timer.
        w.StatusTimerTimer();
        QCOMPARE(w.StatusText(), QString());
        // The handler is called once directly and once through the event that Qt sends when a
        // window becomes active, so both ways in are covered.
        w.FormActivate();
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&w, &activate);
        QCOMPARE(w.StatusText(), QString());
        QVERIFY(!w.StatusTimer->isActive());
    }

    void statusQueue()
    {
        MainFormFixture f(false);
        TMainForm& w = *f.form;
        // The first text finds the line empty, goes straight onto it and starts the timer. Later
        // ones only join the queue and leave the line alone.
        w.ShowStatus("one", 5000);
        QCOMPARE(w.StatusText(), QStringLiteral("one"));
        QVERIFY(w.StatusTimer->isActive());
        w.ShowStatus("two", 5000);
        w.ShowStatus("three", 5000);
        QCOMPARE(w.StatusText(), QStringLiteral("one"));
        QCOMPARE(w.StatusQueue, (QStringList{"two", "three"}));
        // A text equal to one waiting in the queue is queued again; one equal to the line is not.
        w.ShowStatus("two", 5000);
        w.ShowStatus("one", 5000);
        QCOMPARE(w.StatusQueue, (QStringList{"two", "three", "two"}));
        // Each tick moves the head of the queue to the line: "two", "three", then the second
        // "two". The fourth tick finds the queue empty, so it clears the line and stops the timer.
        w.StatusTimerTimer();
        QCOMPARE(w.StatusText(), QStringLiteral("two"));
        w.StatusTimerTimer();
        QCOMPARE(w.StatusText(), QStringLiteral("three"));
        w.StatusTimerTimer();
        QCOMPARE(w.StatusText(), QStringLiteral("two"));
        QVERIFY(w.StatusTimer->isActive());
        w.StatusTimerTimer();
        QCOMPARE(w.StatusText(), QString());
        QVERIFY(!w.StatusTimer->isActive());
    }

    void sameTextDoesNotRestartTheTimer()
    {
        MainFormFixture f(false);
        TMainForm& w = *f.form;
        w.ShowStatus("saved", 5000);
        // The wait makes a restart visible. About 4950 ms are left afterwards; a restarted timer
        // would be back near 5000 and exceed `left`. Equality is allowed because no measurable
        // time need pass between the two readings.
        QTest::qWait(50);
        const int left = w.StatusTimer->remainingTime();
        w.ShowStatus("saved", 5000);
        QVERIFY(w.StatusTimer->remainingTime() <= left);
        QVERIFY(w.StatusQueue.isEmpty());
    }

    // A tick during long work leaves the work's text ("Opening …", a save's count) on the
    // line; the messages come after it, none lost.
    void tickWaitsForTheWorkStatus()
    {
        MainFormFixture f(false);
        TMainForm& w = *f.form;
        w.ShowStatus("saved", 5000);
        w.ShowStatus("next", 5000);
        // The work text covers the line without taking part in the queue. The tick during the work
        // neither removes "saved" nor takes "next"; EndWorkStatus() brings "saved" back, and only
        // the tick after that moves on to "next".
        w.ShowWorkStatus("Opening ./big.xml...");
        w.StatusTimerTimer();
        QCOMPARE(w.StatusText(), QStringLiteral("Opening ./big.xml..."));
        QCOMPARE(w.StatusQueue, QStringList{"next"});
        w.EndWorkStatus();
        QCOMPARE(w.StatusText(), QStringLiteral("saved"));
        w.StatusTimerTimer();
        QCOMPARE(w.StatusText(), QStringLiteral("next"));
    }

    void tickClearsADirectWrite()
    {
        MainFormFixture f(false);
        TMainForm& w = *f.form;
        w.ShowStatus("a", 5000);
        // This write goes round the queue and replaces "a" on the line while the timer of "a"
        // keeps running. The tick finds nothing waiting and empties the line, whoever wrote the
        // text on it.
        w.SetStatusText("Search: m");
        w.StatusTimerTimer();
        QCOMPARE(w.StatusText(), QString());
    }

    void statusTimerRunsForReal()
    {
        MainFormFixture f(false);
        TMainForm& w = *f.form;
        // What each tick left on the line, however late the ticks come on a busy machine.
        QStringList shown;
        // Slots run in the order they were connected. The window connected its own handler when it
        // was built, so this one reads the line after the tick has done its work: "second" after
        // the first tick, nothing after the second.
        connect(w.StatusTimer, &QTimer::timeout, &w, [&] { shown << w.StatusText(); });
        w.ShowStatus("first", 300);
        w.ShowStatus("second", 300);
        // Two intervals of 300 ms are expected; the long limit only matters on a slow machine,
        // since the wait ends as soon as the timer stops.
        QTRY_VERIFY_WITH_TIMEOUT(!w.StatusTimer->isActive(), 30000);
        QCOMPARE(shown, (QStringList{"second", ""}));
    }

    void caption_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("caption");
        QTest::newRow("relative default") << "./Pantrio.xml" << "Shopping List Manager - Pantrio.xml";
        QTest::newRow("absolute") << "/home/me/lists/weekly.xml" << "Shopping List Manager - weekly.xml";
        // Elsewhere than on Windows a backslash is a character of the name; there it separates folders.
        QTest::newRow("backslashes") << "/home/me/C:\\lists\\party.xml"
                                     << (QDir::separator() == QLatin1Char('/')
                                             ? QStringLiteral("Shopping List Manager - C:\\lists\\party.xml")
                                             : QStringLiteral("Shopping List Manager - party.xml"));
        QTest::newRow("bare name") << "plain.xml" << "Shopping List Manager - plain.xml";
        // In a window title Qt takes "[*]" as the place for the mark of a modified document and
        // removes it from the shown text. A name containing it must come through unchanged, so the
        // title has to be escaped before it is set.
        QTest::newRow("placeholder-like text kept") << "/tmp/week[*]1.xml" << "Shopping List Manager - week[*]1.xml";
        // Qt reads a doubled "[*][*]" as one literal "[*]", so this name set as it stands would
        // lose three characters. The unfinished "[*" is no placeholder and must not be altered
        // either.
        QTest::newRow("two of them") << "a[*][*]b[*.xml" << "Shopping List Manager - a[*][*]b[*.xml";
        QTest::newRow("empty") << "" << "Shopping List Manager - ";
    }
    void caption()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, caption);
        MainFormFixture f(false);
        // Creates the native window without showing it; until then windowHandle() is null. The
        // native title is what remains after Qt has dealt with placeholders, whereas windowTitle()
        // would return the text as it was set.
        f.form->createWinId();
        QCOMPARE(f.form->windowHandle()->title(), QStringLiteral("Shopping List"));
        // Setting the name comes first, since the caption is made from the current file name.
        f.form->SetFileName(fileName);
        f.form->UpdateCaption();
        // What the window system shows, after the window's own title processing.
        QCOMPARE(f.form->windowHandle()->title(), caption);
    }

    // The tab row from the minimum window size up, in both layout directions: both tabs
    // whole, the amount box at its designed size, the whole button, nothing overlapping.
    void tabRowFitsAtEverySize_data()
    {
        QTest::addColumn<bool>("rightToLeft");
        QTest::addColumn<int>("extraWidth");
        // Two directions times five widths give ten rows, from the exact minimum to 700 pixels
        // above it.
        for (const bool rtl : {false, true}) {
            for (const int extra : {0, 1, 45, 160, 700}) {
                const QByteArray name = (rtl ? "right to left, minimum + " : "left to right, minimum + ") +
                                        QByteArray::number(extra);
                QTest::newRow(name.constData()) << rtl << extra;
            }
        }
    }
    void tabRowFitsAtEverySize()
    {
        QFETCH(bool, rightToLeft);
        QFETCH(int, extraWidth);
        // Set before the fixture makes the window, so that the window is built and laid out in
        // this direction from the start.
        QApplication::setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        MainFormFixture f;
        TMainForm& w = *f.form;
        QVERIFY(w.minimumWidth() >= 550);
        QCOMPARE(w.minimumHeight(), 225);
        w.resize(w.minimumWidth() + extraWidth, w.minimumHeight());
        // Lets the pending resize and layout events run; geometry read before that could still be
        // the old one.
        QTest::qWait(0);
        // Makes sure the window really took the width asked for, since the checks below would
        // otherwise describe another size than the row names.
        QCOMPARE(w.width(), w.minimumWidth() + extraWidth);

        // The tab row, the amount panel and the button are all compared in the coordinates of
        // pnlData. The label and the box inside the panel are compared in the panel's own.
        const QRect area = w.pnlData->rect();
        const QTabBar* bar = w.PageControl->tabBar();
        QVERIFY(bar->width() >= bar->sizeHint().width()); // no tab text cut short
        const QRect panel = w.pnlAmtSpent->geometry();
        const QRect button = w.btnStoreSort->geometry();
        for (int i = 0; i < bar->count(); ++i) {
            // tabRect() is relative to the tab bar, so its corner is mapped to pnlData; only then
            // can it be compared with the geometry of the panel and the button.
            const QRect tab(bar->mapTo(w.pnlData, bar->tabRect(i).topLeft()), bar->tabRect(i).size());
            QVERIFY2(area.contains(tab), qPrintable(QStringLiteral("tab %1 cut").arg(i)));
            QVERIFY2(!tab.intersects(panel), qPrintable(QStringLiteral("tab %1 under the amount").arg(i)));
            QVERIFY2(!tab.intersects(button), qPrintable(QStringLiteral("tab %1 under the button").arg(i)));
        }
        QVERIFY(area.contains(panel));
        QVERIFY(area.contains(button));
        QVERIFY(!panel.intersects(button));
        QVERIFY(button.width() >= w.btnStoreSort->sizeHint().width());
        QCOMPARE(w.edtAmtSpent->size(), QSize(65, 19));
        QVERIFY(w.pnlAmtSpent->rect().contains(w.edtAmtSpent->geometry()));
        QVERIFY(w.pnlAmtSpent->rect().contains(w.lblAmtSpent->geometry()));
        QVERIFY(w.lblAmtSpent->width() >= w.lblAmtSpent->sizeHint().width());
        QVERIFY(!w.lblAmtSpent->geometry().intersects(w.edtAmtSpent->geometry()));
        // The label reads towards the box in either direction.
        QCOMPARE(w.lblAmtSpent->x() < w.edtAmtSpent->x(), !rightToLeft);
    }

    // A large amount spent is shown whole: a box that showed "49,338.17" for 149,338.17
    // would tell the user a wrong sum. The box keeps its designed size while the amount
    // fits, and the tab row stays whole and apart in both directions.
    void amountSpentShownWhole_data()
    {
        QTest::addColumn<bool>("rightToLeft");
        QTest::addColumn<QString>("price");
        for (const bool rtl : {false, true}) {
            const char* dir = rtl ? "right to left, " : "left to right, ";
            for (const char* price : {"1.25", "149,338.17", "1,501,743.56", "987,654,321,012.34"})
                QTest::newRow((QByteArray(dir) + price).constData()) << rtl << QString::fromLatin1(price);
        }
    }
    void amountSpentShownWhole()
    {
        QFETCH(bool, rightToLeft);
        QFETCH(QString, price);
        QApplication::setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        MainFormFixture f;
        TMainForm& w = *f.form;
        w.resize(w.minimumWidth(), w.minimumHeight());
        const std::string money = price.toStdString();
        // With quantity 1 the same text serves as price and amount, and it is the only row, so the
        // total in the box must read exactly like the price, separators included.
        w.Items->setRows({ItemRow(true, false, {"1", "Piano", money, money, "", "", ""})});
        // The flag asks for the totals to be worked out at the next idle moment. idle() does that,
        // and the zero wait after it lets the layout follow the new width of the box before
        // anything is measured.
        w.RefreshPending = true;
        f.idle();
        QTest::qWait(0);

        QLineEdit* box = w.edtAmtSpent;
        QCOMPARE(box->text(), price);
        // Every character is in view: the left end of the box lies before the first one,
        // the right end after the last.
        const QRect inside = box->contentsRect();
        // cursorPositionAt() gives the text position nearest to a point. For "149,338.17", ten
        // characters long, the left edge must give 0 and the right edge 10. A box too narrow for
        // it would have scrolled, and one of the two edges would give a position inside the text.
        QCOMPARE(box->cursorPositionAt(QPoint(inside.left() + 1, inside.center().y())), 0);
        QCOMPARE(box->cursorPositionAt(QPoint(inside.right() - 1, inside.center().y())),
                 static_cast<int>(price.size()));
        if (price == QLatin1String("1.25"))
            QCOMPARE(box->size(), QSize(65, 19));
        // Only the width may grow with the amount; the height stays the same for all four prices.
        QCOMPARE(box->height(), 19);

        const QRect area = w.pnlData->rect();
        const QRect panel = w.pnlAmtSpent->geometry();
        const QRect button = w.btnStoreSort->geometry();
        // The window was put at its minimum width before the amount was known. A wider box may
        // raise that minimum, and the window must then have grown with it.
        QVERIFY(w.width() >= w.minimumWidth());
        QVERIFY(area.contains(panel));
        QVERIFY(area.contains(button));
        QVERIFY(!panel.intersects(button));
        QVERIFY(w.pnlAmtSpent->rect().contains(box->geometry()));
        QVERIFY(!w.lblAmtSpent->geometry().intersects(box->geometry()));
        const QTabBar* bar = w.PageControl->tabBar();
        for (int i = 0; i < bar->count(); ++i) {
            const QRect tab(bar->mapTo(w.pnlData, bar->tabRect(i).topLeft()), bar->tabRect(i).size());
            QVERIFY(!tab.intersects(panel));
        }

        // Back to a small amount: the box returns to its designed size.
        w.Items->setRows({});
        // The flag is set again because the first refresh has used it up, and the box can shrink
        // only when the total is worked out anew.
        w.RefreshPending = true;
        f.idle();
        QCOMPARE(box->size(), QSize(65, 19));
    }

    void mainMenu()
    {
        MainFormFixture f(false);
        TMainForm& w = *f.form;
        QStringList titles;
        for (QAction* a : w.menuBar()->actions())
            titles << a->text();
        QCOMPARE(titles, (QStringList{"&File", "&Items", "&Help"}));
        QCOMPARE(menuEntries(topMenu(w, "&File")->actions()),
                 (QStringList{"&Create a New Shopping List|Ctrl+Alt+N", "&Open Shopping List...|Ctrl+O",
                              "Open Rec&ent|", "&Save Shopping List|Ctrl+S", "Save Shopping List &As...|Ctrl+Alt+A",
                              "Save As &Default List|Ctrl+Alt+D", "-", "Save Selected Items to &New List...|Ctrl+L",
                              "-", "Create / &Refresh the Shopping List...|F5", "&Print...|Ctrl+P",
                              "Print Pre&view...|Ctrl+Shift+P", "-", "E&xit|"}));
        // Open Recent and Sort by show no key here because they are submenus. The entries of the
        // second are compared separately through SortBy1.
        QCOMPARE(menuEntries(topMenu(w, "&Items")->actions()),
                 (QStringList{"Und&o|Ctrl+Z", "&Redo|Ctrl+Shift+Z", "-", "&Copy|Ctrl+C", "&Paste|Ctrl+V", "-",
                              "Add a &New Item|Ctrl+N",
                              "&Delete the Selected Item|Ctrl+D",
                              "D&uplicate the Current Item...|Ctrl+Alt+U", "-", "Select &All Items|Ctrl+A",
                              "&Unselect All Items|Ctrl+U", "-", "&View Shopping Order|Ctrl+Alt+O", "&Sort by|"}));
        QCOMPARE(menuEntries(w.SortBy1->actions()),
                 (QStringList{"&Qty|", "&Description|", "&Price|", "A&mount|", "&Store|", "&Aisle|", "&Notes|"}));
        QCOMPARE(menuEntries(topMenu(w, "&Help")->actions()), (QStringList{"&About Shopping List...|"}));
    }

    // The menu titles and the entries of the File and Help menus all have an access letter,
    // and no two in one menu share one, so Alt and a letter reach exactly one of them.
    void accessLettersAreThereAndUnique()
    {
        MainFormFixture f(false);
        TMainForm& w = *f.form;
        // mnemonic() turns "&File" into Alt+F and gives an empty sequence for a text without an
        // ampersand. Comparing sequences also makes "&n" and "&N" the same letter, as they are on
        // the keyboard.
        const auto letterOf = [](const QString& text) {
            return QKeySequence::mnemonic(text).toString(QKeySequence::PortableText);
        };
        const auto checkMenu = [&](const QString& name, const QList<QAction*>& actions) {
            QStringList letters;
            for (QAction* a : actions) {
                if (a->isSeparator())
                    continue;
                const QString letter = letterOf(a->text());
                // A failed check leaves only the lambda, so the menus after this one are still
                // examined and their failures reported in the same run.
                QVERIFY2(!letter.isEmpty(), qPrintable(name + ": no access letter in " + a->text()));
                QVERIFY2(!letters.contains(letter), qPrintable(name + ": " + letter + " again in " + a->text()));
                letters << letter;
            }
        };
        // Letters compete only within one open menu, so each call starts with an empty list: a
        // letter used in the File menu may be used again in Help.
        checkMenu(QStringLiteral("menu bar"), w.menuBar()->actions());
        checkMenu(QStringLiteral("File"), topMenu(w, "&File")->actions());
        checkMenu(QStringLiteral("Help"), topMenu(w, "&Help")->actions());
        checkMenu(QStringLiteral("Open Recent"), w.OpenRecent1->actions());
    }

    // Alt+H opens the Help menu from the keyboard.
    void altHOpensTheHelpMenu()
    {
        MainFormFixture f;
        TMainForm& w = *f.form;
        QMenu* help = topMenu(w, "&Help");
        QVERIFY(help);
        // The key is sent to the list and not to the menu bar, as it arrives when the user is
        // working in the list.
        QTest::keyClick(w.List, Qt::Key_H, Qt::AltModifier);
        QTRY_VERIFY(help->isVisible());
        // An open menu takes the mouse and the keyboard, so it is closed before the window goes
        // away.
        help->close();
    }

    void popupMenus()
    {
        MainFormFixture f(false);
        TMainForm& w = *f.form;
        // Duplicate has Ctrl+Alt+C here but Ctrl+Alt+U in the Items menu. They are two commands,
        // DuplicateRow and DuplicatetheCurrentItem1, and each needs a key of its own, since a key
        // shared by two enabled actions is ambiguous to Qt and triggers neither.
        QCOMPARE(menuEntries(w.puList->actions()),
                 (QStringList{"Select &All Items|Ctrl+A", "&Unselect All Items|Ctrl+U", "-",
                              "Save Selected Items to &New List...|Ctrl+L", "-", "&Add a New Item|Ctrl+N",
                              "&Delete the Selected Item|Ctrl+D", "D&uplicate the Current Item...|Ctrl+Alt+C", "-",
                              "&Copy|Ctrl+C", "&Paste|Ctrl+V"}));
        QCOMPARE(menuEntries(w.puReportView->actions()),
                 (QStringList{"Create / &Refresh the Shopping List...|F5", "&Print...|Ctrl+P"}));
        // The access letter V is new: Alt+V presses the button.
        QCOMPARE(w.btnStoreSort->text(), QStringLiteral("&View Shopping Order"));
        QCOMPARE(command(w, "StoreAisleSort")->text(), QStringLiteral("&View Shopping Order"));
    }

    // Every command of the window, greyed or not as its rule says on either page: with a
    // row selected, text on the clipboard and no change made yet. The switch to the
    // report page sorts the list for the report, a step that Undo then offers.
    void commandsEnabledOnEachPage_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("onItemPage");
        QTest::addColumn<bool>("onReportPage");
        // The tag of the row is the command's object name itself, so a failure names the command
        // directly.
        const auto row = [](const char* name, bool items, bool report) {
            QTest::newRow(name) << QString::fromLatin1(name) << items << report;
        };
        for (const char* always :
             {"NewList", "OpenShoppingList1", "SaveShoppingList1", "SaveShoppingListAs1", "SaveAsDefaultList1",
              "SaveSelectedAs", "CreateShoppingList", "PrintShoppingList", "PrintPreview", "Shutdown",
              "DeletetheSelectedItem1", "DuplicateRow", "DuplicatetheCurrentItem1", "SelectAll", "ClearSelection",
              "StoreAisleSort", "SortByQty", "SortByDescription", "SortByPrice", "SortByAmount", "SortByStore",
              "SortByAisle", "SortByNotes", "AboutShoppingList1", "ClearRecent1", "CopyRows", "PasteRows"})
            row(always, true, true);
        // Adding and deleting belong to the item page (the Items menu's Delete entry excepted).
        row("AddRow", true, false);
        row("AddaNewItem2", true, false);
        row("DeleteRow", true, false);
        // No change has been made on the item page, so there is nothing to undo; on the report
        // page the sort is there. Redo stays grey on both because nothing has been undone.
        row("Undo1", false, true);
        row("Redo1", false, false);
    }
    void commandsEnabledOnEachPage()
    {
        QFETCH(QString, name);
        QFETCH(bool, onItemPage);
        QFETCH(bool, onReportPage);
        MainFormFixture f;
        TMainForm& w = *f.form;
        // Paste depends on the clipboard, which belongs to the whole session; setting it here
        // keeps the row for PasteRows independent of what was there before.
        QGuiApplication::clipboard()->setText(QStringLiteral("3\tBread\n"));
        w.Items->setRows({ItemRow(true, false, {"2", "Milk", "1.25", "2.50", "Market", "3", ""}),
                          ItemRow(false, false, {"1", "Tea", "2.00", "2.00", "Deli", "1", ""})});
        w.SelectRow(0);
        // The enabled state is brought up to date at idle, so an idle moment has to lie between
        // each change of page and the check that follows it.
        f.idle();
        QAction* a = command(w, name.toLatin1().constData());
        QCOMPARE(a->isEnabled(), onItemPage);
        w.PageControl->setCurrentWidget(w.tsReport);
        f.idle();
        QCOMPARE(a->isEnabled(), onReportPage);
        w.PageControl->setCurrentWidget(w.tsList);
        f.idle();
        // Going back to the item page does not take back the sort made for the report. Undo1, grey
        // at first, therefore stays enabled, while each other command returns to its first state.
        QCOMPARE(a->isEnabled(), onItemPage || name == QLatin1String("Undo1"));
        // A button or pop-up entry that runs the command shows its state.
        if (name == QLatin1String("StoreAisleSort"))
            QCOMPARE(w.btnStoreSort->isEnabled(), a->isEnabled());
    }

    // Every command is reached as a user reaches it, by a key on the page it works on or
    // by a click on its menu entry, and runs its handler (what that did is checked).
    // `reach` is a key sequence, a menu path of object names or "button"; `before` are keys
    // pressed first; `outcome` is "kind:what".
    void everyCommandIsReachedAndRuns_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("onReport");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("reach");
        QTest::addColumn<QString>("outcome");
        // Puts the tag in front of the five columns. Reading the first row: NewList, on the item
        // page, no keys before, reached by Ctrl+Alt+N, and afterwards the list has 0 rows.
        const auto row = [](const char* tag, const char* name, bool report, const char* before, const char* reach,
                            const char* outcome) {
            QTest::newRow(tag) << QString::fromLatin1(name) << report << QString::fromLatin1(before)
                               << QString::fromLatin1(reach) << QString::fromUtf8(outcome);
        };
        row("New, key", "NewList", false, "", "Ctrl+Alt+N", "rows:0");
        row("New, menu", "NewList", false, "", "File1/NewList", "rows:0");
        row("Open, key", "OpenShoppingList1", false, "", "Ctrl+O", "dialog:open");
        row("Open, menu on the report page", "OpenShoppingList1", true, "", "File1/OpenShoppingList1",
            "dialog:open");
        // Save ends in the file dialog because the list of this test was never opened from a file
        // or saved to one, so it has no name yet.
        row("Save, key", "SaveShoppingList1", false, "", "Ctrl+S", "dialog:save");
        row("Save As, key", "SaveShoppingListAs1", false, "", "Ctrl+Alt+A", "dialog:save");
        row("Save As, menu", "SaveShoppingListAs1", false, "", "File1/SaveShoppingListAs1", "dialog:save");
        row("Save As Default, key", "SaveAsDefaultList1", false, "", "Ctrl+Alt+D",
            "asked:Save as Default Shopping List?");
        row("Save Selected, key", "SaveSelectedAs", false, "", "Ctrl+L", "dialog:save");
        row("Save Selected, pop-up", "SaveSelectedAs", false, "", "puList/SaveSelectedAs", "dialog:save");
        row("Refresh, key", "CreateShoppingList", false, "", "F5", "undo:Und&o Refresh");
        // Ctrl+A comes first so that the newest undo step is Check All. Only a refresh that adds a
        // step of its own can then turn the entry into "Und&o Refresh".
        row("Refresh, report pop-up", "CreateShoppingList", true, "Ctrl+A", "puReportView/CreateShoppingList",
            "undo:Und&o Refresh");
        row("Print, key on the report page", "PrintShoppingList", true, "", "Ctrl+P", "dialog:print");
        row("Print, report pop-up", "PrintShoppingList", true, "", "puReportView/PrintShoppingList",
            "dialog:print");
        row("Print Preview, key", "PrintPreview", false, "", "Ctrl+Shift+P", "dialog:preview");
        row("Exit, menu", "Shutdown", false, "", "File1/Shutdown", "closed");
        // The test function enters old.xml among the recent files beforehand, so 0 afterwards
        // means that the entry was removed and not that there was none.
        row("Clear Recent Lists, menu", "ClearRecent1", false, "", "File1/OpenRecent1/ClearRecent1", "recent:0");
        // Undo needs a step to take back, which Ctrl+A supplies. The proof is in the Redo entry,
        // which now offers that same step again.
        row("Undo, key", "Undo1", false, "Ctrl+A", "Ctrl+Z", "redo:&Redo Check All");
        row("Undo, menu", "Undo1", false, "Ctrl+A", "Items1/Undo1", "redo:&Redo Check All");
        // "Ctrl+A, Ctrl+Z" is one key sequence of two strokes: it makes a step and takes it back,
        // so that Redo has something to restore.
        row("Redo, key", "Redo1", false, "Ctrl+A, Ctrl+Z", "Ctrl+Shift+Z", "undo:Und&o Check All");
        row("Redo, other key", "Redo1", false, "Ctrl+A, Ctrl+Z", "Ctrl+Y", "undo:Und&o Check All");
        // The selected row is copied with tabs between its cells. Only the start of the text is
        // compared, and it differs from the "3", tab, "Bread" put on the clipboard beforehand, so
        // a copy that did not run is noticed.
        row("Copy, key", "CopyRows", false, "", "Ctrl+C", "clipboard:2\tMilk\t1.25");
        row("Copy, other key", "CopyRows", false, "", "Ctrl+Ins", "clipboard:2\tMilk\t1.25");
        row("Copy, menu on the report page", "CopyRows", true, "", "Items1/CopyRows", "clipboard:2\tMilk\t1.25");
        row("Paste, key", "PasteRows", false, "", "Ctrl+V", "undo:Und&o Paste");
        row("Paste, other key", "PasteRows", false, "", "Shift+Ins", "undo:Und&o Paste");
        row("Paste, pop-up", "PasteRows", false, "", "puList/PasteRows", "undo:Und&o Paste");
        // The item form would wait for the user, so the ModalCloser rejects it and the class name
        // it kept is the outcome.
        row("Add, key", "AddRow", false, "", "Ctrl+N", "modal:TItemForm");
        row("Add, menu", "AddRow", false, "", "Items1/AddRow", "modal:TItemForm");
        row("Add, pop-up", "AddaNewItem2", false, "", "puList/AddaNewItem2", "modal:TItemForm");
        row("Delete, key", "DeletetheSelectedItem1", false, "", "Ctrl+D", "undo:Und&o Delete Item");
        row("Delete, key on the report page", "DeletetheSelectedItem1", true, "", "Ctrl+D", "undo:Und&o Delete Item");
        row("Delete, menu on the report page", "DeletetheSelectedItem1", true, "", "Items1/DeletetheSelectedItem1",
            "undo:Und&o Delete Item");
        row("Delete, pop-up", "DeleteRow", false, "", "puList/DeleteRow", "undo:Und&o Delete Item");
        row("Duplicate, window-wide key on the report page", "DuplicateRow", true, "", "Ctrl+Alt+C",
            "modal:TItemForm");
        row("Duplicate, pop-up", "DuplicateRow", false, "", "puList/DuplicateRow", "modal:TItemForm");
        row("Duplicate, Items menu key", "DuplicatetheCurrentItem1", false, "", "Ctrl+Alt+U", "modal:TItemForm");
        row("Duplicate, menu", "DuplicatetheCurrentItem1", false, "", "Items1/DuplicatetheCurrentItem1",
            "modal:TItemForm");
        row("Check All, key", "SelectAll", false, "", "Ctrl+A", "undo:Und&o Check All");
        row("Check All, key on the report page", "SelectAll", true, "", "Ctrl+A", "undo:Und&o Check All");
        row("Check All, pop-up", "SelectAll", false, "", "puList/SelectAll", "undo:Und&o Check All");
        row("Uncheck All, key", "ClearSelection", false, "", "Ctrl+U", "undo:Und&o Uncheck All");
        row("Uncheck All, pop-up", "ClearSelection", false, "", "puList/ClearSelection", "undo:Und&o Uncheck All");
        row("Shopping Order, key", "StoreAisleSort", false, "", "Ctrl+Alt+O", "undo:Und&o Shopping Order");
        row("Shopping Order, menu", "StoreAisleSort", false, "", "Items1/StoreAisleSort", "undo:Und&o Shopping Order");
        row("Shopping Order, button", "StoreAisleSort", false, "", "button", "undo:Und&o Shopping Order");
        row("Shopping Order, button's letter", "StoreAisleSort", false, "", "Alt+V", "undo:Und&o Shopping Order");
        row("Sort by Qty", "SortByQty", false, "", "Items1/SortBy1/SortByQty", "undo:Und&o Sort by Qty");
        row("Sort by Description", "SortByDescription", false, "", "Items1/SortBy1/SortByDescription",
            "undo:Und&o Sort by Description");
        row("Sort by Price", "SortByPrice", false, "", "Items1/SortBy1/SortByPrice", "undo:Und&o Sort by Price");
        row("Sort by Amount", "SortByAmount", false, "", "Items1/SortBy1/SortByAmount", "undo:Und&o Sort by Amount");
        row("Sort by Store", "SortByStore", false, "", "Items1/SortBy1/SortByStore", "undo:Und&o Sort by Store");
        row("Sort by Aisle", "SortByAisle", false, "", "Items1/SortBy1/SortByAisle", "undo:Und&o Sort by Aisle");
        row("Sort by Notes", "SortByNotes", false, "", "Items1/SortBy1/SortByNotes", "undo:Und&o Sort by Notes");
        row("About, menu", "AboutShoppingList1", false, "", "Help1/AboutShoppingList1", "modal:TAboutForm");
    }
    void everyCommandIsReachedAndRuns()
    {
        QFETCH(QString, name);
        QFETCH(bool, onReport);
        QFETCH(QString, before);
        QFETCH(QString, reach);
        QFETCH(QString, outcome);
        MainFormFixture::writeFile(QStringLiteral("old.xml"), MainFormFixture::listFileBytes({}));
        // Must happen before the window is made, so that the recent list already has its entry
        // when the window starts.
        QVERIFY(platform::RecentFiles::add(QDir::current().absoluteFilePath(QStringLiteral("old.xml"))).status ==
                platform::RecentFiles::Outcome::Ok);
        MainFormFixture f;
        TMainForm& w = *f.form;
        // Lives on the stack although the window is its parent. It is declared after the fixture
        // and so destroyed before it, which takes it out of the window's children; in the other
        // order the window would delete it a second time.
        TAboutForm about(&w);
        w.AboutForm = &about;
        // One answer is laid ready for each kind of dialog, and each is an empty name or a
        // refusal. The command gets as far as asking and then stops, so one set serves all rows.
        f.dialogs.openAnswers << QString();
        f.dialogs.saveAnswers << QString();
        f.dialogs.printerAnswers << false;
        f.dialogs.previewAnswers << false;
        f.dialogs.answers << platform::MsgResult::No;
        QGuiApplication::clipboard()->setText(QStringLiteral("3\tBread\n"));
        // Rows in no column's order: every sort moves them.
        w.Items->setRows({ItemRow(true, false, {"2", "Milk", "1.25", "2.50", "Market", "3", "b"}),
                          ItemRow(false, false, {"1", "Tea", "2.00", "2.00", "Deli", "1", "a"}),
                          ItemRow(false, false, {"3", "Bread", "1.00", "3.00", "Bakery", "2", "c"})});
        // Row 0 is the Milk row, which is what the clipboard outcomes expect and what Delete and
        // Duplicate work on.
        w.SelectRow(0);
        w.List->setFocus();
        if (onReport) {
            w.PageControl->setCurrentWidget(w.tsReport);
            w.rpt->setFocus();
        }
        f.idle();
        // Keys go to the widget that has the focus on the current page, since a shortcut is looked
        // up from the widget that gets the key. The cast gives both branches the common type
        // QWidget*.
        QWidget* keys = onReport ? static_cast<QWidget*>(w.rpt) : w.List;
        if (!before.isEmpty())
            QTest::keySequence(keys, QKeySequence(before));
        // After the keys pressed first, the commands need an idle moment to be enabled; a greyed
        // Undo or Redo would not answer its shortcut.
        f.idle();

        QAction* a = command(w, name.toLatin1().constData());
        // The spy is attached after the preparing keys, so it counts only what `reach` triggers.
        QSignalSpy ran(a, &QAction::triggered);
        // Has to be polling before the command runs, because a command that opens a form does not
        // return until the form is closed.
        ModalCloser modal;
        if (reach == QLatin1String("button"))
            click(f, w.btnStoreSort, w.btnStoreSort->rect().center());
        else if (reach.contains(QLatin1Char('/')))
            chooseFromMenu(f, reach.split(QLatin1Char('/')));
        else
            QTest::keySequence(keys, QKeySequence(reach));
        // A menu still open would take the input meant for the window, so the outcome is looked at
        // only once it has closed.
        QTRY_VERIFY(!QApplication::activePopupWidget());
        // The button's access letter shows the press before it clicks.
        QTRY_COMPARE(ran.count(), 1);

        // The split is at the first colon only, so "undo:Und&o Sort by Qty" gives "undo" and
        // "Und&o Sort by Qty", and a colon further on would stay in the second part. A kind that
        // no branch below knows fails the test, so a misspelt row cannot pass unnoticed.
        const QString kind = outcome.section(QLatin1Char(':'), 0, 0);
        const QString what = outcome.section(QLatin1Char(':'), 1);
        if (kind == QLatin1String("rows"))
            QCOMPARE(w.Items->rowCount(), what.toInt());
        else if (kind == QLatin1String("dialog") && what == QLatin1String("open"))
            QCOMPARE(f.dialogs.openInitialNames.size(), 1);
        else if (kind == QLatin1String("dialog") && what == QLatin1String("save"))
            QCOMPARE(f.dialogs.saveDialogs, 1);
        else if (kind == QLatin1String("dialog") && what == QLatin1String("print"))
            QCOMPARE(f.dialogs.printerDialogs, 1);
        else if (kind == QLatin1String("dialog") && what == QLatin1String("preview"))
            QCOMPARE(f.dialogs.previewPages.size(), 1);
        else if (kind == QLatin1String("asked"))
            QCOMPARE(f.dialogs.asked.value(0).caption, what);
        else if (kind == QLatin1String("undo"))
            QCOMPARE(command(w, "Undo1")->text(), what);
        else if (kind == QLatin1String("redo"))
            QCOMPARE(command(w, "Redo1")->text(), what);
        else if (kind == QLatin1String("clipboard"))
            QVERIFY2(QGuiApplication::clipboard()->text().startsWith(what),
                     qPrintable(QGuiApplication::clipboard()->text()));
        else if (kind == QLatin1String("modal"))
            QTRY_COMPARE(modal.shown, what);
        else if (kind == QLatin1String("closed"))
            QVERIFY(!w.isVisible());
        else if (kind == QLatin1String("recent"))
            QCOMPARE(platform::RecentFiles::load().size(), what.toInt());
        else
            QFAIL(qPrintable("no such outcome: " + outcome));
        // Holds for all rows: a command may have its expected outcome and still have asked
        // something the test laid no answer for.
        QVERIFY2(f.dialogs.unexpected.isEmpty(), qPrintable(f.dialogs.unexpected.join(QLatin1Char('\n'))));
    }

    void exitClosesTheWindow()
    {
        // In the empty folder the start-up message has its timer running, so the last check shows
        // that closing the window stops it.
        MainFormFixture f;
        QVERIFY(f.form->isVisible());
        f.command("Shutdown")->trigger();
        QVERIFY(!f.form->isVisible());
        QVERIFY(!f.form->StatusTimer->isActive());
    }
};

// Supplies main(), which makes the QApplication the widgets need and runs the slots of the class.
// The .moc file is included below because a class with Q_OBJECT defined in a source file needs its
// generated code in the same translation unit.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
