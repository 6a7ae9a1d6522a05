// Unsaved changes kept in the recovery file, as the user meets them through the main
// window: the file is written a moment after a change (once for a burst of changes), a
// window that was not closed leaves it behind, and the next window on that list asks
// "Recover Unsaved Changes?": Yes brings the changes back as unsaved changes that one undo
// takes back, No removes the file. A save or a clean exit removes it; a list saved after
// it was written is opened without a question. The last case kills a running program.

#include "MainFormFixture.h"
#include "ShownName.h"
#include "TestSystem.h"
#include "core/document/RecoveryFile.h"
#include "core/listformat/ListFile.h"
#include "core/rows/ItemModel.h"
#include "gui/pt_main.h"
#include "platform/Text.h"
#include "platform/VersionInfo.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <iostream>

using platform::MsgResult;

namespace {

const char* const kChildSwitch = "--change-and-wait";

OwnTestFolder g_folder;

ItemRow row(bool checked, const char* item)
{
    return ItemRow(checked, true, {"1", item, "1.00", "", "Corner", "1", ""});
}

const std::vector<ItemRow> kTwo = {row(false, "Milk"), row(false, "Bread")};

QString recoveryOf(const QString& name) { return recovery::fileFor(QDir::current().absoluteFilePath(name), {}); }

int checkedRows(const TMainForm& w)
{
    int n = 0;
    for (const ItemRow& r : w.Items->rows())
        n += r.checked() ? 1 : 0;
    return n;
}

// A change as the user makes it: Ctrl+A on the list checks every item.
void checkAll(MainFormFixture& f)
{
    f.form->List->setFocus();
    QTest::keyClick(f.form->List, Qt::Key_A, Qt::ControlModifier);
}

QTimer* recoveryTimer(const MainFormFixture& f) { return f.form->findChild<QTimer*>(QStringLiteral("RecoveryTimer")); }

// Lets the waiting write happen now instead of at the end of its interval.
void writeNow(MainFormFixture& f)
{
    QTimer* timer = recoveryTimer(f);
    QVERIFY(timer);
    QVERIFY(timer->isActive());
    timer->start(0);
    QTRY_VERIFY(!timer->isActive());
}

bool age(const QString& path, int secondsAgo)
{
    QFile f(path);
    return f.open(QIODevice::ReadWrite) &&
           f.setFileTime(QDateTime::currentDateTime().addSecs(-secondsAgo), QFileDevice::FileModificationTime);
}

QStringList questionCaptions(const ScriptedDialogs& d)
{
    QStringList out;
    for (const AskedMessage& m : d.asked)
        out << m.caption;
    return out;
}

// A window checks every item, keeps the change and ends without closing, as a crash ends
// it; its recovery file stays (the fixture empties the state folder as it goes, so the file
// is put back).
void changeAndCrash()
{
    const QString file = recoveryOf(QStringLiteral("Pantrio.xml"));
    QByteArray kept;
    {
        MainFormFixture first;
        checkAll(first);
        writeNow(first);
        kept = MainFormFixture::readFile(file);
        first.form.reset();
    }
    QVERIFY(!kept.isEmpty());
    QVERIFY(QDir().mkpath(recovery::folder()));
    MainFormFixture::writeFile(file, kept);
}

// The child of the kill case: opens the list of its working directory, checks every item,
// says so, and runs until it is killed.
int runChild(int argc, char** argv)
{
    QApplication app(argc, argv);
    MainFormFixture f;
    checkAll(f);
    std::cout << "changed " << checkedRows(*f.form) << std::endl;
    return QApplication::exec();
}

} // namespace

