// Reading a whole file as the program reads lists and name files: exactly its bytes, and
// never past the bound. Saving one: a killed save leaves the list whole, and what it left
// beside the list goes at a later save. On every system; tst_fileaccess_posix.cpp and
// tst_windowsfiles.cpp hold what only one of them can show.
#include "platform/FileAccess.h"
#include "platform/FileWriter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

const char* const kKilledSaveSwitch = "--killed-save";

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Sets the time `path` was last written to an hour ago.
bool makeOld(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) &&
           file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
}

// One save of `path`, as the program saves a list.
bool save(const QString& path, const QByteArray& bytes)
{
    platform::FileWriter file(path);
    return file.begin() && file.write(bytes) == bytes.size() && file.commit();
}

// The names in `folder` other than `list`.
QStringList besides(const QString& folder, const QString& list)
{
    QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.removeAll(list);
    return names;
}

// The child of killedSaveLeavesTheListWhole: a save of `path` that stops half way, says so,
// and waits to be killed.
int killedSave(const QString& path)
{
    platform::FileWriter file(path);
    if (!file.begin())
        return 1;
    const QByteArray chunk(1 << 20, 'x');
    for (int i = 0; i < 8; ++i)
        if (file.write(chunk) != chunk.size())
            return 1;
    std::fputs("written\n", stdout);
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    return 1;
}

} // namespace

class TestFileAccess : public QObject {
    Q_OBJECT
private slots:
    void readsWhatIsThere_data();
    void readsWhatIsThere();
    void kinds_data();
    void kinds();
    void anotherWritersReplacementHasANewStamp();
    void killedSaveLeavesTheListWhole();
};

void TestFileAccess::readsWhatIsThere_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<qint64>("bound");
    QTest::addColumn<int>("status");

    QTest::newRow("empty") << QByteArray() << qint64(100) << int(platform::FileRead::Ok);
    QTest::newRow("small") << QByteArray("a\r\nb") << qint64(100) << int(platform::FileRead::Ok);
    QTest::newRow("exactly the bound") << QByteArray(100, 'x') << qint64(100) << int(platform::FileRead::Ok);
    QTest::newRow("one byte past the bound") << QByteArray(101, 'x') << qint64(100)
                                             << int(platform::FileRead::TooLarge);
    // Larger than one read of the system and than the chunk used past the stated size.
    QByteArray big(3 * 1024 * 1024 + 7, '\0');
    for (int i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 31);
    QTest::newRow("several megabytes") << big << qint64(big.size()) << int(platform::FileRead::Ok);
}

void TestFileAccess::readsWhatIsThere()
{
    QFETCH(QByteArray, content);
    QFETCH(qint64, bound);
    QFETCH(int, status);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.xml"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
    file.close();

    std::string bytes;
    const platform::FileRead read = platform::readRegularFile(path, bound, bytes);
    QCOMPARE(int(read.status), status);
    if (status == platform::FileRead::Ok) {
        QCOMPARE(QByteArray::fromStdString(bytes), content);
        QCOMPARE(read.size, content.size());
        QVERIFY(read.stamp == platform::stampOf(path));
    }
}

void TestFileAccess::kinds_data()
{
    // In a folder holding the file "list.xml" and the folder "sub".
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("stamped"); // stampOf() finds it

    QTest::newRow("a file") << "list.xml" << int(platform::FileKind::Regular) << true;
    QTest::newRow("a folder") << "sub" << int(platform::FileKind::Directory) << true;
    QTest::newRow("a folder, with a slash") << "sub/" << int(platform::FileKind::Directory) << true;
    QTest::newRow("nothing") << "none.xml" << int(platform::FileKind::Missing) << false;
    QTest::newRow("in a folder that is not there") << "none/list.xml" << int(platform::FileKind::Missing) << false;
    QTest::newRow("below a file") << "list.xml/x" << int(platform::FileKind::Missing) << false;
    QTest::newRow("the way up and back") << "sub/../list.xml" << int(platform::FileKind::Regular) << true;
}

