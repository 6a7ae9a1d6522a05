// The conflict copies that sync tools leave beside a shared list: offered when the list
// opens and when one appears beside it, merged on Yes as one step, moved to the trash once
// the merged list is saved, left alone on No. Every question is answered by ScriptedDialogs
// in the test's folder, which is also the home and the trash of the test.

#include "MainFormFixture.h"
#include "ShownName.h"
#include "TestSystem.h"
#include "core/document/ShoppingList.h"
#include "core/listformat/ListFile.h"
#include "core/rows/ItemModel.h"
#include "gui/pt_main.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTreeView>

using platform::MergeChoice;
using platform::MsgResult;

namespace {

OwnTestFolder g_folder;

// Long enough for any machine's watch to fire and settle; the wait ends as soon as it has.
constexpr int kWatchMs = 10000;

const QString kList = QStringLiteral("Pantrio.xml");
const QString kSyncthing = QStringLiteral("Pantrio.sync-conflict-20270104-101010-ABCDEF7.xml");
const QString kNextcloud = QStringLiteral("Pantrio (conflicted copy 2027-01-04 101010).xml");
const QString kDropbox = QStringLiteral("Pantrio (Sam's conflicted copy 2027-01-04).xml");

ItemRow row(const char* item, const char* price)
{
    return ItemRow(true, true, {"1", item, price, price, "Corner", "1", ""});
}

const std::vector<ItemRow> kMine = {row("Milk", "1.00"), row("Bread", "2.00")};

QByteArray listFile(const std::vector<ItemRow>& rows)
{
    return QByteArray::fromStdString(listfile::listFileText(rows));
}

QString abs(const QString& name) { return QDir(g_folder.path()).absoluteFilePath(name); }
QString trashed(const QString& name) { return abs(QStringLiteral("data/Trash/files/") + name); }

// The items of a window or a file, as "description price", in order.
QStringList itemsOf(const std::vector<ItemRow>& rows)
{
    QStringList out;
    for (const ItemRow& r : rows)
        out << QString::fromStdString(std::string(r.cell(Cell::Item)) + ' ' + std::string(r.cell(Cell::Price)));
    return out;
}
QStringList itemsOf(const TMainForm& w) { return itemsOf(w.Items->rows()); }
QStringList itemsInFile(const QString& name)
{
    ShoppingList reader;
    return itemsOf(reader.load(name, {",", "."}).rows);
}

QStringList captions(const ScriptedDialogs& d)
{
    QStringList out;
    for (const AskedMessage& m : d.asked)
        out << m.caption;
    return out;
}

void pressKey(MainFormFixture& f, Qt::Key key)
{
    f.form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.form.get()));
    QTest::keyClick(f.form->List, key, Qt::ControlModifier);
}

// The window system activates the window (the user comes back to it).
void activate(TMainForm& w)
{
    QEvent e(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&w, &e);
}

QString shortDate(const QDateTime& when, bool dateOnly)
{
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return dateOnly ? locale.toString(when.date(), QLocale::ShortFormat) : locale.toString(when, QLocale::ShortFormat);
}

} // namespace

class TestConflictCopies : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY2(g_folder.claim(), "run it through ctest: it empties its working directory");
        // The desktop's trash is the test's: on the home's file system, under XDG_DATA_HOME.
        qputenv("HOME", QFile::encodeName(g_folder.path()));
        qputenv("XDG_DATA_HOME", QFile::encodeName(abs(QStringLiteral("data"))));
    }
    void init()
    {
        g_folder.empty();
        MainFormFixture::writeFile(kList, listFile(kMine));
    }
    void cleanupTestCase() { g_folder.empty(); }

    void mergedAtOpeningAndTrashedAfterSave_data();
    void mergedAtOpeningAndTrashedAfterSave();
    void undoneMergeKeepsTheCopy();
    void trashThatRefusesKeepsTheCopy();
    void declinedIsAskedAgainOnlyNextSession();
    void copyAppearingWhileOpenIsOffered();
    void conflictsAreAnswered_data();
    void conflictsAreAnswered();
    void copyThatIsNoListIsLeftAlone();
    void otherFilesAreNotOffered_data();
    void otherFilesAreNotOffered();
};

// Each sync tool's name: Yes puts the copy's own item in its place, as one step that Undo
// takes back; the save writes the merged list and moves the copy to the trash.
void TestConflictCopies::mergedAtOpeningAndTrashedAfterSave_data()
{
    QTest::addColumn<QString>("copy");
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("made");
    const QDateTime at(QDate(2027, 1, 4), QTime(10, 10, 10));
    QTest::newRow("Syncthing") << kSyncthing << "Syncthing" << shortDate(at, false);
    QTest::newRow("Nextcloud") << kNextcloud << "Nextcloud" << shortDate(at, false);
    QTest::newRow("Dropbox, the date alone") << kDropbox << "Dropbox" << shortDate(at, true);
}