class TestRecovery : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(g_folder.claim(), "run it through ctest: it empties its working directory"); }
    void init()
    {
        g_folder.empty();
        QDir(recovery::folder()).removeRecursively();
        MainFormFixture::writeFile(QStringLiteral("Pantrio.xml"), MainFormFixture::listFileBytes(kTwo));
    }
    void cleanupTestCase() { g_folder.empty(); }

    // The first change starts the wait, the ones after it do not start it again, and the
    // file is written once it is over; undoing back to the list as saved removes it.
    void aBurstOfChangesIsWrittenOnce()
    {
        MainFormFixture f;
        QTimer* timer = recoveryTimer(f);
        QVERIFY(timer);
        QVERIFY(!timer->isActive());
        checkAll(f);
        QVERIFY(timer->isActive());
        const int left = timer->remainingTime();
        f.form->SelectRow(0);
        QTest::keyClick(f.form->List, Qt::Key_Space);
        QTest::keyClick(f.form->List, Qt::Key_Space);
        QCOMPARE(f.form->History->index(), 3);
        QVERIFY(timer->isActive());
        QVERIFY(timer->remainingTime() <= left);
        const QString file = recoveryOf(QStringLiteral("Pantrio.xml"));
        QVERIFY(!QFileInfo::exists(file));
        writeNow(f);
        QVERIFY(QFileInfo::exists(file));
        const recovery::Read read = recovery::read(file, platform::programVersion(), {",", "."});
        QCOMPARE(read.status, recovery::Read::Status::Ok);
        QCOMPARE(read.header.listPath, QDir::current().absoluteFilePath(QStringLiteral("Pantrio.xml")));
        QCOMPARE(read.rows.size(), std::size_t{2});
        QVERIFY(read.rows[0].checked() && read.rows[1].checked());
        // Nothing was asked, nothing was said.
        QCOMPARE(f.dialogs.asked.size(), 0);
        // Back where the file is: nothing left to recover.
        f.command("Undo1")->trigger();
        f.command("Undo1")->trigger();
        f.command("Undo1")->trigger();
        QVERIFY(!f.form->Modified);
        QVERIFY(!QFileInfo::exists(file));
    }

    // A window that was not closed leaves its changes; the next one on the list asks, after
    // the list has opened, naming it and when the changes were made.
    void theNextWindowAsks_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("listGone");
        QTest::newRow("Yes") << true << false;
        QTest::newRow("No") << false << false;
        QTest::newRow("Yes, the list is gone") << true << true;
        QTest::newRow("No, the list is gone") << false << true;
    }
    void theNextWindowAsks()
    {
        QFETCH(bool, yes);
        QFETCH(bool, listGone);
        const QString file = recoveryOf(QStringLiteral("Pantrio.xml"));
        changeAndCrash();
        QVERIFY(QFileInfo::exists(file));
        const QDateTime changedAt = recovery::read(file, platform::programVersion(), {",", "."}).header.changedAt;
        if (listGone)
            QVERIFY(QFile::remove(QStringLiteral("Pantrio.xml")));
        MainFormFixture f(false);
        f.dialogs.answers << (yes ? MsgResult::Yes : MsgResult::No);
        int rowsBehindQuestion = -1;
        f.dialogs.onMessage = [&](const AskedMessage&) { rowsBehindQuestion = f.form->Items->rowCount(); };
        f.form->show();
        QTRY_VERIFY(!FirstActivation);
        QCOMPARE(questionCaptions(f.dialogs), QStringList{QStringLiteral("Recover Unsaved Changes?")});
        const QString when = QLocale(QLocale::English, QLocale::UnitedStates)
                                 .toString(changedAt.toLocalTime(), QLocale::ShortFormat);
        QCOMPARE(f.dialogs.asked[0].text,
                 listGone ? shown(QStringLiteral("./Pantrio.xml is no longer there, but changes to it made on %1 were kept.  "
                                                 "Recover them now?")).arg(when)
                          : shown(QStringLiteral("./Pantrio.xml has changes made on %1 that were never saved.  "
                                                 "Recover them now?")).arg(when));
        QCOMPARE(f.dialogs.asked[0].buttons, platform::MsgButtons::YesNo);
        // Asked with the list itself already in the window.
        QCOMPARE(rowsBehindQuestion, listGone ? 0 : 2);
        if (!yes) {
            QVERIFY(!QFileInfo::exists(file));
            QCOMPARE(f.form->Items->rowCount(), listGone ? 0 : 2);
            QCOMPARE(checkedRows(*f.form), 0);
            QVERIFY(!f.form->Modified);
            return;
        }
        QCOMPARE(f.itemTexts(), (QStringList{"Milk", "Bread"}));
        QCOMPARE(checkedRows(*f.form), 2);
        QVERIFY(f.form->Modified);
        QCOMPARE(f.form->FileName(), shown(QStringLiteral("./Pantrio.xml")));
        // The amount spent catches up with the recovered check marks.
        f.idle();
        QCOMPARE(f.form->edtAmtSpent->text(), QStringLiteral("2.00"));
        // Kept until the changes are saved.
        QVERIFY(QFileInfo::exists(file));
        // One undo step takes the recovery back to the list as read.
        QCOMPARE(f.command("Undo1")->text(), QStringLiteral("Und&o Recover Unsaved Changes"));
        f.command("Undo1")->trigger();
        QCOMPARE(checkedRows(*f.form), 0);
        QCOMPARE(f.form->Items->rowCount(), listGone ? 0 : 2);
        f.command("Redo1")->trigger();
        QCOMPARE(checkedRows(*f.form), 2);
        // Save writes the list back where it was, and the recovery file goes.
        f.command("SaveShoppingList1")->trigger();
        QVERIFY(!f.form->Modified);
        QVERIFY(!QFileInfo::exists(file));
        const listfile::ReadResult saved =
            listfile::readList(MainFormFixture::readFile(QStringLiteral("Pantrio.xml")).toStdString(), {",", "."});
        QCOMPARE(saved.rows.size(), std::size_t{2});
        QVERIFY(saved.rows[0].checked() && saved.rows[1].checked());
    }

    // A recovery file that cannot be written is told on the status line, once however
    // often the write fails, naming the file and the system's reason.
    void aFailedWriteIsToldOnce()
    {
        const char* const stateHome = testsystem::stateHomeVariable();
        const QByteArray savedState = qgetenv(stateHome);
        MainFormFixture::writeFile(QStringLiteral("not-a-folder"), "x");
        qputenv(stateHome, QFile::encodeName(QDir::current().absoluteFilePath(QStringLiteral("not-a-folder"))));
        const QString file = recoveryOf(QStringLiteral("Pantrio.xml"));
        const QString told =
            QStringLiteral("Unsaved changes could not be kept in %1: %2").arg(file, testsystem::fileOnThePathText());
        {
            MainFormFixture f;
            checkAll(f);
            writeNow(f);
            f.form->SelectRow(0);
            QTest::keyClick(f.form->List, Qt::Key_Space);
            QCOMPARE(checkedRows(*f.form), 1);
            writeNow(f);
            QCOMPARE(statusTexts(*f.form).count(told), 1);
            QVERIFY(f.form->Modified);
        }
        qputenv(stateHome, savedState);
    }

    // What takes the recovery file away, and what leaves it.
    void whatRemovesIt_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<bool>("kept");
        QTest::newRow("Save") << "save" << false;
        QTest::newRow("Exit, saving") << "exit yes" << false;
        QTest::newRow("Exit without saving") << "exit no" << false;
        QTest::newRow("Exit, the save fails") << "exit failing" << true;
        QTest::newRow("Save Selected Items to New List") << "save selected" << true;
        QTest::newRow("New list without saving") << "new no" << false;
        QTest::newRow("Open another list without saving") << "open no" << false;
        QTest::newRow("Open another list that cannot be read") << "open unreadable" << true;
    }
    void whatRemovesIt()
    {
        QFETCH(QString, what);
        QFETCH(bool, kept);
        MainFormFixture::writeFile(QStringLiteral("Other.xml"), MainFormFixture::listFileBytes({row(false, "Tea")}));
        MainFormFixture::writeFile(QStringLiteral("NotAList.xml"), "<nothing/>");
        const QString file = recoveryOf(QStringLiteral("Pantrio.xml"));
        MainFormFixture f;
        checkAll(f);
        writeNow(f);
        QVERIFY(QFileInfo::exists(file));
        if (what == QLatin1String("save")) {
            f.command("SaveShoppingList1")->trigger();
        } else if (what.startsWith(QLatin1String("exit"))) {
            f.dialogs.answers << (what == QLatin1String("exit no") ? MsgResult::No : MsgResult::Yes);
            if (what == QLatin1String("exit failing")) {
                // A folder has taken the list's place: the save is refused, the window stays.
                QVERIFY(QFile::remove(QStringLiteral("Pantrio.xml")));
                QVERIFY(QDir().mkdir(QStringLiteral("Pantrio.xml")));
            }
            f.command("Shutdown")->trigger();
            QCOMPARE(f.form->isVisible(), kept);
        } else if (what == QLatin1String("save selected")) {
            f.dialogs.saveAnswers << QDir::current().absoluteFilePath(QStringLiteral("Selected.xml"));
            f.command("SaveSelectedAs")->trigger();
            QVERIFY(QFileInfo::exists(QStringLiteral("Selected.xml")));
            QVERIFY(f.form->Modified);
        } else if (what == QLatin1String("new no")) {
            f.dialogs.answers << MsgResult::No;
            f.command("NewList")->trigger();
            QCOMPARE(f.form->Items->rowCount(), 0);
        } else {
            f.dialogs.answers << MsgResult::No;
            const bool readable = what == QLatin1String("open no");
            f.dialogs.openAnswers << QDir::current().absoluteFilePath(readable ? QStringLiteral("Other.xml")
                                                                               : QStringLiteral("NotAList.xml"));
            f.command("OpenShoppingList1")->trigger();
            QCOMPARE(f.itemTexts(), (readable ? QStringList{"Tea"} : QStringList{"Milk", "Bread"}));
        }
        QCOMPARE(QFileInfo::exists(file), kept);
        QVERIFY(f.dialogs.unexpected.isEmpty());
    }

    // A list saved after the recovery file was written opens without a question, and the
    // file goes; one that is not this program's to apply is left, and the status line
    // says so.
    void filesThatAreNotOffered_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("status"); // empty: the file is removed without a word
        QTest::newRow("a newer version's") << "newer" << "%1: unsaved changes kept by a newer version of the program; left as it is";
        QTest::newRow("damaged") << "damaged" << "%1: damaged; left as it is";
        QTest::newRow("another list's")
            << "other" << "%1: holds unsaved changes of another list (/elsewhere/Pantrio.xml); left as it is";
    }
    void filesThatAreNotOffered()
    {
        QFETCH(QString, change);
        QFETCH(QString, status);
        const QString file = recoveryOf(QStringLiteral("Pantrio.xml"));
        changeAndCrash();
        QByteArray bytes = MainFormFixture::readFile(file);
        if (change == QLatin1String("newer"))
            bytes.replace("ShoppingListRecovery 1\n", "ShoppingListRecovery 7\n");
        else if (change == QLatin1String("damaged"))
            bytes.chop(30);
        else if (change == QLatin1String("other")) {
            // The list's path as the header line holds it (encoded, a drive's colon too).
            const qsizetype from = bytes.indexOf("\nlist: ") + 7;
            bytes.replace(from, bytes.indexOf('\n', from) - from, "/elsewhere/Pantrio.xml");
        }
        MainFormFixture::writeFile(file, bytes);
        QVERIFY(age(file, 60));
        QVERIFY(age(QStringLiteral("Pantrio.xml"), 120));
        MainFormFixture f;
        QCOMPARE(f.dialogs.asked.size(), 0);
        QCOMPARE(checkedRows(*f.form), 0);
        QVERIFY(!f.form->Modified);
        QCOMPARE(QFileInfo::exists(file), !status.isEmpty());
        if (!status.isEmpty())
            QVERIFY2(statusTexts(*f.form).contains(status.arg(file)), qPrintable(statusTexts(*f.form).join('\n')));
    }

    // Another copy saved the list after the crash (its file is newer than the recovery file):
    // the kept changes are offered all the same and merged into the list as it is now, so
    // that neither side's changes are lost.
    void changesKeptBeforeAnotherSaveAreMergedIn()
    {
        const QString file = recoveryOf(QStringLiteral("Pantrio.xml"));
        changeAndCrash();
        QVERIFY(age(file, 60));
        std::vector<ItemRow> theirs = kTwo;
        theirs.push_back(row(false, "Jam"));
        MainFormFixture::writeFile(QStringLiteral("Pantrio.xml"), MainFormFixture::listFileBytes(theirs));
        QVERIFY(age(QStringLiteral("Pantrio.xml"), 10));

        MainFormFixture f(false);
        f.dialogs.answers << MsgResult::Yes;
        f.dialogs.mergeAnswers << std::vector<platform::MergeChoice>{}; // every conflict: keep both
        f.form->show();
        QTRY_VERIFY(!FirstActivation);
        QCOMPARE(questionCaptions(f.dialogs), QStringList{QStringLiteral("Recover Unsaved Changes?")});
        QVERIFY(f.dialogs.unexpected.isEmpty());
        QVERIFY(f.form->Modified);
        // Their item is there, and so is every item checked here before the crash (the
        // changed rows kept both ways, as a merge keeps what it cannot decide).
        QVERIFY(f.itemTexts().contains(QStringLiteral("Jam")));
        QCOMPARE(checkedRows(*f.form), static_cast<int>(kTwo.size()));
        QCOMPARE(f.dialogs.mergeConflicts.size(), 1);
    }

    // The program is killed a moment after a change: the next window on the same folder and
    // state folder asks, and Yes brings the change back.
    void aKilledProgramLosesNothing()
    {
        QDir here = QDir::current();
        QVERIFY(here.mkpath(QStringLiteral("killed/list")));
        const QString folder = here.absoluteFilePath(QStringLiteral("killed/list"));
        const QString state = here.absoluteFilePath(QStringLiteral("killed/state"));
        MainFormFixture::writeFile(folder + QStringLiteral("/Pantrio.xml"), MainFormFixture::listFileBytes(kTwo));
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(testsystem::stateHomeVariable()), state);
        child.setProcessEnvironment(env);
        child.setWorkingDirectory(folder);
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kChildSwitch)});
        QVERIFY(child.waitForStarted());
        const QString file = state + QStringLiteral("/shopping-list/") +
                             QFileInfo(recovery::fileFor(folder + QStringLiteral("/Pantrio.xml"), {})).fileName();
        // Polled; should the child never write it, the wait ends and the case fails.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(file) || child.state() == QProcess::NotRunning, 60000);
        const QByteArray said = child.readAllStandardOutput();
        QVERIFY2(child.state() == QProcess::Running, qPrintable(said + child.readAllStandardError()));
        QCOMPARE(said.trimmed(), QByteArray("changed 2"));
        child.kill();
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        const QString home = QDir::currentPath();
        const QByteArray savedState = qgetenv(testsystem::stateHomeVariable());
        qputenv(testsystem::stateHomeVariable(), QFile::encodeName(state));
        QDir::setCurrent(folder);
        {
            MainFormFixture f(false);
            f.dialogs.answers << MsgResult::Yes;
            f.form->show();
            QTRY_VERIFY(!FirstActivation);
            QCOMPARE(questionCaptions(f.dialogs), QStringList{QStringLiteral("Recover Unsaved Changes?")});
            QCOMPARE(checkedRows(*f.form), 2);
            QVERIFY(f.form->Modified);
            f.dialogs.answers << MsgResult::No;
            f.command("Shutdown")->trigger();
            QVERIFY(!QFileInfo::exists(file));
        }
        QDir::setCurrent(home);
        qputenv(testsystem::stateHomeVariable(), savedState);
    }
};

int main(int argc, char** argv)
{
    if (argc == 2 && qstrcmp(argv[1], kChildSwitch) == 0)
        return runChild(argc, argv);
    QApplication app(argc, argv);
    TestRecovery test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_recovery.moc"
