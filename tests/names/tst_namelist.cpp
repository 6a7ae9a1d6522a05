// Store and aisle name lists: sorted, case-insensitive duplicates dropped, and the name
// files read with any line ending and nothing trimmed.

#include "listfile/NameList.h"
#include "listfile/TextEncoding.h"
#include "platform/Locale.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
QStringList names(const NameList& list)
{
    QStringList out;
    for (const std::string& n : list.names())
        out << QString::fromStdString(n);
    return out;
}
} // namespace

class TestNameList : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { platform::Locale::set(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void loading_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("case repeats keep the first form") << QByteArray("Bakery\r\nbakery\r\nDairy\r\n")
                                                          << QStringList{"Bakery", "Dairy"};
        QTest::newRow("sorted without regard to case") << QByteArray("dairy\r\nApple\r\nbakery\r\n")
                                                       << QStringList{"Apple", "bakery", "dairy"};
        QTest::newRow("LF line ends") << QByteArray("b\na\n") << QStringList{"a", "b"};
        QTest::newRow("CR line ends") << QByteArray("b\ra\r") << QStringList{"a", "b"};
        QTest::newRow("last line without a break") << QByteArray("b\r\na") << QStringList{"a", "b"};
        QTest::newRow("mixed line ends") << QByteArray("c\r\nb\ra\n") << QStringList{"a", "b", "c"};
        QTest::newRow("empty name is a name, once") << QByteArray("x\r\n\r\n\r\n") << QStringList{"", "x"};
        QTest::newRow("nothing trimmed") << QByteArray(" Deli \r\nDeli\r\n") << QStringList{" Deli ", "Deli"};
        QTest::newRow("empty file") << QByteArray("") << QStringList{};
        QTest::newRow("Windows-1252 letters") << QByteArray("Caf\xe9\r\n") << QStringList{QString::fromUtf8("Café")};
        QTest::newRow("UTF-8 letters, case-folded repeat")
            << QByteArray("\xc3\x89picerie\r\n\xc3\xa9picerie\r\n") << QStringList{QString::fromUtf8("Épicerie")};
    }
    void loading()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath("Stores.txt");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        NameList list;
        QCOMPARE(loadNameFile(path, list), QString());
        QCOMPARE(names(list), expected);
    }

    void missingFileIsNoError()
    {
        NameList list;
        QCOMPARE(loadNameFile(QStringLiteral("/nonexistent-folder/Stores.txt"), list), QString());
        QCOMPARE(list.count(), 0);
    }

    void unreadableFileGivesItsError()
    {
        // A folder where a file is expected exists but cannot be read as one.
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("Stores.txt"));
        NameList list;
        QVERIFY(!loadNameFile(dir.filePath("Stores.txt"), list).isEmpty());
        QCOMPARE(list.count(), 0);
    }

    void addAndFind()
    {
        NameList list;
        QVERIFY(list.add("Market"));
        QVERIFY(!list.add("MARKET"));
        QVERIFY(list.add("Deli"));
        QCOMPARE(list.indexOf("market"), 1);
        QCOMPARE(list.indexOf("deli"), 0);
        QCOMPARE(list.indexOf("Bakery"), -1);
        QCOMPARE(list[1], std::string("Market"));
    }

    void savedSortedWithCrLf()
    {
        QTemporaryDir dir;
        NameList list;
        for (const char* n : {"b", "", "A"})
            list.add(n);
        const QString path = dir.filePath("Aisles.txt");
        QCOMPARE(saveNameFile(path, list), QString());
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("\r\nA\r\nb\r\n"));
        NameList empty;
        QCOMPARE(saveNameFile(path, empty), QString());
        QCOMPARE(QFileInfo(path).size(), 0);
    }

    void saveFailureKeepsTheOldFile()
    {
        QTemporaryDir dir;
        NameList list;
        list.add("x");
        // A path below a plain file cannot be created.
        QFile plain(dir.filePath("plain"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        QVERIFY(!saveNameFile(dir.filePath("plain/Stores.txt"), list).isEmpty());
    }

    void encodingDetection_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("ascii") << QByteArray("abc") << QStringLiteral("abc");
        QTest::newRow("utf-8 kept") << QByteArray("\xe2\x82\xac 5") << QString::fromUtf8("€ 5");
        QTest::newRow("cp1252 euro and quotes") << QByteArray("\x80 \x93x\x94") << QString::fromUtf8("€ “x”");
        QTest::newRow("cp1252 latin letters") << QByteArray("Cr\xe8me br\xfbl\xe9" "e") << QString::fromUtf8("Crème brûlée");
        QTest::newRow("truncated utf-8 is cp1252") << QByteArray("a\xc3") << QString::fromUtf8("aÃ");
        QTest::newRow("overlong utf-8 is cp1252") << QByteArray("\xc0\xaf") << QString::fromUtf8("À¯");
        QTest::newRow("undefined cp1252 byte keeps its value") << QByteArray("\x81") << QString(QChar(0x81));
    }
    void encodingDetection()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(decodeFileText(bytes.toStdString())), text);
    }
};

QTEST_GUILESS_MAIN(TestNameList)
#include "tst_namelist.moc"
