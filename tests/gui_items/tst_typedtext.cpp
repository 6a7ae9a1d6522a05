// What is pasted or typed into the item dialog and the cell editor is what the list file
// keeps and gives back: line breaks and tabs become spaces and control characters never
// enter, at the moment of input; the store and aisle boxes offer known names in a pop-up
// and keep the typed text unless an entry is picked.

#include "ItemsGui.h"

#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QListView>
#include <QPushButton>

using platform::MsgResult;

namespace {

OwnTestFolder g_folder;

// The box of the dialog by name; a combo box stands for its text field.
QLineEdit* boxOf(TItemForm* d, const QString& name)
{
    if (auto* c = d->findChild<QComboBox*>(name))
        return c->lineEdit();
    return d->findChild<QLineEdit*>(name);
}

// Pastes the clipboard into the box with Ctrl+V, then types `typed`.
void pasteAndType(QLineEdit* box, const QString& before, int caret, const QString& clip, const QString& typed)
{
    box->setText(before);
    box->setCursorPosition(caret);
    QGuiApplication::clipboard()->setText(clip);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClicks(box, typed);
}

// Keys as the keyboard delivers them: to the open pop-up, if any, else to the focus.
QWidget* keyboardTarget()
{
    QWidget* target = QApplication::activePopupWidget();
    return target ? target : QApplication::focusWidget();
}

void typeKey(int key)
{
    QTest::keyClick(keyboardTarget(), Qt::Key(key));
}

void typeText(const QString& text)
{
    for (const QChar ch : text)
        QTest::keyClick(keyboardTarget(), ch.toLatin1());
}

} // namespace