void TestConflictCopies::mergedAtOpeningAndTrashedAfterSave()
{
    QFETCH(QString, copy);
    QFETCH(QString, tool);
    QFETCH(QString, made);
    MainFormFixture::writeFile(copy, listFile({row("Milk", "1.00"), row("Eggs", "0.20"), row("Bread", "2.00")}));
    MainFormFixture f(false);
    f.dialogs.answers << MsgResult::Yes;
    f.form->show();
    QTRY_VERIFY(!FirstActivation);
    TMainForm& w = *f.form;

    QCOMPARE(f.dialogs.texts(), QStringList{shown(QStringLiteral("./Pantrio.xml: %1 left a conflict copy beside it (%2, made "
                                                                 "%3).  Merge it into the list?"))
                                                .arg(tool, copy, made)});
    QCOMPARE(captions(f.dialogs), QStringList{QStringLiteral("Merge Conflict Copy?")});
    const QStringList merged{"Milk 1.00", "Eggs 0.20", "Bread 2.00"};
    QCOMPARE(itemsOf(w), merged);
    QVERIFY(w.Modified);
    QVERIFY(statusTexts(w).contains(QStringLiteral("Merged 1 item from the conflict copy %1 into the list.").arg(copy)));
    QCOMPARE(f.command("Undo1")->text(), QStringLiteral("Und&o Merge Conflict Copy"));

    pressKey(f, Qt::Key_Z);
    QCOMPARE(itemsOf(w), itemsOf(kMine));
    QVERIFY(!w.Modified);
    pressKey(f, Qt::Key_Y);
    QCOMPARE(itemsOf(w), merged);

    QVERIFY(QFileInfo::exists(copy)); // nothing saved yet
    pressKey(f, Qt::Key_S);
    QVERIFY(!w.Modified);
    QCOMPARE(itemsInFile(kList), merged);
    SKIP_WITHOUT(DataTrash);
    QVERIFY(!QFileInfo::exists(copy));
    QCOMPARE(itemsInFile(trashed(copy)), merged);
    QVERIFY(statusTexts(w).contains(QStringLiteral("Moved the conflict copy %1 to the trash.").arg(copy)));
    // Asked once, and never again.
    activate(w);
    QCOMPARE(f.dialogs.asked.size(), 1);
}

// The merge taken back and the list saved: the copy holds items the file lacks, and stays.
void TestConflictCopies::undoneMergeKeepsTheCopy()
{
    MainFormFixture::writeFile(kSyncthing, listFile({row("Milk", "1.00"), row("Eggs", "0.20"), row("Bread", "2.00")}));
    MainFormFixture f(false);
    f.dialogs.answers << MsgResult::Yes;
    f.form->show();
    QTRY_VERIFY(!FirstActivation);
    pressKey(f, Qt::Key_Z);
    f.form->document().appendRow(row("Tea", "3.00"), StepName::AddItem);
    pressKey(f, Qt::Key_S);
    QCOMPARE(itemsInFile(kList), (QStringList{"Milk 1.00", "Bread 2.00", "Tea 3.00"}));
    QVERIFY(QFileInfo::exists(kSyncthing));
    QVERIFY(!QFileInfo::exists(trashed(kSyncthing)));
    QCOMPARE(f.dialogs.unexpected, QStringList());
}

// No trash can be made (its data folder is a file): the copy stays where it was, nothing is
// filed away elsewhere, and the status line names it.
void TestConflictCopies::trashThatRefusesKeepsTheCopy()
{
    SKIP_WITHOUT(DataTrash);
    const QByteArray bytes = listFile({row("Milk", "1.00"), row("Eggs", "0.20"), row("Bread", "2.00")});
    MainFormFixture::writeFile(kSyncthing, bytes);
    MainFormFixture::writeFile(QStringLiteral("data"), "not a folder");
    MainFormFixture f(false);
    f.dialogs.answers << MsgResult::Yes;
    f.form->show();
    QTRY_VERIFY(!FirstActivation);
    pressKey(f, Qt::Key_S);
    QVERIFY(!f.form->Modified);
    QCOMPARE(MainFormFixture::readFile(kSyncthing), bytes);
    QStringList files = QDir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    files.sort();
    QCOMPARE(files, (QStringList{"Aisles.txt", kSyncthing, kList, "Stores.txt", "data"}));
    QVERIFY(statusTexts(*f.form).contains(
        QStringLiteral("The conflict copy %1 could not be moved to the trash (%2 could not be made); it is left beside "
                       "the list.")
            .arg(kSyncthing, abs(QStringLiteral("data/Trash")))));
    // Its items are in the list's file: not asked again.
    activate(*f.form);
    QCOMPARE(f.dialogs.asked.size(), 1);
}

