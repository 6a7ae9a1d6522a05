// Two windows on one list file, as a household shares one: a save over the file that the
// other changed meanwhile merges both changes instead of asking to overwrite, puts the
// items both changed differently to the user, and is one step of the history. Every dialog
// is answered by ScriptedDialogs in the test's folder.

#include "MainFormFixture.h"
#include "ShownName.h"
#include "core/document/ShoppingList.h"
#include "core/listformat/ListFile.h"
#include "core/rows/ItemModel.h"
#include "gui/pt_main.h"

#include <QAction>
#include <QTest>
#include <QTreeView>

using platform::MergeChoice;

namespace {

OwnTestFolder g_folder;

ItemRow row(const char* item, const char* price)
{
    return ItemRow(true, true, {"1", item, price, "", "Corner", "1", ""});
}

const QString kList = QStringLiteral("Pantrio.xml");

QByteArray listFile(const std::vector<ItemRow>& rows)
{
    return QByteArray::fromStdString(listfile::listFileText(rows));
}

// The items of a window or a file, as "description price", in order.
QStringList itemsOf(const std::vector<ItemRow>& rows)
{
    QStringList out;
    for (const ItemRow& r : rows)
        out << QString::fromStdString(std::string(r.cell(Cell::Item)) + ' ' + std::string(r.cell(Cell::Price)));
    return out;
}
QStringList itemsOf(const TMainForm& w) { return itemsOf(w.Items->rows()); }
QStringList itemsInFile()
{
    ShoppingList reader;
    return itemsOf(reader.load(kList, {",", "."}).rows);
}

// A change as the commands make it: one step of the window's history.
void setPrice(TMainForm& w, int r, const char* price)
{
    const ItemRow before = w.Items->row(r);
    w.Items->setCell(r, Cell::Price, price);
    w.Items->setCell(r, Cell::Amount, price); // a quantity of 1
    w.document().changeRow(r, before, StepName::EditCell, columnIndex(Column::Price));
}

// Saves as the user does, with Ctrl+S on the window.
void pressSave(MainFormFixture& f)
{
    f.form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.form.get()));
    QTest::keyClick(f.form->List, Qt::Key_S, Qt::ControlModifier);
}

} // namespace

