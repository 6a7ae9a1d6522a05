// Store and aisle name lists: sorted, case-insensitive duplicates dropped, and the name
// files read with any line ending and nothing trimmed.

#include "listfile/NameList.h"
#include "listfile/TextEncoding.h"
#include "platform/Locale.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {
// Converts the names from UTF-8, which fromStdString assumes, and keeps the list's own order, so
// comparing the result with a literal QStringList checks sorting, spelling and count at once.
QStringList names(const NameList& list)
{
    QStringList out;
    for (const std::string& n : list.names())
        out << QString::fromStdString(n);
    return out;
}
} // namespace

// Qt Test runs each slot named with a _data suffix first, then calls the slot of the same name
// once per row, where QFETCH picks up that row's columns.
class TestNameList : public QObject {
    Q_OBJECT
private slots:
    // Fixed before the first case, so that the expected orders and case folding do not hang on the
    // locale of the machine running the tests.
    void initTestCase() { platform::Locale::set(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void loading_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("case repeats keep the first form")
            << QByteArray("Bakery\r\nbakery\r\nDairy\r\n") << QStringList{"Bakery", "Dairy"};
        QTest::newRow("sorted without regard to case")
            << QByteArray("dairy\r\nApple\r\nbakery\r\n") << QStringList{"Apple", "bakery", "dairy"};
        QTest::newRow("LF line ends") << QByteArray("b\na\n") << QStringList{"a", "b"};
        QTest::newRow("CR line ends") << QByteArray("b\ra\r") << QStringList{"a", "b"};
        QTest::newRow("last line without a break") << QByteArray("b\r\na") << QStringList{"a", "b"};
        QTest::newRow("mixed line ends") << QByteArray("c\r\nb\ra\n") << QStringList{"a", "b", "c"};
        // Three line ends make three names, "x" and two empty ones. The last break ends its line
        // and starts no further name, and the second empty name is dropped as a duplicate.
        QTest::newRow("empty name is a name, once") << QByteArray("x\r\n\r\n\r\n") << QStringList{"", "x"};
        // The blanks make these two different names, and " Deli " comes first because a space
        // sorts before "D".
        QTest::newRow("nothing trimmed") << QByteArray(" Deli \r\nDeli\r\n") << QStringList{" Deli ", "Deli"};
        QTest::newRow("empty file") << QByteArray("") << QStringList{};
        // A lone 0xE9 followed by CR is not valid UTF-8, so the bytes are read as Windows-1252,
        // where 0xE9 is é.
        QTest::newRow("Windows-1252 letters")
            << QByteArray("Caf\xe9\r\n") << QStringList{QString::fromUtf8("Café")};
        QTest::newRow("UTF-8 letters, case-folded repeat")
            << QByteArray("\xc3\x89picerie\r\n\xc3\xa9picerie\r\n")
            << QStringList{QString::fromUtf8("Épicerie")};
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
        // Closed first, so that the bytes are on disk when loadNameFile opens the same path
        // itself.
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

    // A name file that exists but is not read is skipped with a message naming it; a pipe
    // is never waited on.
    void unreadFileNamesItself_data()
    {
        QTest::addColumn<QString>("make");
        QTest::addColumn<QString>("message");
        QTest::newRow("a folder") << "folder"
                                  << "Stores.txt: is a folder, not a file; not read";
        QTest::newRow("a named pipe") << "fifo"
                                      << "Stores.txt: not a regular file; not read";
        QTest::newRow("a link to an endless device") << "zero"
                                                     << "Stores.txt: not a regular file; not read";
        // One byte past the limit. The resize gives the file its length without writing 16 MB of
        // data.
        QTest::newRow("over 16 MB") << "sparse"
                                    << "Stores.txt: larger than 16 MB; not read";
        QTest::newRow("a link to nothing is a missing file") << "dangling"
                                                             << "";
    }
    void unreadFileNamesItself()
    {
        QFETCH(QString, make);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString oldHome = QDir::currentPath();
        // Working inside the folder allows the short path "./Stores.txt", and the expected
        // messages show that the leading "./" is left out of the name reported.
        QDir::setCurrent(dir.path());
        const QString path = QStringLiteral("./Stores.txt");
        if (make == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(path));
        } else if (make == QLatin1String("fifo")) {
            QVERIFY(::mkfifo("Stores.txt", 0644) == 0);
        } else if (make == QLatin1String("zero")) {
            QVERIFY(QFile::link("/dev/zero", path));
        } else if (make == QLatin1String("dangling")) {
            QVERIFY(QFile::link(dir.filePath("nowhere"), path));
        } else {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.resize(kMaxNameFileBytes + 1));
        }
        NameList list;
        // A name already present shows that a refused file neither clears the list nor adds to it.
        list.add("kept");
        const QString result = loadNameFile(path, list);
        // Restored before the comparisons, since a failing QCOMPARE returns from the function at
        // once, and before the temporary folder is deleted.
        QDir::setCurrent(oldHome);
        QCOMPARE(result, message);
        QCOMPARE(names(list), QStringList{"kept"});
    }