// No leaves everything as it was; the copies are asked about newest first, once in the
// session however often the list is opened, and again by the next session.
void TestConflictCopies::declinedIsAskedAgainOnlyNextSession()
{
    const QString newer = QStringLiteral("Pantrio.sync-conflict-20270105-090000-ABCDEF7.xml");
    MainFormFixture::writeFile(kNextcloud, listFile({row("Eggs", "0.20")}));
    MainFormFixture::writeFile(newer, listFile({row("Tea", "3.00")}));
    {
        MainFormFixture f(false);
        f.dialogs.answers << MsgResult::No << MsgResult::No;
        f.form->show();
        QTRY_VERIFY(!FirstActivation);
        TMainForm& w = *f.form;
        QCOMPARE(f.dialogs.asked.size(), 2);
        QVERIFY(f.dialogs.asked[0].text.contains(newer));
        QVERIFY(f.dialogs.asked[1].text.contains(kNextcloud));
        QCOMPARE(itemsOf(w), itemsOf(kMine));
        QVERIFY(!w.Modified);
        QCOMPARE(f.form->History->count(), 0);

        activate(w);
        QVERIFY(w.OpenNamedFile(abs(kList)));
        QCOMPARE(f.dialogs.asked.size(), 2);
        QCOMPARE(f.dialogs.unexpected, QStringList());
    }
    QVERIFY(QFileInfo::exists(kNextcloud));
    QVERIFY(QFileInfo::exists(newer));

    MainFormFixture f(false);
    f.dialogs.answers << MsgResult::No << MsgResult::No;
    f.form->show();
    QTRY_VERIFY(!FirstActivation);
    QCOMPARE(f.dialogs.asked.size(), 2);
}

// A sync tool writes its copy while the list is open: the watch on the folder offers it.
void TestConflictCopies::copyAppearingWhileOpenIsOffered()
{
    MainFormFixture f;
    TMainForm& w = *f.form;
    QCOMPARE(f.dialogs.asked.size(), 0);
    f.dialogs.answers << MsgResult::Yes;
    MainFormFixture::writeFile(kSyncthing, listFile({row("Tea", "3.00"), row("Milk", "1.00"), row("Bread", "2.00")}));
    QTRY_COMPARE_WITH_TIMEOUT(itemsOf(w), (QStringList{"Tea 3.00", "Milk 1.00", "Bread 2.00"}), kWatchMs);
    QCOMPARE(f.dialogs.asked.size(), 1);
    QCOMPARE(f.dialogs.asked[0].caption, QStringLiteral("Merge Conflict Copy?"));
    QVERIFY(w.Modified);
}

// The copy has another price for an item: the merge dialog of Save asks which to keep.
void TestConflictCopies::conflictsAreAnswered_data()
{
    QTest::addColumn<int>("choice"); // -1: Cancel
    QTest::addColumn<QStringList>("result");
    QTest::addColumn<bool>("trashedAtOnce"); // the list's file holds all the merge left
    QTest::newRow("keep both") << int(MergeChoice::KeepBoth) << QStringList{"Milk 1.00", "Milk 3.00", "Bread 2.00"}
                               << false;
    QTest::newRow("keep mine") << int(MergeChoice::KeepMine) << itemsOf(kMine) << true;
    QTest::newRow("keep theirs") << int(MergeChoice::KeepTheirs) << QStringList{"Milk 3.00", "Bread 2.00"} << false;
    QTest::newRow("cancel") << -1 << itemsOf(kMine) << false;
}

