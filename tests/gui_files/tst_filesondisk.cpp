// The file commands against what files on disk really do: a working directory that moves,
// a second writer, damaged lists, devices and huge files, lists that could not be read. What
// only Linux can make (folders that take no new files, full disks, pipes, links, owners and
// modes): tst_filesondisk_posix.cpp. Every dialog is answered by ScriptedDialogs in the
// test's folder.

#include "FilesOnDisk.h"
#include "MainFormFixture.h"
#include "ShownName.h"
#include "TestSystem.h"
#include "gui/pt_main.h"
#include "core/rows/ItemModel.h"
#include "core/listformat/ListFile.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTreeView>

#include <memory>

using platform::MsgButtons;
using platform::MsgIcon;
using platform::MsgResult;

namespace {

// The text as UTF-16 with its byte-order mark, as Windows editors save "Unicode" text.
QByteArray utf16(const QByteArray& utf8, bool bigEndian)
{
    const QString text = QString::fromUtf8(utf8);
    QByteArray out = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
    for (const QChar c : text) {
        const char high = static_cast<char>(c.unicode() >> 8);
        const char low = static_cast<char>(c.unicode() & 0xFF);
        out.append(bigEndian ? high : low).append(bigEndian ? low : high);
    }
    return out;
}

} // namespace

class TestFilesOnDisk : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY2(g_folder.claim(), "run it through ctest: it empties its working directory");
    }
    void init() { g_folder.empty(); }
    void cleanupTestCase() { g_folder.empty(); }

    void saveWritesTheListsOwnFile_data();
    void saveWritesTheListsOwnFile();
    void changedOnDiskAsksBeforeOverwriting_data();
    void changedOnDiskAsksBeforeOverwriting();
    void damagedListIsToldAndGuarded();
    void oversizedFilesAreRefused_data();
    void oversizedFilesAreRefused();
    void defaultListThatIsNoFileIsSaidSo_data();
    void defaultListThatIsNoFileIsSaidSo();

    // ---- What could not be read is not overwritten ----
    void refusedListIsOverwrittenOnlyAfterAQuestion_data();
    void refusedListIsOverwrittenOnlyAfterAQuestion();
    void unreadNameFileIsNeverOverwritten();
    void twoCopiesInOneFolderKeepEachOthersNames();

    // ---- Other encodings ----
    void utf16ListOpensAndIsSavedAsUtf8_data();
    void utf16ListOpensAndIsSavedAsUtf8();
};

// ---- Save writes the file the caption names ----

void TestFilesOnDisk::saveWritesTheListsOwnFile_data()
{
    QTest::addColumn<QString>("move");
    // Each way of moving the working directory to another folder that holds a default list
    // of its own.
    QTest::newRow("open dialog, missing file") << "missing";
    QTest::newRow("open dialog, not a list") << "invalid";
    QTest::newRow("save selected items") << "selected";
}