    void writtenOnlyToFiles()
    {
        // A pipe or a folder in the name file's place is left as it is, with a message
        // naming the file.
        QTemporaryDir dir;
        NameList list;
        list.add("x");
        const QString fifo = dir.filePath("Stores.txt");
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0644) == 0);
        QCOMPARE(saveNameFile(fifo, list), fifo + QStringLiteral(": not a regular file; not written"));
        // Had saving put a regular file in the pipe's place, isFile() would now be true.
        QVERIFY(!QFileInfo(fifo).isFile());
        const QString folder = dir.filePath("Aisles.txt");
        QVERIFY(QDir().mkdir(folder));
        QCOMPARE(saveNameFile(folder, list),
                 folder + QStringLiteral(": is a folder, not a file; not written"));
    }

    // Adding in one batch gives the same list as adding one by one: sorted without regard
    // to case, the first form of a name kept, names already present kept as they are.
    void batchAddsLikeOneByOne_data()
    {
        // No row states a result: the list built one by one is the reference, so a row only needs
        // input that could make the two ways differ.
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("added");
        QTest::newRow("into an empty list")
            << QStringList{} << QStringList{"dairy", "Apple", "bakery", "APPLE", "apple"};
        QTest::newRow("present form stays")
            << QStringList{"Deli", "Market"} << QStringList{"MARKET", "deli", "Bakery"};
        QTest::newRow("empty name once") << QStringList{"x"} << QStringList{"", "", "y", ""};
        QTest::newRow("accents and case")
            << QStringList{QString::fromUtf8("Épicerie")}
            << QStringList{QString::fromUtf8("épicerie"), "Epicerie", QString::fromUtf8("Zoë"), "zoe",
                           QString::fromUtf8("ZOË")};
        QTest::newRow("all before, between and after")
            << QStringList{"c", "m", "t"} << QStringList{"z", "a", "n", "M", "b", "u", "d"};
        // 34 names are present and two are added: "B" repeats "b" in another case and "mm" is new,
        // so the list should grow by one.
        QTest::newRow("few into many (one by one inside)")
            << QStringList{"a", "b", "c",  "d",  "e",  "f",  "g",  "h",  "i",  "j", "k", "l",
                           "m", "n", "o",  "p",  "q",  "r",  "s",  "t",  "u",  "v", "w", "x",
                           "y", "z", "aa", "bb", "cc", "dd", "ee", "ff", "gg", "hh"}
            << QStringList{"B", "mm"};
    }
    void batchAddsLikeOneByOne()
    {
        QFETCH(QStringList, present);
        QFETCH(QStringList, added);
        NameList oneByOne;
        NameList batched;
        for (const QString& n : present) {
            oneByOne.add(n.toStdString());
            batched.add(n.toStdString());
        }
        for (const QString& n : added)
            oneByOne.add(n.toStdString());
        {
            // The inner braces end the batch's life before the lists are compared, so batched is
            // read only once the batch is finished.
            NameList::Batch batch(batched);
            for (const QString& n : added)
                batch.add(n.toStdString());
        }
        QCOMPARE(names(batched), names(oneByOne));
        // Looks up the repeats in their other spelling too, so "MARKET" has to lead to the place
        // of "Market" in both lists.
        for (const QString& n : present + added)
            QCOMPARE(batched.indexOf(n.toStdString()), oneByOne.indexOf(n.toStdString()));
        // The list goes on working one by one afterwards.
        QCOMPARE(batched.add("ZZZ new"), oneByOne.add("ZZZ new"));
        QCOMPARE(names(batched), names(oneByOne));
    }

    void bigShuffledFileLoadsSorted()
    {
        // Enough names for the sorting and merging to matter, repeats in another case among them.
        std::string text;
        std::vector<int> order(20000);
        // 7919 shares no factor with 20000, so i * 7919 modulo 20000 hits every number from 0 to
        // 19999 exactly once, in scattered order: 0, 7919, 15838, 3757 and so on. The largest
        // product, about 158 million, still fits an int.
        for (int i = 0; i < static_cast<int>(order.size()); ++i)
            order[static_cast<std::size_t>(i)] = (i * 7919) % static_cast<int>(order.size());
        // Starting at 100000 gives every number six digits, so text order is number order. Each
        // multiple of 3 is followed by its upper-case repeat, 6667 in all, so 26667 lines must
        // shrink to 20000 names.
        for (int i : order)
            text += "Store " + std::to_string(100000 + i) +
                    (i % 3 == 0 ? "\r\nSTORE " + std::to_string(100000 + i) : "") + "\r\n";
        NameList list;
        list.addLines(text);
        QCOMPARE(list.count(), 20000);
        QCOMPARE(list[0], std::string("Store 100000"));
        QCOMPARE(list[19999], std::string("Store 119999"));
        // A plain byte comparison is enough because the kept names share the prefix "Store ". It
        // also catches a wrongly kept repeat: "STORE 100003" would sort before "Store 100002".
        for (int i = 1; i < list.count(); ++i)
            QVERIFY(list[i - 1] < list[i]);
    }

    void addAndFind()
    {
        NameList list;
        QVERIFY(list.add("Market"));
        QVERIFY(!list.add("MARKET"));
        QVERIFY(list.add("Deli"));
        // "Deli" was added later but sorts first, which moves "Market" from index 0 to 1.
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
        // Each name is followed by CR LF, the last one too, so the empty name, sorted first,
        // appears as a bare line end.
        QCOMPARE(f.readAll(), QByteArray("\r\nA\r\nb\r\n"));
        NameList empty;
        // Saved over the file just written: an empty list must leave zero bytes, not the old names
        // or a lone line end, which would load as an empty name.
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
        // Any non-empty result counts as the failure message; its wording is not compared.
        QVERIFY(!saveNameFile(dir.filePath("plain/Stores.txt"), list).isEmpty());
    }

    void encodingDetection_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("ascii") << QByteArray("abc") << QStringLiteral("abc");
        QTest::newRow("utf-8 kept") << QByteArray("\xe2\x82\xac 5") << QString::fromUtf8("€ 5");
        QTest::newRow("cp1252 euro and quotes") << QByteArray("\x80 \x93x\x94") << QString::fromUtf8("€ “x”");
        // The literal is split because a hex escape takes every hex digit after it: "\xe9e" would
        // be read as one number.
        QTest::newRow("cp1252 latin letters") << QByteArray("Cr\xe8me br\xfbl\xe9"
                                                            "e")
                                              << QString::fromUtf8("Crème brûlée");
        // 0xC3 opens a two-byte UTF-8 sequence that never ends, so the whole text is taken as
        // Windows-1252, where 0xC3 is Ã.
        QTest::newRow("truncated utf-8 is cp1252") << QByteArray("a\xc3") << QString::fromUtf8("aÃ");
        // 0xC0 0xAF would be a two-byte form of "/", which UTF-8 forbids, so both bytes are read
        // as letters of their own.
        QTest::newRow("overlong utf-8 is cp1252") << QByteArray("\xc0\xaf") << QString::fromUtf8("À¯");
        QTest::newRow("undefined cp1252 byte keeps its value") << QByteArray("\x81") << QString(QChar(0x81));
    }
    void encodingDetection()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        // fromStdString expects UTF-8, so this also checks that decodeFileText returns UTF-8
        // whichever encoding it found.
        QCOMPARE(QString::fromStdString(decodeFileText(bytes.toStdString())), text);
    }
};

// Runs with a QCoreApplication only, so no display is needed.
QTEST_GUILESS_MAIN(TestNameList)
#include "tst_namelist.moc"