void TestConflictCopies::conflictsAreAnswered()
{
    QFETCH(int, choice);
    QFETCH(QStringList, result);
    QFETCH(bool, trashedAtOnce);
    MainFormFixture::writeFile(kNextcloud, listFile({row("Milk", "3.00"), row("Bread", "2.00")}));
    MainFormFixture f(false);
    f.dialogs.answers << MsgResult::Yes;
    if (choice < 0)
        f.dialogs.mergeAnswers << std::nullopt;
    else
        f.dialogs.mergeAnswers << std::vector<MergeChoice>{MergeChoice(choice)};
    f.form->show();
    QTRY_VERIFY(!FirstActivation);
    TMainForm& w = *f.form;

    QCOMPARE(f.dialogs.mergeListNames, QList<QString>{shown(QStringLiteral("./Pantrio.xml"))});
    QCOMPARE(f.dialogs.mergeConflicts.size(), 1);
    QCOMPARE(f.dialogs.mergeConflicts[0].size(), std::size_t(1));
    QCOMPARE(f.dialogs.mergeConflicts[0][0].item, QStringLiteral("Milk"));
    QCOMPARE(itemsOf(w), result);
    QCOMPARE(w.Modified, result != itemsOf(kMine));
    if (trashedAtOnce)
        SKIP_WITHOUT(DataTrash);
    QCOMPARE(QFileInfo::exists(kNextcloud), !trashedAtOnce);
    QCOMPARE(QFileInfo::exists(trashed(kNextcloud)), trashedAtOnce);
    if (choice < 0) {
        // Cancelled: not asked again in this session.
        activate(w);
        QCOMPARE(f.dialogs.asked.size(), 1);
    }
}

// A copy that does not read as a list is named on the status line and left as it is.
void TestConflictCopies::copyThatIsNoListIsLeftAlone()
{
    const QByteArray bytes("not a list\n");
    MainFormFixture::writeFile(kDropbox, bytes);
    MainFormFixture f(false);
    f.dialogs.answers << MsgResult::Yes;
    f.form->show();
    QTRY_VERIFY(!FirstActivation);
    TMainForm& w = *f.form;
    QCOMPARE(itemsOf(w), itemsOf(kMine));
    QVERIFY(!w.Modified);
    QVERIFY(statusTexts(w).contains(
        QStringLiteral("%1 was not merged into the list (it is not a valid ShoppingList file); it is left as it is.")
            .arg(kDropbox)));
    QCOMPARE(MainFormFixture::readFile(kDropbox), bytes);
    // Told once.
    activate(w);
    QCOMPARE(f.dialogs.asked.size(), 1);
    // Saving is no reason to move it.
    f.form->document().appendRow(row("Tea", "3.00"), StepName::AddItem);
    pressKey(f, Qt::Key_S);
    QCOMPARE(MainFormFixture::readFile(kDropbox), bytes);
}

// Not offered: another list's copy, a folder or a dangling link named like a copy, and a link
// that another user planted in a shared folder (sticky and writable by everyone).
void TestConflictCopies::otherFilesAreNotOffered_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("another list's copy") << "other";
    QTest::newRow("folder") << "folder";
    QTest::newRow("dangling link") << "dangling";
    QTest::newRow("link planted by another user") << "planted";
}

void TestConflictCopies::otherFilesAreNotOffered()
{
    QFETCH(QString, kind);
    const QByteArray copyBytes = listFile({row("Eggs", "0.20")});
    QVERIFY(QDir().mkdir(QStringLiteral("shared")));
    QVERIFY(testsystem::openToEveryone(QStringLiteral("shared")));
    MainFormFixture::writeFile(QStringLiteral("shared/") + kList, listFile(kMine));
    const QString copy = abs(QStringLiteral("shared/") + kSyncthing);
    if (kind == QLatin1String("other")) {
        MainFormFixture::writeFile(QStringLiteral("shared/Pantry.sync-conflict-20270104-101010-ABCDEF7.xml"), copyBytes);
        MainFormFixture::writeFile(QStringLiteral("shared/Pantrio.sync-conflict-20270104-101010-ABCDEF7.txt"), copyBytes);
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkdir(copy));
    } else if (kind == QLatin1String("dangling")) {
        SKIP_WITHOUT(SymbolicLinks);
        QVERIFY(QFile::link(abs(QStringLiteral("gone.xml")), copy));
    } else {
        SKIP_WITHOUT(SymbolicLinks);
        SKIP_WITHOUT(OtherUsers);
        MainFormFixture::writeFile(QStringLiteral("elsewhere.xml"), copyBytes);
        QVERIFY(QFile::link(abs(QStringLiteral("elsewhere.xml")), copy));
        QVERIFY(testsystem::giveToAnotherUser(copy));
    }
    MainFormFixture f;
    TMainForm& w = *f.form;
    QVERIFY(w.OpenNamedFile(abs(QStringLiteral("shared/") + kList)));
    activate(w);
    QCOMPARE(itemsOf(w), itemsOf(kMine));
    QCOMPARE(f.dialogs.texts(), QStringList());
    QCOMPARE(f.dialogs.unexpected, QStringList());
}

QTEST_MAIN(TestConflictCopies)
#include "tst_conflictcopies.moc"