void TestFilesOnDisk::saveWritesTheListsOwnFile()
{
    QFETCH(QString, move);
    MainFormFixture::writeFile(QStringLiteral("Pantrio.xml"), listFile(kMine));
    QDir().mkdir(QStringLiteral("other"));
    MainFormFixture::writeFile(QStringLiteral("other/Pantrio.xml"), listFile(kTheirs));
    MainFormFixture::writeFile(QStringLiteral("other/bad.xml"), QByteArray("<notalist/>"));
    MainFormFixture f;
    TMainForm& w = *f.form;
    QCOMPARE(w.StatusText(), shown(QStringLiteral("Shopping List file: ./Pantrio.xml")));
    edit(w);

    if (move == QLatin1String("selected")) {
        f.dialogs.saveAnswers << abs(QStringLiteral("other/trip.xml"));
        command(w, "SaveSelectedAs")->trigger();
        QVERIFY(QFile::exists(abs(QStringLiteral("other/trip.xml"))));
    } else {
        f.dialogs.answers << MsgResult::No; // keep the edit unsaved for now
        f.dialogs.openAnswers << abs(move == QLatin1String("missing") ? QStringLiteral("other/none.xml")
                                                                      : QStringLiteral("other/bad.xml"));
        command(w, "OpenShoppingList1")->trigger();
    }
    QCOMPARE(QDir::currentPath(), abs(QStringLiteral("other")));
    QVERIFY(w.Modified);
    // Every question names the list's own file in full now: "./Pantrio.xml" would be the
    // other folder's.
    f.dialogs.answers << MsgResult::No;
    QVERIFY(w.FormCloseQuery());
    QCOMPARE(f.dialogs.asked.last().text, QStringLiteral("Would you like to save changes to '") +
                                              shownPath(abs(QStringLiteral("Pantrio.xml"))) + QStringLiteral("'?"));

    f.dialogs.unexpected.clear();
    QVERIFY(w.SaveXMLFileExecute());
    QVERIFY(f.dialogs.unexpected.isEmpty());
    QVERIFY(MainFormFixture::readFile(abs(QStringLiteral("Pantrio.xml"))).contains("my edit"));
    QCOMPARE(MainFormFixture::readFile(abs(QStringLiteral("other/Pantrio.xml"))), listFile(kTheirs));
    // The caption still names the list's file; the texts now name it in full, since
    // "./Pantrio.xml" would mean the other folder's.
    QCOMPARE(w.windowTitle(), QStringLiteral("Shopping List Manager - Pantrio.xml"));
    QVERIFY(statusTexts(w).contains(QStringLiteral("Saved list to ") + shownPath(abs(QStringLiteral("Pantrio.xml")))));
    QCOMPARE(w.FileName(), shownPath(abs(QStringLiteral("Pantrio.xml"))));
}

// ---- Changes on disk ----

void TestFilesOnDisk::changedOnDiskAsksBeforeOverwriting_data()
{
    QTest::addColumn<QString>("since");    // what the program last did with the file
    QTest::addColumn<QByteArray>("other"); // what another program wrote there since
    QTest::addColumn<bool>("overwrite");   // the answer

    // A file that reads as a whole list is merged instead (tst_mergeonsave.cpp): these are
    // not one. Damaged: it ends inside a purchase.
    QByteArray damaged = listFile(kTheirs);
    damaged.truncate(damaged.indexOf("</Item>"));
    const QByteArray notAList("<notalist/>");
    // Same length as the program's own file, so only the time and content differ; its price
    // reads as no number, which a merge would write as 0.00.
    QByteArray sameSize = listFile(kMine);
    sameSize.replace("<Price>1.00</Price>", "<Price>abcd</Price>");
    QTest::newRow("opened, then damaged by another, No") << "opened" << damaged << false;
    QTest::newRow("opened, then damaged by another, Yes") << "opened" << damaged << true;
    QTest::newRow("opened, same size rewritten, No") << "opened" << sameSize << false;
    QTest::newRow("saved, then no list written there, No") << "saved" << notAList << false;
    QTest::newRow("saved, then no list written there, Yes") << "saved" << notAList << true;
}

void TestFilesOnDisk::changedOnDiskAsksBeforeOverwriting()
{
    QFETCH(QString, since);
    QFETCH(QByteArray, other);
    QFETCH(bool, overwrite);
    MainFormFixture::writeFile(QStringLiteral("Pantrio.xml"), listFile(kMine));
    MainFormFixture f;
    TMainForm& w = *f.form;
    if (since == QLatin1String("saved")) {
        edit(w, "first save");
        QVERIFY(w.SaveXMLFileExecute());
    }
    QVERIFY(f.dialogs.asked.isEmpty());
    edit(w);
    // A second copy of the program saves its own list over the same file.
    QTest::qWait(5); // a later modification time even on coarse clocks
    MainFormFixture::writeFile(QStringLiteral("Pantrio.xml"), other);

    const int savedBefore = statusTexts(w).count(shown(QStringLiteral("Saved list to ./Pantrio.xml")));
    f.dialogs.answers << (overwrite ? MsgResult::Yes : MsgResult::No);
    QCOMPARE(w.SaveXMLFileExecute(), overwrite);
    QCOMPARE(f.dialogs.asked.size(), 1);
    const AskedMessage& m = f.dialogs.asked.first();
    QCOMPARE(m.text, shown(QStringLiteral("./Pantrio.xml has been changed on disk since it was opened or saved.  "
                                          "Overwrite it now?")));
    QCOMPARE(m.caption, QStringLiteral("Overwrite Changed File?"));
    QCOMPARE(m.buttons, MsgButtons::YesNo);
    if (overwrite) {
        QVERIFY(MainFormFixture::readFile(QStringLiteral("Pantrio.xml")).contains("my edit"));
        QVERIFY(!w.Modified);
        // Written now: the next Save asks nothing.
        edit(w, "again");
        QVERIFY(w.SaveXMLFileExecute());
        QCOMPARE(f.dialogs.asked.size(), 1);
    } else {
        QCOMPARE(MainFormFixture::readFile(QStringLiteral("Pantrio.xml")), other);
        QVERIFY(w.Modified);
        QCOMPARE(statusTexts(w).count(shown(QStringLiteral("Saved list to ./Pantrio.xml"))), savedBefore);
        // The question stays until the user agrees.
        f.dialogs.answers << MsgResult::No;
        QVERIFY(!w.SaveXMLFileExecute());
        QCOMPARE(f.dialogs.asked.size(), 2);
    }
}



