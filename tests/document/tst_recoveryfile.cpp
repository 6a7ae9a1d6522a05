// The recovery file without a window: where it lies and how it is named, what it keeps and
// that the list file reader reads its rows back, whether it belongs to the list being
// opened (another list's, a later version's, a damaged one), and that a write replaces it
// by a new file. Its modes, a write that fails halfway and the links another user planted
// on the way: tst_recoveryfile_posix.cpp.
#include "RecoveryFixture.h"
#include "core/document/RecoveryFile.h"
#include "FileBytes.h"
#include "platform/FileAccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <string>

namespace {

// Rows as reading gives them back: their amounts computed.
std::vector<ItemRow> withAmounts(std::vector<ItemRow> rows)
{
    for (ItemRow& row : rows) {
        const RowAmount amount = ComputeRowAmount(row.cell(Cell::Qty), row.cell(Cell::Price), kSeps);
        row.setCell(Cell::Price, amount.price);
        row.setCell(Cell::Amount, amount.amount);
        // Rows read from a file have a blank label.
        row.setBlankLabel(true);
    }
    return rows;
}

// Sets the modification time of `path` to `secondsAgo` before now.
bool age(const QString& path, int secondsAgo)
{
    QFile f(path);
    return f.open(QIODevice::ReadWrite) &&
           f.setFileTime(QDateTime::currentDateTime().addSecs(-secondsAgo), QFileDevice::FileModificationTime);
}

} // namespace