void TestFileAccess::kinds()
{
    QFETCH(QString, name);
    QFETCH(int, kind);
    QFETCH(bool, stamped);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeBytes(dir.filePath(QStringLiteral("list.xml")), "12345"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    const QString path = dir.path() + QLatin1Char('/') + name;
    QCOMPARE(int(platform::kindOf(path)), kind);
    const platform::FileStamp stamp = platform::stampOf(path);
    QCOMPARE(stamp.exists, stamped);
    if (kind == int(platform::FileKind::Regular)) {
        QCOMPARE(stamp.size, qint64(5));
        QCOMPARE(stamp, platform::stampOf(dir.filePath(QStringLiteral("list.xml"))));
        // Written a moment ago, by the system's clock.
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        QVERIFY2(qAbs(stamp.modifiedNs / 1000000 - now) < 600000, qPrintable(QString::number(stamp.modifiedNs)));
    }
}

// A sync tool or another program replaces the list by a new file: the stamp the program
// kept no longer matches, so it reads the list again; also when the new file has the old
// one's size and time, as a sync tool that keeps the times gives it.
void TestFileAccess::anotherWritersReplacementHasANewStamp()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString list = dir.filePath(QStringLiteral("list.xml"));
    const QDateTime written = QDateTime::currentDateTime().addSecs(-600);
    const auto setTime = [&list, &written] {
        QFile file(list);
        return file.open(QIODevice::ReadWrite) && file.setFileTime(written, QFileDevice::FileModificationTime);
    };
    QVERIFY(save(list, "mine"));
    QVERIFY(setTime());
    std::string bytes;
    const platform::FileRead read = platform::readRegularFile(list, 100, bytes);
    QCOMPARE(int(read.status), int(platform::FileRead::Ok));
    QCOMPARE(read.stamp, platform::stampOf(list));
    QCOMPARE(read.stamp.modifiedNs / 1000000, written.toMSecsSinceEpoch());
    QSaveFile other(list);
    QVERIFY(other.open(QIODevice::WriteOnly));
    QCOMPARE(other.write("them"), qint64(4));
    QVERIFY(other.commit());
    QVERIFY(platform::stampOf(list) != read.stamp);
    QVERIFY(setTime());
    const platform::FileStamp now = platform::stampOf(list);
    QCOMPARE(now.size, read.stamp.size);
    QCOMPARE(now.modifiedNs, read.stamp.modifiedNs);
    QCOMPARE(now.device, read.stamp.device);
    QVERIFY(now != read.stamp);
}

void TestFileAccess::killedSaveLeavesTheListWhole()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString list = dir.filePath(QStringLiteral("Pantrio.xml"));
    QVERIFY(writeBytes(list, "the list as it was"));
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kKilledSaveSwitch), list});
    // Killed once it has written half a list, as the system kills a program.
    QVERIFY(child.waitForReadyRead(60000));
    QVERIFY(child.readAllStandardOutput().startsWith("written"));
    child.kill();
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    QCOMPARE(bytesOf(list), QByteArray("the list as it was"));
    // What it wrote is left beside the list, under the program's name for it.
    const QStringList left = besides(dir.path(), QStringLiteral("Pantrio.xml"));
    QCOMPARE(left.size(), 1);
    QVERIFY2(platform::FileWriter::isTemporaryName(QFile::encodeName(left.first()), "Pantrio.xml"),
             qPrintable(left.first()));
    const QString leftover = dir.filePath(left.first());
    QCOMPARE(QFileInfo(leftover).size(), qint64(8) << 20);

    // Just written, it could be a running save's: the next save keeps it.
    QVERIFY(save(list, "saved once"));
    QCOMPARE(besides(dir.path(), QStringLiteral("Pantrio.xml")), left);
    // Once a minute has passed without a write, the next save removes it.
    QVERIFY(makeOld(leftover));
    QVERIFY(save(list, "saved twice"));
    QCOMPARE(bytesOf(list), QByteArray("saved twice"));
    QVERIFY(besides(dir.path(), QStringLiteral("Pantrio.xml")).isEmpty());
}

int main(int argc, char** argv)
{
    if (argc == 3 && qstrcmp(argv[1], kKilledSaveSwitch) == 0)
        return killedSave(QFile::decodeName(argv[2]));
    QCoreApplication app(argc, argv);
    TestFileAccess test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_fileaccess.moc"