// ---- Damaged lists ----

void TestFilesOnDisk::damagedListIsToldAndGuarded()
{
    std::vector<ItemRow> three = kMine;
    three.push_back(row("Cheese"));
    QByteArray cut = listFile(three);
    cut.truncate(cut.indexOf("<Item>Cheese") + 9); // ends inside the third purchase
    MainFormFixture::writeFile(QStringLiteral("Pantrio.xml"), cut);
    MainFormFixture f;
    TMainForm& w = *f.form;
    QCOMPARE(f.dialogs.asked.size(), 1);
    const AskedMessage told = f.dialogs.asked.first();
    QCOMPARE(told.text,
             shown(QStringLiteral("File ./Pantrio.xml is damaged: it ends before the list is complete, or "
                                  "holds text that could not be read.\n3 items were read.")));
    QCOMPARE(told.buttons, MsgButtons::Ok);
    QCOMPARE(told.icon, MsgIcon::None);
    QCOMPARE(w.Items->rowCount(), 3);

    edit(w);
    f.dialogs.answers << MsgResult::No;
    QVERIFY(!w.SaveXMLFileExecute());
    QCOMPARE(f.dialogs.asked.size(), 2);
    QCOMPARE(f.dialogs.asked.last().text,
             shown(QStringLiteral("./Pantrio.xml could not be read completely when it was "
                                  "opened.  Overwrite it now?")));
    QCOMPARE(f.dialogs.asked.last().caption, QStringLiteral("Overwrite Damaged File?"));
    QCOMPARE(f.dialogs.asked.last().buttons, MsgButtons::YesNo);
    QCOMPARE(MainFormFixture::readFile(QStringLiteral("Pantrio.xml")), cut);
    QVERIFY(w.Modified);

    f.dialogs.answers << MsgResult::Yes;
    QVERIFY(w.SaveXMLFileExecute());
    QCOMPARE(MainFormFixture::readFile(QStringLiteral("Pantrio.xml")), listFile(w.Items->rows()));
    // The file is whole now: no more questions, and no second message.
    edit(w, "again");
    QVERIFY(w.SaveXMLFileExecute());
    QCOMPARE(f.dialogs.asked.size(), 3);
}

// ---- Size bounds ----

void TestFilesOnDisk::oversizedFilesAreRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("make"); // "sparse SIZE" or "link PATH"
    QTest::addColumn<QString>("status");
    QTest::newRow("stores file over 16 MB") << "Stores.txt"
                                            << "sparse 16777217"
                                            << "Stores.txt: larger than 16 MB; not read";
    QTest::newRow("aisles file over 16 MB") << "Aisles.txt"
                                            << "sparse 16777217"
                                            << "Aisles.txt: larger than 16 MB; not read";
    QTest::newRow("stores file linked to an endless device") << "Stores.txt"
                                                             << "link /dev/zero"
                                                             << "Stores.txt: not a regular file; not read";
    QTest::newRow("list over 1 GiB") << "big.xml"
                                     << "sparse 1073741825"
                                     << "";
}

