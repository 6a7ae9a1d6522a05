// Reading a whole file as the program reads lists and name files: exactly its bytes, never
// waiting on a pipe, and never past the bound, also when the file is longer than it said.
#include "platform/FileAccess.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

class TestFileAccess : public QObject {
    Q_OBJECT
private slots:
    void readsWhatIsThere_data();
    void readsWhatIsThere();
    void fileLongerThanItsSize();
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

void TestFileAccess::fileLongerThanItsSize()
{
    // Files under /proc say they are empty and still have text: what the size promised is
    // no limit, only the bound is.
    std::string bytes;
    platform::FileRead read = platform::readRegularFile(QStringLiteral("/proc/self/status"), 1 << 20, bytes);
    QCOMPARE(int(read.status), int(platform::FileRead::Ok));
    QVERIFY(bytes.find("VmHWM") != std::string::npos);
    QVERIFY(bytes.size() > 100);

    read = platform::readRegularFile(QStringLiteral("/proc/self/status"), 50, bytes);
    QCOMPARE(int(read.status), int(platform::FileRead::TooLarge));
    QVERIFY(bytes.empty());
}

QTEST_GUILESS_MAIN(TestFileAccess)
#include "tst_fileaccess.moc"