class TestRecoveryFile : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(home_.isValid());
        state_ = std::make_unique<StateHome>(home_.path() + QStringLiteral("/state"));
        QDir(home_.path() + QStringLiteral("/state")).removeRecursively();
        list_ = home_.filePath(QStringLiteral("Pantrio.xml"));
        QFile::remove(list_);
    }
    void cleanup() { state_.reset(); }

    // The state folder, and one file per list: the name readable, the whole path deciding.
    void namesFollowTheStateHomeAndTheList()
    {
        QCOMPARE(recovery::folder(), home_.path() + QStringLiteral("/state/shopping-list"));
        {
            // Unset, or not absolute (which the base directory rules ignore): the default.
            const StateHome unset{QString()};
            QCOMPARE(recovery::folder(), testsystem::defaultStateHome() + QStringLiteral("/shopping-list"));
            const StateHome relative(QStringLiteral("relative/state"));
            QCOMPARE(recovery::folder(), testsystem::defaultStateHome() + QStringLiteral("/shopping-list"));
        }
        const QString here = recovery::fileFor(QStringLiteral("/home/a/Pantrio.xml"), QStringLiteral("k1"));
        const QString there = recovery::fileFor(QStringLiteral("/home/b/Pantrio.xml"), QStringLiteral("k1"));
        QVERIFY(here != there);
        QCOMPARE(QFileInfo(here).path(), recovery::folder());
        QVERIFY2(QFileInfo(here).fileName().startsWith(QStringLiteral("Pantrio.xml.")), qPrintable(here));
        QCOMPARE(recovery::fileFor(QStringLiteral("/home/a/Pantrio.xml"), QStringLiteral("k2")), here);
        // New lists: one each, never a list's.
        const QString first = recovery::fileFor({}, QStringLiteral("k1"));
        QVERIFY(first != recovery::fileFor({}, QStringLiteral("k2")));
        QVERIFY(first != here);
        // A very long name still makes a name the system takes.
        const QString longName = QStringLiteral("/tmp/") + QString(300, QChar(0x00e9)) + QStringLiteral(".xml");
        QVERIFY(QFile::encodeName(QFileInfo(recovery::fileFor(longName, {})).fileName()).size() < 255);
    }

    // What was written is what is read: the rows (through the list file reader), the list's
    // path, when the changes were made and who wrote it.
    void writtenIsReadBack_data()
    {
        QTest::addColumn<QString>("listPath");
        QTest::addColumn<std::vector<ItemRow>>("rows");
        const std::vector<ItemRow> three{makeRow(true, "2", "Milk", "1.25", "Dairy Barn"),
                                         makeRow(false, "1", "Bread", "2.00"), makeRow(true, "", "Eggs & <ham>", "")};
        QTest::newRow("a list") << QStringLiteral("/home/a/Pantrio.xml") << three;
        QTest::newRow("a new list") << QString() << three;
        QTest::newRow("no rows") << QStringLiteral("/home/a/Pantrio.xml") << std::vector<ItemRow>{};
        QTest::newRow("a path with a line break, blanks and letters")
            << QStringLiteral("/home/a/We\u00e9k\nly list: 100%.xml") << three;
    }
    void writtenIsReadBack()
    {
        QFETCH(QString, listPath);
        QFETCH(std::vector<ItemRow>, rows);
        if (listPath.contains(QLatin1Char('\n')))
            SKIP_WITHOUT(AnyNameChars);
        const QString file = recovery::fileFor(listPath, QStringLiteral("key"));
        QCOMPARE(recovery::write(file, header(listPath), rows), QString());
        const recovery::Read read = recovery::read(file, kVersion, kSeps);
        QCOMPARE(read.status, recovery::Read::Status::Ok);
        QCOMPARE(read.header.listPath, listPath);
        QCOMPARE(read.header.changedAt, header(listPath).changedAt);
        QCOMPARE(read.header.programVersion, kVersion);
        QCOMPARE(read.header.formatVersion, recovery::kFormatVersion);
        QCOMPARE(read.rows, withAmounts(rows));
        // The rows are a list file, as Open reads one.
        const QByteArray bytes = readAll(file);
        const qsizetype body = bytes.indexOf("\n\n") + 2;
        const listfile::ReadResult list = listfile::readList(bytes.mid(body).toStdString(), kSeps);
        QVERIFY(list.valid);
        QVERIFY(!list.damaged);
        QCOMPARE(list.rows.size(), rows.size());
    }

    // Whether a recovery file is offered for the list being opened, removed without a
    // question, or left alone because it is not this program's to apply.
    void standingOfAFileFound_data()
    {
        QTest::addColumn<QString>("change");   // what is done to the written file
        QTest::addColumn<int>("listAge");      // the list file's age in seconds; -1: no list file
        QTest::addColumn<int>("recoveryAge");  // the recovery file's
        QTest::addColumn<recovery::Standing>("standing");
        using S = recovery::Standing;
        QTest::newRow("newer than the list") << QString() << 60 << 10 << S::Offer;
        QTest::newRow("the list is gone") << QString() << -1 << 10 << S::Offer;
        QTest::newRow("the list saved since") << QString() << 10 << 60 << S::Stale;
        QTest::newRow("another list's") << QStringLiteral("other list") << 60 << 10 << S::OtherList;
        QTest::newRow("a new list's") << QStringLiteral("new list") << 60 << 10 << S::OtherList;
        QTest::newRow("a later format") << QStringLiteral("format 2") << 60 << 10 << S::Newer;
        QTest::newRow("a later format, older than the list") << QStringLiteral("format 2") << 10 << 60 << S::Newer;
        QTest::newRow("a later program") << QStringLiteral("program 1.10.0") << 60 << 10 << S::Newer;
        QTest::newRow("an earlier program") << QStringLiteral("program 1.3.9") << 60 << 10 << S::Offer;
        QTest::newRow("cut short") << QStringLiteral("cut") << 60 << 10 << S::Damaged;
        QTest::newRow("cut in the header") << QStringLiteral("cut header") << 60 << 10 << S::Damaged;
        QTest::newRow("not a recovery file") << QStringLiteral("garbage") << 60 << 10 << S::Damaged;
        QTest::newRow("no time") << QStringLiteral("no time") << 60 << 10 << S::Damaged;
        QTest::newRow("a folder in its place") << QStringLiteral("folder") << 60 << 10 << S::Unreadable;
        QTest::newRow("none") << QStringLiteral("none") << 60 << 10 << S::None;
    }
    void standingOfAFileFound()
    {
        QFETCH(QString, change);
        QFETCH(int, listAge);
        QFETCH(int, recoveryAge);
        QFETCH(recovery::Standing, standing);
        const QString file = recovery::fileFor(list_, {});
        const std::vector<ItemRow> rows{makeRow(true, "1", "Tea", "3.00")};
        QString listPath = list_;
        if (change == QLatin1String("other list"))
            listPath = home_.filePath(QStringLiteral("Other.xml"));
        else if (change == QLatin1String("new list"))
            listPath.clear();
        QCOMPARE(recovery::write(file, header(listPath), rows), QString());
        QByteArray bytes = readAll(file);
        if (change == QLatin1String("format 2"))
            bytes.replace("ShoppingListRecovery 1\n", "ShoppingListRecovery 2\n");
        else if (change.startsWith(QLatin1String("program ")))
            bytes.replace("program: " + kVersion.toLatin1(), "program: " + change.mid(8).toLatin1());
        else if (change == QLatin1String("cut"))
            bytes.chop(20);
        else if (change == QLatin1String("cut header"))
            bytes = bytes.left(bytes.indexOf("changed:"));
        else if (change == QLatin1String("garbage"))
            bytes = "<?xml version=\"1.0\"?><ShoppingList/>";
        else if (change == QLatin1String("no time"))
            bytes.replace("changed: ", "when: ");
        if (change == QLatin1String("folder")) {
            QVERIFY(QFile::remove(file));
            QVERIFY(QDir().mkdir(file));
        } else if (change == QLatin1String("none")) {
            QVERIFY(QFile::remove(file));
        } else {
            QVERIFY(writeBytes(file, bytes));
            QVERIFY(age(file, recoveryAge));
        }
        if (listAge >= 0) {
            QVERIFY(writeBytes(list_, QByteArray::fromStdString(listfile::listFileText(rows))));
            QVERIFY(age(list_, listAge));
        }
        const recovery::Read read = recovery::read(file, kVersion, kSeps);
        QCOMPARE(recovery::standing(read, list_), standing);
        // Whatever it is, reading it never removed it.
        QCOMPARE(QFileInfo::exists(file), change != QLatin1String("none"));
    }

    // Each write replaces the file whole: a new file under the name, never a half-written
    // one (a write that fails halfway: tst_recoveryfile_posix.cpp).
    void aWriteReplacesTheFile()
    {
        const QString file = recovery::fileFor(list_, {});
        QCOMPARE(recovery::write(file, header(list_), {makeRow(false, "1", "Tea", "1.00")}), QString());
        const platform::FileStamp was = platform::stampOf(file);
        QVERIFY(was.exists);
        std::vector<ItemRow> many;
        for (int i = 0; i < 2000; ++i)
            many.push_back(makeRow(true, "1", "Item number " + std::to_string(i), "1.00", std::string(100, 'x')));
        QCOMPARE(recovery::write(file, header(list_), many), QString());
        const platform::FileStamp now = platform::stampOf(file);
        QVERIFY(now.exists);
        QVERIFY(now.inode != was.inode);
        QCOMPARE(recovery::read(file, kVersion, kSeps).rows.size(), many.size());
        // Nothing is left beside it.
        QCOMPARE(QDir(recovery::folder()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                 QStringList{QFileInfo(file).fileName()});
        QVERIFY(recovery::remove(file));
        QVERIFY(!QFileInfo::exists(file));
        // Removing what is not there is no failure.
        QVERIFY(recovery::remove(file));
    }

    void laterVersions_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("later");
        QTest::newRow("same") << "1.4.0" << "1.4.0" << false;
        QTest::newRow("minor, numerically") << "1.10.0" << "1.9.2" << true;
        QTest::newRow("earlier") << "1.3.9" << "1.4.0" << false;
        QTest::newRow("more parts") << "1.4.0.1" << "1.4" << true;
        QTest::newRow("none recorded") << "" << "1.4.0" << false;
    }
    void laterVersions()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, later);
        QCOMPARE(recovery::laterVersion(a, b), later);
    }

private:
    QTemporaryDir home_;
    std::unique_ptr<StateHome> state_;
    QString list_;
};

QTEST_GUILESS_MAIN(TestRecoveryFile)
#include "tst_recoveryfile.moc"