void TestFilesOnDisk::oversizedFilesAreRefused()
{
    QFETCH(QString, name);
    QFETCH(QString, make);
    QFETCH(QString, status);
    if (status.isEmpty())
        MainFormFixture::writeFile(QStringLiteral("Pantrio.xml"), listFile(kMine));
    const QStringList how = make.split(QLatin1Char(' '));
    if (how[0] == QLatin1String("sparse")) {
        QVERIFY(makeSparse(name, how[1].toLongLong()));
    } else {
        SKIP_WITHOUT(Devices);
        QVERIFY(QFile::link(how[1], abs(name)));
    }
    MainFormFixture f;
    TMainForm& w = *f.form;
    if (!status.isEmpty()) {
        QCOMPARE(statusTexts(w), (QStringList{QStringLiteral("Shopping List file not found."), status}));
        return;
    }
    QCOMPARE(w.Items->rowCount(), 2);
    edit(w);
    f.dialogs.answers << MsgResult::No; // keep the edit
    f.dialogs.openAnswers << abs(name);
    command(w, "OpenShoppingList1")->trigger();
    const AskedMessage& m = f.dialogs.asked.last();
    QCOMPARE(m.text, QStringLiteral("File ") + shownPath(abs(name)) +
                         QStringLiteral(
                             " is too large to open (1025 MB).\nThis program opens lists of up to 1024 MB."));
    QCOMPARE(m.buttons, MsgButtons::Ok);
    QCOMPARE(m.icon, MsgIcon::None);
    QCOMPARE(w.Items->rowCount(), 2);
    QVERIFY(w.Modified);
    QCOMPARE(w.FileName(), shown(QStringLiteral("./Pantrio.xml")));
}

void TestFilesOnDisk::defaultListThatIsNoFileIsSaidSo_data()
{
    QTest::addColumn<QString>("make");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a folder") << "folder" << "It is a folder, not a file.";
    QTest::newRow("a device") << "device"
                              << "It is not a regular file (a pipe or a device, for example); lists are read "
                                 "only from files.";
}

void TestFilesOnDisk::defaultListThatIsNoFileIsSaidSo()
{
    QFETCH(QString, make);
    QFETCH(QString, reason);
    if (make == QLatin1String("folder")) {
        QVERIFY(QDir().mkdir(QStringLiteral("Pantrio.xml")));
    } else {
        SKIP_WITHOUT(Devices);
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), abs(QStringLiteral("Pantrio.xml"))));
    }
    MainFormFixture f;
    QCOMPARE(f.dialogs.texts(), QStringList{shown(QStringLiteral("The file ./Pantrio.xml could not be read:\n")) + reason});
    QCOMPARE(f.dialogs.asked.first().icon, MsgIcon::Warning);
    QVERIFY(!statusTexts(*f.form).contains(QStringLiteral("Shopping List file not found.")));
    QCOMPARE(f.form->Items->rowCount(), 0);
}





// ---- What could not be read is not overwritten ----

void TestFilesOnDisk::refusedListIsOverwrittenOnlyAfterAQuestion_data()
{
    QTest::addColumn<QString>("make"); // how ./Pantrio.xml cannot be read
    QTest::addColumn<QString>("why");
    const QString invalid = QStringLiteral("it is not a valid ShoppingList file");
    QTest::newRow("not a list") << "invalid" << invalid;
    QTest::newRow("nested too deeply") << "deep" << invalid;
    QTest::newRow("a flood of empty elements") << "flood" << invalid;
    QTest::newRow("over the size limit") << "large" << "it is too large to open (1025 MB)";
    QTest::newRow("no permission to read it") << "unreadable" << "it could not be read (Permission denied)";
    QTest::newRow("changed on disk since") << "changed" << QString();
}