class TestTypedText : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY2(g_folder.claim(), "run it through ctest: it empties its working directory"); }
    void init() { g_folder.empty(); }
    void cleanupTestCase() { g_folder.empty(); }

    // Pasted into a box of the Add dialog or into a cell editor: the box shows the cleaned
    // text at once (typing goes on where the paste ended), the row gets it, the saved file
    // is well-formed and reopening gives it back.
    void pastedTextRoundTrips_data()
    {
        QTest::addColumn<QString>("box"); // a dialog box, or "cell:N" for column N in place
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("clip");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("cell");
        QTest::addColumn<QString>("stored");

        const QString messy = QStringLiteral("Butter\t250 g\r\nsalted\x01");
        QTest::newRow("description: tab, CR LF, control")
            << "edtItem" << "" << 0 << messy << "!" << "Butter 250 g salted!" << int(Cell::Item) << "Butter 250 g salted!";
        QTest::newRow("notes: caret in the middle")
            << "edtNotes" << "AB" << 1 << "x\ny\x02" << "!" << "Ax y!B" << int(Cell::Notes) << "Ax y!B";
        QTest::newRow("quantity: escape sequence") << "edtQty" << "" << 0 << "2\x1b[0m" << "" << "2[0m" << int(Cell::Qty)
                                                   << "2[0m";
        QTest::newRow("price: pasted with its line break")
            << "edtPrice" << "" << 0 << "\t1.49\r\n" << "" << " 1.49 " << int(Cell::Price) << "1.49";
        QTest::newRow("store: two lines are one name")
            << "cbStores" << "" << 0 << "Corner\r\nShop" << "" << "Corner Shop" << int(Cell::Store) << "Corner Shop";
        QTest::newRow("aisle: CR alone and U+FFFF")
            << "cbAisle" << "" << 0 << QString("12\r\uFFFF") << "" << "12 " << int(Cell::Aisle) << "12 ";
        QTest::newRow("cell editor, description")
            << "cell:2" << "" << 0 << messy << "!" << "Butter 250 g salted!" << int(Cell::Item) << "Butter 250 g salted!";
        QTest::newRow("cell editor, notes, caret kept")
            << "cell:7" << "ab" << 2 << "\r\n\r\nc" << "d" << "ab  cd" << int(Cell::Notes) << "ab  cd";
    }
    void pastedTextRoundTrips()
    {
        QFETCH(QString, box);
        QFETCH(QString, before);
        QFETCH(int, caret);
        QFETCH(QString, clip);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, cell);
        QFETCH(QString, stored);
        ItemsFixture f({makeRow(true, "1", "Milk", "1.00", "Market", "2")});
        TMainForm& form = *f.form;
        int row = 0;
        QString inBox;
        if (box.startsWith("cell:")) {
            QLineEdit* editor = openCellEditor(form, 0, box.mid(5).toInt());
            QVERIFY(editor);
            pasteAndType(editor, before, caret, clip, typed);
            inBox = editor->text();
            QTest::keyClick(editor, Qt::Key_Return);
            QTRY_VERIFY(!cellEditor(form));
        } else {
            ItemDialogDriver drive([&](TItemForm* d) {
                QLineEdit* e = boxOf(d, box);
                e->setFocus();
                pasteAndType(e, before, caret, clip, typed);
                inBox = e->text();
                QTest::mouseClick(d->btnSave, Qt::LeftButton);
            });
            QTest::keyClick(&form, Qt::Key_N, Qt::ControlModifier);
            QVERIFY(drive.shown);
            row = 1;
        }
        QCOMPARE(inBox, shown);
        QCOMPARE(cellText(form, row, static_cast<Cell>(cell)), stored);

        f.activate();
        f.dialogs.saveAnswers << QDir::current().absoluteFilePath("pasted.xml");
        QTest::keyClick(&form, Qt::Key_A, Qt::ControlModifier | Qt::AltModifier);
        QByteArray file = MainFormFixture::readFile("pasted.xml");
        QVERIFY(!file.isEmpty());
        file.replace("\r\n", "");
        for (const char c : file)
            QVERIFY2(static_cast<unsigned char>(c) >= 0x20, qPrintable(QString::fromUtf8(file)));
        const QByteArray stores = MainFormFixture::readFile("Stores.txt");
        QCOMPARE(stores.count("\r\n"), stores.count('\n'));
        QVERIFY(!stores.contains("Corner\r\nShop"));

        f.dialogs.openAnswers << QDir::current().absoluteFilePath("pasted.xml");
        QTest::keyClick(&form, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(form.Items->size(), row + 1);
        QCOMPARE(cellText(form, row, static_cast<Cell>(cell)), stored);
        QVERIFY(f.dialogs.unexpected.isEmpty());
    }

    // Typing in the store and aisle boxes: known names that begin with the text are offered
    // in a pop-up, the text stays as typed on Tab or Enter, and an entry is taken only when
    // it is picked.
    void storeAndAisleKeepTypedText_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QList<int>>("keys"); // after typing
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QString>("saved");

        const QList<int> enter{Qt::Key_Return};
        QTest::newRow("store prefix, Enter saves it as typed")
            << "cbStores" << "Market" << enter << QStringList{"Market Hall"} << "Market";
        QTest::newRow("store prefix, Tab then Enter")
            << "cbStores" << "Market" << QList<int>{Qt::Key_Tab, Qt::Key_Return} << QStringList{"Market Hall"}
            << "Market";
        QTest::newRow("prefix of two names, other case")
            << "cbStores" << "co" << enter << QStringList{"Corner", "Corner Shop"} << "co";
        QTest::newRow("picked from the pop-up")
            << "cbStores" << "Mar" << QList<int>{Qt::Key_Down, Qt::Key_Return, Qt::Key_Return}
            << QStringList{"Market Hall"} << "Market Hall";
        QTest::newRow("aisle 1 while 12 exists") << "cbAisle" << "1" << enter << QStringList{"12"} << "1";
        QTest::newRow("aisle 1, Tab") << "cbAisle" << "1" << QList<int>{Qt::Key_Tab, Qt::Key_Return}
                                      << QStringList{"12"} << "1";
        QTest::newRow("nothing known begins so") << "cbAisle" << "7" << enter << QStringList{} << "7";
    }
    void storeAndAisleKeepTypedText()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QList<int>, keys);
        QFETCH(QStringList, offered);
        QFETCH(QString, saved);
        ItemsFixture f;
        TMainForm& form = *f.form;
        for (const char* s : {"Corner", "Corner Shop", "Market Hall"})
            form.StoreList.add(s);
        for (const char* a : {"12", "3"})
            form.AisleList.add(a);
        QStringList seen;
        QString inBoxAfterTyping;
        ItemDialogDriver drive([&](TItemForm* d) {
            auto* combo = d->findChild<QComboBox*>(box);
            combo->setFocus();
            typeText(typed);
            inBoxAfterTyping = combo->currentText();
            if (auto* popup = qobject_cast<QListView*>(QApplication::activePopupWidget())) {
                for (int i = 0; i < popup->model()->rowCount(); ++i)
                    seen << popup->model()->index(i, 0).data().toString();
            }
            for (int key : keys) {
                if (!d->isVisible())
                    break;
                typeKey(key);
            }
        });
        command(form, "AddRow")->trigger();
        QVERIFY(drive.shown);
        QCOMPARE(inBoxAfterTyping, typed);
        QCOMPARE(seen, offered);
        QCOMPARE(form.Items->size(), 1);
        QCOMPARE(cellText(form, 0, box == "cbStores" ? Cell::Store : Cell::Aisle), saved);
        QVERIFY(!form.ItemForm->isVisible());
    }

    // A shortcut that moves the focus while the names pop-up of the store or aisle box is
    // open (a label's letter, Alt+S, Alt+C) closes the pop-up: the key typed next lands in
    // the box that has the focus, and the store and aisle keep what was typed in them, in
    // the row and in the name files.
    void shortcutClosesNamesPopup_data()
    {
        QTest::addColumn<QString>("box");   // typed in, opening its pop-up
        QTest::addColumn<QString>("typed"); // the start of a known name
        QTest::addColumn<int>("letter");    // with Alt
        QTest::addColumn<QString>("focus"); // where the focus goes
        QTest::addColumn<QStringList>("boxes"); // qty, item, price, store, aisle, notes after "5"
        QTest::addColumn<bool>("saved");

        struct Case {
            const char* name;
            int letter;
            const char* focus;
            QStringList fromStore, fromAisle; // the boxes after typing "5"
            bool saved;
        };
        const Case cases[] = {
            {"Alt+Q", Qt::Key_Q, "edtQty", {"5", "", "", "A", "", ""}, {"5", "", "", "", "1", ""}, true},
            {"Alt+I", Qt::Key_I, "edtItem", {"1", "5", "", "A", "", ""}, {"1", "5", "", "", "1", ""}, true},
            {"Alt+P", Qt::Key_P, "edtPrice", {"1", "", "5", "A", "", ""}, {"1", "", "5", "", "1", ""}, true},
            {"Alt+N", Qt::Key_N, "edtNotes", {"1", "", "", "A", "", "5"}, {"1", "", "", "", "1", "5"}, true},
            {"Alt+S", Qt::Key_S, "btnSave", {"1", "", "", "A", "", ""}, {"1", "", "", "", "1", ""}, true},
            {"Alt+C", Qt::Key_C, "btnCancel", {"1", "", "", "A", "", ""}, {"1", "", "", "", "1", ""}, false},
        };
        for (const Case& c : cases) {
            QTest::addRow("store, %s", c.name) << "cbStores" << "A" << c.letter << c.focus << c.fromStore << c.saved;
            QTest::addRow("aisle, %s", c.name) << "cbAisle" << "1" << c.letter << c.focus << c.fromAisle << c.saved;
        }
        QTest::newRow("store, Alt+A") << "cbStores" << "A" << int(Qt::Key_A) << "cbAisle"
                                      << QStringList{"1", "", "", "A", "5", ""} << true;
        QTest::newRow("aisle, Alt+T") << "cbAisle" << "1" << int(Qt::Key_T) << "cbStores"
                                      << QStringList{"1", "", "", "5", "1", ""} << true;
        // The focus stays in the box: its pop-up may stay, and the key is typed there.
        QTest::newRow("store, Alt+T in the store box") << "cbStores" << "A" << int(Qt::Key_T) << "cbStores"
                                                       << QStringList{"1", "", "", "A5", "", ""} << true;
    }
    void shortcutClosesNamesPopup()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(int, letter);
        QFETCH(QString, focus);
        QFETCH(QStringList, boxes);
        QFETCH(bool, saved);
        ItemsFixture f;
        TMainForm& form = *f.form;
        form.StoreList.add("Aldi");
        form.AisleList.add("12");
        const QString known = box == "cbStores" ? "Aldi" : "12";
        QStringList offered;
        bool popupAfterShortcut = true;
        QString focusAfterShortcut;
        QStringList texts;
        ItemDialogDriver drive([&](TItemForm* d) {
            // To the box by its own letter, as a user would.
            QTest::keyClick(keyboardTarget(), box == "cbStores" ? Qt::Key_T : Qt::Key_A, Qt::AltModifier);
            typeText(typed);
            auto* popup = qobject_cast<QListView*>(QApplication::activePopupWidget());
            for (int i = 0; popup && popup->isVisible() && i < popup->model()->rowCount(); ++i)
                offered << popup->model()->index(i, 0).data().toString();
            QTest::keyClick(keyboardTarget(), Qt::Key(letter), Qt::AltModifier);
            popupAfterShortcut = QApplication::activePopupWidget() != nullptr;
            QWidget* now = QApplication::focusWidget();
            // A combo box's text field stands for the combo box.
            if (now && qobject_cast<QComboBox*>(now->parentWidget()))
                now = now->parentWidget();
            focusAfterShortcut = now ? now->objectName() : QString();
            typeText("5");
            texts = QStringList{d->edtQty->text(),          d->edtItem->text(),         d->edtPrice->text(),
                                d->cbStores->currentText(), d->cbAisle->currentText(), d->edtNotes->text()};
            // Alt+S and Alt+C close the dialog once their button has shown the press; in a
            // box, Enter saves.
            if (qobject_cast<QPushButton*>(QApplication::focusWidget()))
                (void)QTest::qWaitFor([d] { return !d->isVisible(); }, 5000);
            else
                typeKey(Qt::Key_Return);
        });
        QTest::keyClick(&form, Qt::Key_N, Qt::ControlModifier);
        QVERIFY(drive.shown);
        QCOMPARE(offered, QStringList{known});
        QCOMPARE(focusAfterShortcut, focus);
        QCOMPARE(popupAfterShortcut, focus == box);
        QCOMPARE(texts, boxes);
        QVERIFY(!form.ItemForm->isVisible());
        QCOMPARE(form.Items->size(), saved ? 1 : 0);
        if (saved) {
            QCOMPARE(cellText(form, 0, Cell::Qty), boxes[0]);
            QCOMPARE(cellText(form, 0, Cell::Item), boxes[1]);
            QCOMPARE(cellText(form, 0, Cell::Store), boxes[3]);
            QCOMPARE(cellText(form, 0, Cell::Aisle), boxes[4]);
            QCOMPARE(cellText(form, 0, Cell::Notes), boxes[5]);
        }

        // The name files hold what was typed in the store and aisle boxes, never the key
        // meant for another box.
        f.activate();
        f.dialogs.saveAnswers << QDir::current().absoluteFilePath("names.xml");
        QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(QFile::exists("names.xml"));
        auto names = [](const char* file) {
            return QString::fromUtf8(MainFormFixture::readFile(file)).split("\r\n", Qt::SkipEmptyParts);
        };
        const QStringList stores = names("Stores.txt");
        const QStringList aisles = names("Aisles.txt");
        QCOMPARE(stores.contains(boxes[3]), saved && !boxes[3].isEmpty());
        QCOMPARE(aisles.contains(boxes[4]), saved && !boxes[4].isEmpty());
        if (focus != box)
            QVERIFY(!stores.contains(typed + "5") && !aisles.contains(typed + "5"));
        QVERIFY(f.dialogs.unexpected.isEmpty());
    }

    // An item added without a description is saved and comes back when the list is
    // opened again, with its names remembered.
    void itemWithoutDescriptionComesBack()
    {
        ItemsFixture f;
        TMainForm& form = *f.form;
        ItemDialogDriver drive([](TItemForm* d) {
            retype(d->edtPrice, "25");
            d->cbStores->setFocus();
            QTest::keyClicks(d->cbStores->lineEdit(), "Toy shop");
            d->edtNotes->setFocus();
            QTest::keyClicks(d->edtNotes, "gift card");
            QTest::keyClick(d->edtNotes, Qt::Key_Return);
        });
        QTest::keyClick(&form, Qt::Key_N, Qt::ControlModifier);
        QVERIFY(drive.shown);
        f.activate();
        f.dialogs.saveAnswers << QDir::current().absoluteFilePath("gifts.xml");
        QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier); // no file yet: Save As
        QVERIFY(!form.Modified);

        form.Items->clear();
        form.StoreList.clear();
        f.dialogs.openAnswers << QDir::current().absoluteFilePath("gifts.xml");
        QTest::keyClick(&form, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(form.Items->size(), 1);
        const QStringList expected{"1", "", "25.00", "25.00", "Toy shop", "", "gift card"};
        QStringList got;
        for (const Cell c : kCells)
            got << cellText(form, 0, c);
        QCOMPARE(got, expected);
        QVERIFY(form.Items->row(0).checked());
        QVERIFY(form.StoreList.indexOf("Toy shop") >= 0);
        QVERIFY(f.dialogs.asked.isEmpty());
    }
};

QTEST_MAIN(TestTypedText)
#include "tst_typedtext.moc"
