// The main window as the user meets it: start-up in a folder with or without the default
// list and name files, the status line's queue, the caption, the menus and closing.

#include "MainFormFixture.h"
#include "gui/pt_main.h"
#include "core/rows/ItemModel.h"

#include <QAction>
#include <QApplication>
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
QStringList menuEntries(const QList<QAction*>& actions)
{
    QStringList out;
    for (QAction* a : actions)
        out << (a->isSeparator() ? QStringLiteral("-")
                                 : a->text() + QLatin1Char('|') + a->shortcut().toString(QKeySequence::PortableText));
    return out;
}

QMenu* topMenu(TMainForm& form, const QString& title)
{
    for (QAction* a : form.menuBar()->actions())
        if (a->text() == title)
            return a->menu();
    return nullptr;
}

void cleanFolder()
{
    if (InOwnTestFolder())
        emptyFolder(QDir::currentPath());
}
} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY2(InOwnTestFolder(), "run it through ctest: it empties its working directory");
    }
    void init() { cleanFolder(); }
    void cleanup() { QApplication::setLayoutDirection(Qt::LeftToRight); }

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
        QCOMPARE(w.EditColumn, int(ItemModel::ColQty)); // the current cell starts on Qty
        QVERIFY(w.StatusQueue.isEmpty());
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
        const int widths[] = {20, 50, 150, 70, 80, 70, 70};
        for (int c = 0; c < 7; ++c)
            QCOMPARE(f.form->List->columnWidth(c), widths[c]);
        QCOMPARE(f.form->List->selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(f.form->List->selectionMode(), QAbstractItemView::SingleSelection);
    }

    void defaultListBecomesTheCurrentFile()
    {
        MainFormFixture::writeFile("Pantrio.xml", "<ShoppingList></ShoppingList>");
        MainFormFixture f(false);
        QCOMPARE(f.form->FileName(), QStringLiteral("./Pantrio.xml"));
    }

    void nameFilesAreLoaded()
    {
        MainFormFixture::writeFile("Stores.txt", "Bakery\r\nbakery\r\nDairy\r\n");
        MainFormFixture::writeFile("Aisles.txt", "7\n3");
        MainFormFixture f(false);
        QCOMPARE(f.form->StoreList.names(), (std::vector<std::string>{"Bakery", "Dairy"}));
        QCOMPARE(f.form->AisleList.names(), (std::vector<std::string>{"3", "7"}));
        QCOMPARE(f.form->StatusText(), QString());
    }

    // A name file that cannot be read keeps nothing from the other one, and its message
    // waits until the start-up texts are on the line, so that it can be read.
    void unreadableNameFileSkipsOnlyItself_data()
    {
        QTest::addColumn<QString>("folder"); // the name file that is a folder
        QTest::addColumn<int>("stores");
        QTest::addColumn<int>("aisles");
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
        QVERIFY(QFile::remove(folder));
        QVERIFY(QDir().mkdir(folder)); // exists, but cannot be read as a file
        MainFormFixture f;
        QCOMPARE(f.form->StoreList.count(), stores);
        QCOMPARE(f.form->AisleList.count(), aisles);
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
        r.setCell(CellItem, "Milk");
        w.Items->setRows({r, r});
        w.SelectRow(0);
        w.List->setFocus();
        w.EditColumn = ItemModel::ColItem;
        QTest::keyClick(w.List, Qt::Key_F2);
        QTRY_VERIFY(QApplication::focusWidget() != nullptr && QApplication::focusWidget() != w.List);
        QVERIFY(w.isVisible());
        f.form.reset();
        QCOMPARE(QApplication::focusWidget(), nullptr);
    }

    void activatingAgainDoesNotReopen()
    {
        MainFormFixture f;
        TMainForm& w = *f.form;
        w.StatusTimerTimer();
        QCOMPARE(w.StatusText(), QString());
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
        connect(w.StatusTimer, &QTimer::timeout, &w, [&] { shown << w.StatusText(); });
        w.ShowStatus("first", 300);
        w.ShowStatus("second", 300);
        QTRY_VERIFY_WITH_TIMEOUT(!w.StatusTimer->isActive(), 30000);
        QCOMPARE(shown, (QStringList{"second", ""}));
    }

    void caption_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("caption");
        QTest::newRow("relative default") << "./Pantrio.xml" << "Shopping List Manager - Pantrio.xml";
        QTest::newRow("absolute") << "/home/me/lists/weekly.xml" << "Shopping List Manager - weekly.xml";
        QTest::newRow("backslashes are part of the name") << "/home/me/C:\\lists\\party.xml"
                                                          << "Shopping List Manager - C:\\lists\\party.xml";
        QTest::newRow("bare name") << "plain.xml" << "Shopping List Manager - plain.xml";
        QTest::newRow("placeholder-like text kept") << "/tmp/week[*]1.xml" << "Shopping List Manager - week[*]1.xml";
        QTest::newRow("two of them") << "a[*][*]b[*.xml" << "Shopping List Manager - a[*][*]b[*.xml";
        QTest::newRow("empty") << "" << "Shopping List Manager - ";
    }
    void caption()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, caption);
        MainFormFixture f(false);
        f.form->createWinId();
        QCOMPARE(f.form->windowHandle()->title(), QStringLiteral("Shopping List"));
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
        QApplication::setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        MainFormFixture f;
        TMainForm& w = *f.form;
        QVERIFY(w.minimumWidth() >= 550);
        QCOMPARE(w.minimumHeight(), 225);
        w.resize(w.minimumWidth() + extraWidth, w.minimumHeight());
        QTest::qWait(0);
        QCOMPARE(w.width(), w.minimumWidth() + extraWidth);

        const QRect area = w.pnlData->rect();
        const QTabBar* bar = w.PageControl->tabBar();
        QVERIFY(bar->width() >= bar->sizeHint().width()); // no tab text cut short
        const QRect panel = w.pnlAmtSpent->geometry();
        const QRect button = w.btnStoreSort->geometry();
        for (int i = 0; i < bar->count(); ++i) {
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
        w.Items->setRows({ItemRow(true, false, {"1", "Piano", money, money, "", "", ""})});
        w.RefreshPending = true;
        f.idle();
        QTest::qWait(0);

        QLineEdit* box = w.edtAmtSpent;
        QCOMPARE(box->text(), price);
        // Every character is in view: the left end of the box lies before the first one,
        // the right end after the last.
        const QRect inside = box->contentsRect();
        QCOMPARE(box->cursorPositionAt(QPoint(inside.left() + 1, inside.center().y())), 0);
        QCOMPARE(box->cursorPositionAt(QPoint(inside.right() - 1, inside.center().y())),
                 static_cast<int>(price.size()));
        if (price == QLatin1String("1.25"))
            QCOMPARE(box->size(), QSize(65, 19));
        QCOMPARE(box->height(), 19);

        const QRect area = w.pnlData->rect();
        const QRect panel = w.pnlAmtSpent->geometry();
        const QRect button = w.btnStoreSort->geometry();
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
        const auto letterOf = [](const QString& text) {
            return QKeySequence::mnemonic(text).toString(QKeySequence::PortableText);
        };
        const auto checkMenu = [&](const QString& name, const QList<QAction*>& actions) {
            QStringList letters;
            for (QAction* a : actions) {
                if (a->isSeparator())
                    continue;
                const QString letter = letterOf(a->text());
                QVERIFY2(!letter.isEmpty(), qPrintable(name + ": no access letter in " + a->text()));
                QVERIFY2(!letters.contains(letter), qPrintable(name + ": " + letter + " again in " + a->text()));
                letters << letter;
            }
        };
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
        QTest::keyClick(w.List, Qt::Key_H, Qt::AltModifier);
        QTRY_VERIFY(help->isVisible());
        help->close();
    }

    void popupMenus()
    {
        MainFormFixture f(false);
        TMainForm& w = *f.form;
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

    void exitClosesTheWindow()
    {
        MainFormFixture f;
        QVERIFY(f.form->isVisible());
        f.command("Shutdown")->trigger();
        QVERIFY(!f.form->isVisible());
        QVERIFY(!f.form->StatusTimer->isActive());
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