void TestFilesOnDisk::refusedListIsOverwrittenOnlyAfterAQuestion()
{
    QFETCH(QString, make);
    QFETCH(QString, why);
    const testsystem::ReachableFolder folder;
    QVERIFY(folder.ok());
    const QString name = QStringLiteral("Pantrio.xml");
    if (make == QLatin1String("deep")) {
        MainFormFixture::writeFile(name, QByteArray("<ShoppingList>") + QByteArray("<a>").repeated(10001));
    } else if (make == QLatin1String("flood")) {
        // Each purchase is a little text and a lot of tree.
        MainFormFixture::writeFile(name, QByteArray("<ShoppingList><p>") + QByteArray("<a/>").repeated(400000) +
                                             QByteArray("<Item>x</Item></p></ShoppingList>"));
    } else if (make == QLatin1String("large")) {
        QVERIFY(makeSparse(name, (qint64(1) << 30) + 1));
    } else {
        MainFormFixture::writeFile(name, QByteArray("<notalist/>"));
    }
    if (make == QLatin1String("unreadable")) {
        SKIP_WITHOUT(PermissionBits);
        QVERIFY(QFile::setPermissions(name, QFile::WriteOwner));
    }
    const QByteArray before = make == QLatin1String("large") ? QByteArray() : MainFormFixture::readFile(name);
    const qint64 size = QFileInfo(name).size();
    std::unique_ptr<MainFormFixture> fixture;
    {
        // Started by a plain user, for whom the permission bits count.
        const testsystem::AsPlainUser user;
        QVERIFY(user.ok());
        fixture = std::make_unique<MainFormFixture>();
    }
    MainFormFixture& f = *fixture;
    TMainForm& w = *f.form;
    QCOMPARE(f.dialogs.asked.size(), 1); // why the list was not opened
    QVERIFY2(f.dialogs.asked.first().text.contains(shown(QStringLiteral("./Pantrio.xml"))),
             qPrintable(f.dialogs.asked.first().text));
    QCOMPARE(w.FileName(), shown(QStringLiteral("./Pantrio.xml")));
    if (make == QLatin1String("changed")) {
        QTest::qWait(5);
        MainFormFixture::writeFile(name, listFile(kTheirs));
    }
    w.Items->appendRow(row("Tea"));
    w.Modified = true;

    // Ctrl+S: asked first, and No leaves the file as it was.
    f.dialogs.answers << MsgResult::No;
    QTest::keyClick(w.List, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(f.dialogs.asked.size(), 2);
    const AskedMessage& asked = f.dialogs.asked.last();
    if (why.isEmpty()) {
        QCOMPARE(asked.caption, QStringLiteral("Overwrite Changed File?"));
    } else {
        QCOMPARE(asked.text, shown(QStringLiteral("./Pantrio.xml was not opened: ")) + why +
                                 QStringLiteral(".  Overwrite it now?"));
        QCOMPARE(asked.caption, QStringLiteral("Overwrite Unread File?"));
        QCOMPARE(QFileInfo(name).size(), size);
        if (make != QLatin1String("large") && make != QLatin1String("unreadable"))
            QCOMPARE(MainFormFixture::readFile(name), before);
    }
    QCOMPARE(asked.buttons, MsgButtons::YesNo);
    QVERIFY(w.Modified);

    // Yes writes the list; the file is the list's own from then on.
    f.dialogs.answers << MsgResult::Yes;
    QTest::keyClick(w.List, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(f.dialogs.asked.size(), 3);
    QVERIFY(!w.Modified);
    QVERIFY(MainFormFixture::readFile(name).contains("<Item>Tea</Item>"));
    w.Modified = true;
    QTest::keyClick(w.List, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(f.dialogs.asked.size(), 3);
    QVERIFY(!w.Modified);
}

void TestFilesOnDisk::unreadNameFileIsNeverOverwritten()
{
    // More remembered stores than the program reads at start-up.
    QByteArray stores;
    for (int i = 0; stores.size() <= 16 * 1024 * 1024; ++i)
        stores += "Store number " + QByteArray::number(1000000 + i) + "\r\n";
    MainFormFixture::writeFile(QStringLiteral("Stores.txt"), stores);
    MainFormFixture::writeFile(QStringLiteral("Aisles.txt"), QByteArray("1\r\n7\r\n"));
    MainFormFixture::writeFile(QStringLiteral("Pantrio.xml"), listFile(kMine));
    MainFormFixture f;
    TMainForm& w = *f.form;
    // The skipped file's message comes after the opening text, not under it.
    QCOMPARE(statusTexts(w), (QStringList{shown("Shopping List file: ./Pantrio.xml"),
                                          "Stores.txt: larger than 16 MB; not read"}));
    w.StatusTimerTimer();
    QCOMPARE(w.StatusText(), QStringLiteral("Stores.txt: larger than 16 MB; not read"));
    w.StatusTimerTimer();

    w.Items->appendRow(row("Tea", "New shop"));
    w.Items->setCell(2, Cell::Aisle, "9");
    w.StoreList.add("New shop");
    w.AisleList.add("9");
    w.Modified = true;
    QTest::keyClick(w.List, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!w.Modified);
    QVERIFY(MainFormFixture::readFile(QStringLiteral("Pantrio.xml")).contains("<Item>Tea</Item>"));
    QCOMPARE(MainFormFixture::readFile(QStringLiteral("Stores.txt")), stores);
    QCOMPARE(MainFormFixture::readFile(QStringLiteral("Aisles.txt")), QByteArray("1\r\n7\r\n9\r\n"));
    QVERIFY(statusTexts(w).contains(QStringLiteral("Stores.txt: larger than 16 MB; not written")));
}

void TestFilesOnDisk::twoCopiesInOneFolderKeepEachOthersNames()
{
    MainFormFixture::writeFile(QStringLiteral("Stores.txt"), QByteArray("Corner\r\n"));
    MainFormFixture::writeFile(QStringLiteral("Pantrio.xml"), listFile(kMine));
    MainFormFixture first;
    MainFormFixture second;
    // The second copy adds a store and saves; then the first, started earlier, does.
    const auto addStore = [](TMainForm& w, const char* store) {
        w.Items->appendRow(row("Something", store));
        w.StoreList.add(store);
        w.Modified = true;
    };
    addStore(*second.form, "Bakery");
    QVERIFY(second.form->SaveXMLFileExecute());
    addStore(*first.form, "Greengrocer");
    // The other copy's list file is merged with this one's, without a question.
    QVERIFY(first.form->SaveXMLFileExecute());
    QCOMPARE(first.dialogs.texts(), QStringList());
    QCOMPARE(first.form->Items->rowCount(), 4);
    QCOMPARE(MainFormFixture::readFile(QStringLiteral("Stores.txt")),
             QByteArray("Bakery\r\nCorner\r\nGreengrocer\r\n"));
    // The first copy offers the other's store now too.
    QVERIFY(first.form->StoreList.indexOf("Bakery") >= 0);
}


// ---- Other encodings ----

void TestFilesOnDisk::utf16ListOpensAndIsSavedAsUtf8_data()
{
    QTest::addColumn<bool>("bigEndian");
    QTest::newRow("little-endian") << false;
    QTest::newRow("big-endian") << true;
}

void TestFilesOnDisk::utf16ListOpensAndIsSavedAsUtf8()
{
    QFETCH(bool, bigEndian);
    std::vector<ItemRow> rows = {row("Cr\xc3\xa8me br\xc3\xbbl\xc3\xa9""e", "\xc3\x89picerie"),
                                 row("Tea \xf0\x9f\x8d\xb5")};
    QByteArray text = listFile(rows);
    text.replace("encoding='UTF-8'", "encoding='UTF-16'");
    MainFormFixture::writeFile(QStringLiteral("Pantrio.xml"), utf16(text, bigEndian));
    MainFormFixture f;
    TMainForm& w = *f.form;
    QVERIFY2(f.dialogs.asked.isEmpty(), qPrintable(f.dialogs.texts().join(QLatin1Char('\n'))));
    QCOMPARE(w.Items->rowCount(), 2);
    QCOMPARE(w.Items->row(0).cell(Cell::Item), rows[0].cell(Cell::Item));
    QCOMPARE(w.Items->row(0).cell(Cell::Store), rows[0].cell(Cell::Store));
    QCOMPARE(w.Items->row(1).cell(Cell::Item), rows[1].cell(Cell::Item));
    edit(w);
    QVERIFY(w.SaveXMLFileExecute());
    const QByteArray saved = MainFormFixture::readFile(QStringLiteral("Pantrio.xml"));
    QVERIFY(saved.startsWith("<?xml version='1.0' encoding='UTF-8'?>\r\n"));
    for (const ItemRow& r : rows) {
        const std::string_view item = r.cell(Cell::Item);
        QVERIFY(saved.contains("<Item>" + QByteArray(item.data(), qsizetype(item.size())) + "</Item>"));
    }
}

QTEST_MAIN(TestFilesOnDisk)
#include "tst_filesondisk.moc"