class TestMergeOnSave : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY2(g_folder.claim(), "run it through ctest: it empties its working directory"); }
    void init()
    {
        g_folder.empty();
        MainFormFixture::writeFile(kList, listFile({row("Milk", "1.00"), row("Bread", "2.00")}));
    }
    void cleanupTestCase() { g_folder.empty(); }

    // B adds an item, A adds one at the top and changes a price and saves, B saves: the file
    // holds everything, B shows it with the item it had selected still selected, nothing was
    // asked, and one Undo takes the merge back.
    void bothChangesAreKept()
    {
        MainFormFixture a;
        MainFormFixture b;
        b.form->document().appendRow(row("Tea", "3.00"), StepName::AddItem);
        b.form->SelectRow(1); // Bread
        a.form->document().insertRows(0, {row("Salt", "0.50")});
        setPrice(*a.form, 1, "1.20");
        QVERIFY(a.form->SaveXMLFileExecute());
        QTest::qWait(5); // a later modification time even on coarse clocks

        pressSave(b);
        const QStringList merged{"Salt 0.50", "Milk 1.20", "Bread 2.00", "Tea 3.00"};
        QCOMPARE(itemsInFile(), merged);
        QCOMPARE(itemsOf(*b.form), merged);
        QCOMPARE(b.dialogs.texts(), QStringList());
        QCOMPARE(b.dialogs.mergeConflicts.size(), 0);
        QVERIFY(!b.form->Modified);
        QCOMPARE(b.form->SelectedRow(), 2);
        QVERIFY(statusTexts(*b.form).contains(
            shown(QStringLiteral("Saved list to ./Pantrio.xml with 2 changes from the file on disk."))));

        QCOMPARE(b.command("Undo1")->text(), QStringLiteral("Und&o Merge Changes from the File"));
        QTest::keyClick(b.form->List, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(itemsOf(*b.form), (QStringList{"Milk 1.00", "Bread 2.00", "Tea 3.00"}));
        QVERIFY(b.form->Modified);
        QCOMPARE(b.command("Undo1")->text(), QStringLiteral("Und&o Add Item"));
        QCOMPARE(itemsInFile(), merged);
    }

    // Each kind of conflict, answered each way; OK alone keeps both.
    void conflictsAreAnswered_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("choice"); // -1: OK without a choice
        QTest::addColumn<QString>("mine");
        QTest::addColumn<QString>("theirs");
        QTest::addColumn<QStringList>("result");

        const QString milk3 = QStringLiteral("Checked; Qty: 1; Description: Milk; Price: 3.00; Amount: 3.00; "
                                             "Store: Corner; Aisle: 1");
        const QString milk2 = QString(milk3).replace(QStringLiteral("3.00"), QStringLiteral("2.00"));
        const QString deleted = QStringLiteral("(deleted)");
        const int both = int(MergeChoice::KeepBoth);
        const int mineOnly = int(MergeChoice::KeepMine);
        const int theirsOnly = int(MergeChoice::KeepTheirs);
        QTest::newRow("changed on both sides, OK")
            << "changed" << -1 << milk3 << milk2 << QStringList{"Milk 3.00", "Milk 2.00", "Bread 2.00"};
        QTest::newRow("changed on both sides, keep both")
            << "changed" << both << milk3 << milk2 << QStringList{"Milk 3.00", "Milk 2.00", "Bread 2.00"};
        QTest::newRow("changed on both sides, keep mine")
            << "changed" << mineOnly << milk3 << milk2 << QStringList{"Milk 3.00", "Bread 2.00"};
        QTest::newRow("changed on both sides, keep theirs")
            << "changed" << theirsOnly << milk3 << milk2 << QStringList{"Milk 2.00", "Bread 2.00"};
        QTest::newRow("deleted in the file, OK")
            << "theirs deleted" << -1 << milk3 << deleted << QStringList{"Milk 3.00", "Bread 2.00"};
        QTest::newRow("deleted in the file, keep mine")
            << "theirs deleted" << mineOnly << milk3 << deleted << QStringList{"Milk 3.00", "Bread 2.00"};
        QTest::newRow("deleted in the file, keep theirs")
            << "theirs deleted" << theirsOnly << milk3 << deleted << QStringList{"Bread 2.00"};
        QTest::newRow("deleted in the window, OK")
            << "mine deleted" << -1 << deleted << milk2 << QStringList{"Milk 2.00", "Bread 2.00"};
        QTest::newRow("deleted in the window, keep mine")
            << "mine deleted" << mineOnly << deleted << milk2 << QStringList{"Bread 2.00"};
        QTest::newRow("deleted in the window, keep theirs")
            << "mine deleted" << theirsOnly << deleted << milk2 << QStringList{"Milk 2.00", "Bread 2.00"};
    }
    void conflictsAreAnswered()
    {
        QFETCH(QString, kind);
        QFETCH(int, choice);
        QFETCH(QString, mine);
        QFETCH(QString, theirs);
        QFETCH(QStringList, result);
        MainFormFixture a;
        MainFormFixture b;
        if (kind == QLatin1String("theirs deleted"))
            a.form->document().removeRow(0);
        else
            setPrice(*a.form, 0, "2.00");
        if (kind == QLatin1String("mine deleted"))
            b.form->document().removeRow(0);
        else
            setPrice(*b.form, 0, "3.00");
        QVERIFY(a.form->SaveXMLFileExecute());
        QTest::qWait(5);

        std::vector<MergeChoice> answer;
        if (choice >= 0)
            answer.push_back(MergeChoice(choice));
        b.dialogs.mergeAnswers << answer;
        pressSave(b);
        QCOMPARE(b.dialogs.mergeListNames, QStringList{shown("./Pantrio.xml")});
        QCOMPARE(b.dialogs.mergeConflicts.size(), 1);
        QCOMPARE(b.dialogs.mergeConflicts[0].size(), std::size_t{1});
        const platform::MergeConflict& shown = b.dialogs.mergeConflicts[0][0];
        QCOMPARE(shown.item, QStringLiteral("Milk"));
        QCOMPARE(shown.mine, mine);
        QCOMPARE(shown.theirs, theirs);
        QCOMPARE(b.dialogs.texts(), QStringList());
        QCOMPARE(itemsInFile(), result);
        QCOMPARE(itemsOf(*b.form), result);
        QVERIFY(!b.form->Modified);
    }

    // Cancel in the dialog: nothing is saved, the file stays as A wrote it and B's change
    // stays in the window, still to be saved.
    void cancelSavesNothing()
    {
        MainFormFixture a;
        MainFormFixture b;
        setPrice(*a.form, 0, "2.00");
        setPrice(*b.form, 0, "3.00");
        QVERIFY(a.form->SaveXMLFileExecute());
        const QByteArray written = MainFormFixture::readFile(kList);
        QTest::qWait(5);
        b.dialogs.mergeAnswers << std::nullopt;
        QVERIFY(!b.form->SaveXMLFileExecute());
        QCOMPARE(MainFormFixture::readFile(kList), written);
        QCOMPARE(itemsOf(*b.form), (QStringList{"Milk 3.00", "Bread 2.00"}));
        QVERIFY(b.form->Modified);
        QCOMPARE(b.dialogs.texts(), QStringList());
        // The save-changes question at exit asks again, and its save merges again.
        b.dialogs.answers << platform::MsgResult::Yes;
        b.dialogs.mergeAnswers << std::vector<MergeChoice>{MergeChoice::KeepMine};
        QVERIFY(b.form->ConfirmSaveChanges());
        QCOMPARE(itemsInFile(), (QStringList{"Milk 3.00", "Bread 2.00"}));
        QCOMPARE(b.dialogs.mergeConflicts.size(), 2);
    }

    // A list nobody else touched saves as it always did: no dialog, the same status text,
    // no merge in the history.
    void untouchedListSavesAsBefore()
    {
        MainFormFixture f;
        setPrice(*f.form, 1, "2.50");
        pressSave(f);
        QCOMPARE(itemsInFile(), (QStringList{"Milk 1.00", "Bread 2.50"}));
        QCOMPARE(f.dialogs.texts(), QStringList());
        QCOMPARE(f.dialogs.mergeConflicts.size(), 0);
        QVERIFY(statusTexts(*f.form).contains(shown(QStringLiteral("Saved list to ./Pantrio.xml"))));
        QCOMPARE(f.command("Undo1")->text(), QStringLiteral("Und&o Edit Price"));
    }
};

QTEST_MAIN(TestMergeOnSave)
#include "tst_mergeonsave.moc"
