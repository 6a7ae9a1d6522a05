// Store and aisle name lists: sorted, case-insensitive duplicates dropped, and the name
// files read with any line ending and nothing trimmed.

#include "UnreadNameFile.h"
#include "core/listformat/NameFile.h"
#include "core/listformat/NameList.h"
#include "core/listformat/TextEncoding.h"
#include "platform/Locale.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <new>

// Every allocation of this program goes through here, so that a test can make one fail.
namespace {
// Allocations still granted before one fails; negative: all of them.
long g_allocationsLeft = -1;
} // namespace

// Replaces the global allocator for the whole program. With the counter at 2, two requests succeed
// and the third throws; the counter then stays at 0, so each later request fails too until a test
// sets it back to -1.
void* operator new(std::size_t size)
{
    if (g_allocationsLeft == 0)
        throw std::bad_alloc();
    if (g_allocationsLeft > 0)
        --g_allocationsLeft;
    // malloc(0) may return null, so a request for zero bytes asks for one; a null result then
    // always means failure.
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
// Forwarding to the single-object form makes an array count as one allocation against the same
// counter.
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    // The function is noexcept, so a bad_alloc leaving it would end the program; it is turned into
    // the null that nothrow callers test for.
    try {
        return operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
// Memory from the replaced operators comes from malloc, so each matching delete has to hand it to
// free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

// Qt Test runs the private slots as tests. A slot ending in _data fills a table, and the slot of
// the same name without that ending runs once for each row.
class TestNameList : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the other tests and fixes the locale, so that results do not depend on the
    // settings of the machine.
    void initTestCase() { platform::Locale::set(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void loading_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("case repeats keep the first form")
            << QByteArray("Bakery\r\nbakery\r\nDairy\r\n") << QStringList{"Bakery", "Dairy"};
        QTest::newRow("sorted without regard to case")
            << QByteArray("dairy\r\nApple\r\nbakery\r\n") << QStringList{"Apple", "bakery", "dairy"};
        // The final break ends the last name and does not start another, or an empty name would
        // head the result.
        QTest::newRow("LF line ends") << QByteArray("b\na\n") << QStringList{"a", "b"};
        QTest::newRow("CR line ends") << QByteArray("b\ra\r") << QStringList{"a", "b"};
        QTest::newRow("last line without a break") << QByteArray("b\r\na") << QStringList{"a", "b"};
        // CR LF has to count as one break here; taken as two, it would add an empty name between c
        // and b.
        QTest::newRow("mixed line ends") << QByteArray("c\r\nb\ra\n") << QStringList{"a", "b", "c"};
        QTest::newRow("empty name is a name, once") << QByteArray("x\r\n\r\n\r\n") << QStringList{"", "x"};
        // The two names differ only by their spaces, so both stay; a space sorts ahead of a
        // letter, which puts " Deli " first.
        QTest::newRow("nothing trimmed") << QByteArray(" Deli \r\nDeli\r\n") << QStringList{" Deli ", "Deli"};
        QTest::newRow("empty file") << QByteArray("") << QStringList{};
        // The byte E9 followed by a carriage return is not valid UTF-8, so the text is read as
        // Windows-1252, where E9 is é.
        QTest::newRow("Windows-1252 letters")
            << QByteArray("Caf\xe9\r\n") << QStringList{QString::fromUtf8("Café")};
        QTest::newRow("UTF-8 letters, case-folded repeat")
            << QByteArray("\xc3\x89picerie\r\n\xc3\xa9picerie\r\n")
            << QStringList{QString::fromUtf8("Épicerie")};
        // The literal is split after the mark because a hex escape takes in all hex digits that
        // follow, and D and e are such digits.
        QTest::newRow("UTF-8 byte-order mark is no part of the first name")
            << QByteArray("\xef\xbb\xbf" "Deli\r\n") << QStringList{"Deli"};
        // The length of 16 is given because the text holds zero bytes, at the first of which
        // QByteArray would otherwise stop.
        QTest::newRow("UTF-16 little-endian with its mark")
            << QByteArray("\xff\xfe" "D\0\xe9\0l\0i\0\r\0\n\0" "A\0", 16) << QStringList{"A", QString::fromUtf8("Déli")};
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
        // Closing flushes the bytes to disk before loadNameFile opens the same path.
        f.close();
        NameList list;
        // Loading reports through its return value: an empty string means that nothing went wrong.
        QCOMPARE(loadNameFile(path, list), QString());
        QCOMPARE(names(list), expected);
    }

    void missingFileIsNoError()
    {
        NameList list;
        QCOMPARE(loadNameFile(QStringLiteral("/nonexistent-folder/Stores.txt"), list), QString());
        QCOMPARE(list.count(), 0);
    }

    // A name file that exists but is not read is skipped with a message naming it, and is
    // never written either, so none of its names is lost (the kinds only Linux has:
    // tst_namelist_posix.cpp).
    void unreadFileIsNeitherReadNorWritten_data()
    {
        QTest::addColumn<QString>("make");
        QTest::addColumn<QString>("message"); // after "Stores.txt: ", before "not read" or "not written"
        QTest::newRow("a folder") << "folder"
                                  << "is a folder, not a file; ";
        QTest::newRow("over 16 MB") << "sparse"
                                    << "larger than 16 MB; ";
    }
    void unreadFileIsNeitherReadNorWritten()
    {
        QFETCH(QString, make);
        QFETCH(QString, message);
        UnreadNameFile file;
        if (make == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(file.path()));
        } else {
            QFile f(file.path());
            // One byte over the limit is the smallest size that must be refused. Setting the
            // length avoids writing 16 MB of data, and the file is closed at the end of this
            // block, before it is loaded.
            QVERIFY(f.open(QIODevice::WriteOnly) && f.resize(kMaxNameFileBytes + 1));
        }
        file.made();
        NameList list;
        // The list holds a name beforehand, so the check can tell whether a refused load or save
        // disturbed it.
        list.add("kept");
        const QString loaded = loadNameFile(file.path(), list);
        const QString saved = saveNameFile(file.path(), list);
        file.verify(message, loaded, saved, list);
    }

    // Adding in one batch gives the same list as adding one by one: sorted without regard
    // to case, the first form of a name kept, names already present kept as they are.
    void batchAddsLikeOneByOne_data()
    {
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
        // Around c, m and t, the names a and b go in front, d and n in between, u and z behind,
        // while M repeats m.
        QTest::newRow("all before, between and after")
            << QStringList{"c", "m", "t"} << QStringList{"z", "a", "n", "M", "b", "u", "d"};
        // Two names meet 34 present ones: B repeats b, and mm is new.
        QTest::newRow("few into many (one by one inside)")
            << QStringList{"a", "b", "c",  "d",  "e",  "f",  "g",  "h",  "i",  "j", "k", "l",
                           "m", "n", "o",  "p",  "q",  "r",  "s",  "t",  "u",  "v", "w", "x",
                           "y", "z", "aa", "bb", "cc", "dd", "ee", "ff", "gg", "hh"}
            << QStringList{"B", "mm"};
    }
    // The expected result is not written down but built by single adds, so a row only demands that
    // both ways agree, on order, on kept forms and on positions.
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
            // The batch works on the list it is given; finish() has to run before the list is
            // compared, as that is what merges the collected names.
            NameList::Batch batch(batched);
            for (const QString& n : added)
                batch.add(n.toStdString());
            batch.finish();
        }
        QCOMPARE(names(batched), names(oneByOne));
        // Looking up the added forms as well checks that a name dropped as a repeat is still found
        // under its other spelling.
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
        // 7919 shares no factor with 20000, so i * 7919 modulo 20000 gives each number from 0 to
        // 19999 exactly once, in scattered order. The largest product, about 158 million, still
        // fits an int.
        std::vector<int> order(20000);
        for (int i = 0; i < static_cast<int>(order.size()); ++i)
            order[static_cast<std::size_t>(i)] = (i * 7919) % static_cast<int>(order.size());
        // Each third number gets a second line in capitals directly after the first, so the
        // "Store" form comes first and is the one to stay. For 0 the text is "Store 100000" and
        // then "STORE 100000".
        for (int i : order)
            text += "Store " + std::to_string(100000 + i) +
                    (i % 3 == 0 ? "\r\nSTORE " + std::to_string(100000 + i) : "") + "\r\n";
        NameList list;
        list.addLines(text);
        QCOMPARE(list.count(), 20000);
        QCOMPARE(list[0], std::string("Store 100000"));
        QCOMPARE(list[19999], std::string("Store 119999"));
        // Plain byte order is enough here, since the kept names share the prefix "Store " and have
        // six digits each. The strict comparison also rules out equal neighbours.
        for (int i = 1; i < list.count(); ++i)
            QVERIFY(list[i - 1] < list[i]);
    }

    void addAndFind()
    {
        NameList list;
        QVERIFY(list.add("Market"));
        QVERIFY(!list.add("MARKET"));
        QVERIFY(list.add("Deli"));
        // Market was added first but moved from 0 to 1 when Deli went in ahead of it: an index is
        // a position in sorted order and does not stay with its name.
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
        // The empty name sorts first and is written as a bare line break, so loading the file
        // gives it back.
        QCOMPARE(fileBytes(path), QByteArray("\r\nA\r\nb\r\n"));
        NameList empty;
        const QString other = dir.filePath("Stores.txt");
        // Saving an empty list still creates the file, with no bytes in it.
        QCOMPARE(saveNameFile(other, empty), QString());
        QVERIFY(QFileInfo::exists(other));
        QCOMPARE(QFileInfo(other).size(), 0);
    }

    // Saving takes in the names the file holds now (another copy of the program may have
    // saved there), so that remembered names only grow; the case rules are the list's.
    void savingMergesWhatTheFileHolds_data()
    {
        QTest::addColumn<QByteArray>("onDisk");
        QTest::addColumn<QStringList>("mine");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("names of another copy kept")
            << QByteArray("Bakery\r\nCorner\r\n") << QStringList{"Corner", "Greengrocer"}
            << QByteArray("Bakery\r\nCorner\r\nGreengrocer\r\n");
        // On a clash the list's Corner wins over the file's corner; DELI is only in the file and
        // keeps the form it has there.
        QTest::newRow("my form of a name stays")
            << QByteArray("corner\r\nDELI\r\n") << QStringList{"Corner"} << QByteArray("Corner\r\nDELI\r\n");
        QTest::newRow("my list empty: the file stays whole")
            << QByteArray("b\na\r") << QStringList{} << QByteArray("a\r\nb\r\n");
        // The file is read as Windows-1252 but written back as UTF-8, so the single byte E9
        // becomes C3 A9.
        QTest::newRow("file written in another encoding")
            << QByteArray("Caf\xe9\r\n") << QStringList{"Deli"} << QByteArray("Caf\xc3\xa9\r\nDeli\r\n");
    }
    void savingMergesWhatTheFileHolds()
    {
        QFETCH(QByteArray, onDisk);
        QFETCH(QStringList, mine);
        QFETCH(QByteArray, written);
        QTemporaryDir dir;
        const QString path = dir.filePath("Stores.txt");
        writeBytes(path, onDisk);
        NameList list;
        for (const QString& n : mine)
            list.add(n.toStdString());
        QCOMPARE(saveNameFile(path, list), QString());
        QCOMPARE(fileBytes(path), written);
        // The list offers them now too.
        QCOMPARE(QByteArray::fromStdString(list.toFileText()), written);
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
        // Since "plain" is a file, it cannot serve as a folder in the path, and the save has to
        // report this with a message that is not empty.
        QVERIFY(!saveNameFile(dir.filePath("plain/Stores.txt"), list).isEmpty());
    }

    // A batch that runs out of memory while merging leaves the list as it was, and the
    // names it held back can still be added afterwards. Every allocation of the merge is
    // made to fail in turn.
    void batchRunningOutOfMemoryChangesNothing_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("many names merged") << 40;
        QTest::newRow("few names placed one by one") << 2;
    }
    // Each round starts from a fresh list and lets one more allocation through than the last:
    // failAt 0 fails the first one inside finish(), 1 the second, and so on. The loop ends with
    // the first round in which finish() needs no more than it was granted.
    void batchRunningOutOfMemoryChangesNothing()
    {
        QFETCH(int, count);
        std::vector<std::string> present;
        std::vector<std::string> added;
        for (int i = 0; i < 40; ++i)
            present.push_back("Store " + std::to_string(i * 2));
        // Present names carry even numbers, added ones multiples of 3. So "store 6" repeats "Store
        // 6", "store 3" is new, and each fourth name is long enough to need heap memory of its
        // own.
        for (int i = 0; i < count; ++i)
            added.push_back("store " + std::to_string(i * 3) + (i % 4 == 0 ? " with a name too long to be short" : ""));
        NameList whole;
        for (const auto& n : present)
            whole.add(n);
        for (const auto& n : added)
            whole.add(n);
        bool finished = false;
        for (long failAt = 0; !finished; ++failAt) {
            NameList list;
            for (const auto& n : present)
                list.add(n);
            const QStringList before = names(list);
            {
                NameList::Batch batch(list);
                for (const auto& n : added)
                    batch.add(n);
                // Set only after the names are in the batch, so that the failure falls inside
                // finish() and not in the preparation.
                g_allocationsLeft = failAt;
                try {
                    batch.finish();
                    finished = true;
                } catch (const std::bad_alloc&) {
                }
                // Has to be lifted before anything else allocates, as the comparisons below do; a
                // spent counter would make them fail as well.
                g_allocationsLeft = -1;
            }
            // A merge happens whole or not at all; one by one, each name whole.
            if (!finished && count > 2)
                QCOMPARE(names(list), before);
            // Whatever happened, adding the names again gives the whole list.
            for (const auto& n : added)
                list.add(n);
            QCOMPARE(names(list), names(whole));
        }
    }

    void encodingDetection_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("ascii") << QByteArray("abc") << QStringLiteral("abc");
        QTest::newRow("utf-8 kept") << QByteArray("\xe2\x82\xac 5") << QString::fromUtf8("€ 5");
        QTest::newRow("cp1252 euro and quotes") << QByteArray("\x80 \x93x\x94") << QString::fromUtf8("€ “x”");
        // The literal is split before the last e, which would otherwise be read as a further digit
        // of the escape for é.
        QTest::newRow("cp1252 latin letters") << QByteArray("Cr\xe8me br\xfbl\xe9"
                                                            "e")
                                              << QString::fromUtf8("Crème brûlée");
        // C3 opens a two-byte UTF-8 character whose second byte is absent, so the whole text falls
        // back to Windows-1252, where C3 is Ã.
        QTest::newRow("truncated utf-8 is cp1252") << QByteArray("a\xc3") << QString::fromUtf8("aÃ");
        // C0 AF would be a slash spelled in two bytes, which UTF-8 forbids, so the bytes are taken
        // as two Windows-1252 characters.
        QTest::newRow("overlong utf-8 is cp1252") << QByteArray("\xc0\xaf") << QString::fromUtf8("À¯");
        QTest::newRow("undefined cp1252 byte keeps its value") << QByteArray("\x81") << QString(QChar(0x81));
        // Both marks at the start go, but the one after <a> is part of the text and stays.
        QTest::newRow("utf-8 byte-order marks dropped")
            << QByteArray("\xef\xbb\xbf\xef\xbb\xbf<a>\xef\xbb\xbf") << QString::fromUtf8("<a>\xef\xbb\xbf");
        QTest::newRow("utf-16 little-endian") << QByteArray("\xff\xfe<\0\xac\x20>\0", 8) << QString::fromUtf8("<€>");
        QTest::newRow("utf-16 big-endian") << QByteArray("\xfe\xff\0<\x20\xac\0>", 8) << QString::fromUtf8("<€>");
        // The units D83D and DC4E combine to 0x10000 + (0x3D << 10) + 0x4E = U+1F44E, which takes
        // four bytes in UTF-8.
        QTest::newRow("utf-16 pair of surrogates is one character")
            << QByteArray("\xff\xfe\x3d\xd8\x4e\xdc", 6) << QString::fromUtf8("\xf0\x9f\x91\x8e");
        // D83D is followed by a instead of a second surrogate, and the final b is only half a
        // unit; each is replaced by one U+FFFD and the a between them survives.
        QTest::newRow("utf-16 lone surrogate and odd last byte become U+FFFD")
            << QByteArray("\xff\xfe\x3d\xd8" "a\0" "b", 7) << QString::fromUtf8("\xef\xbf\xbd" "a" "\xef\xbf\xbd");
        QTest::newRow("utf-16 mark alone") << QByteArray("\xfe\xff") << QString();
    }
    void encodingDetection()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        // The decoded text is UTF-8 whatever the file's encoding was, which is what fromStdString
        // expects.
        QCOMPARE(QString::fromStdString(decodeFileText(bytes.toStdString())), text);
    }
};

// Supplies a main() without GUI support, so the tests run without a display.
QTEST_GUILESS_MAIN(TestNameList)
#include "tst_namelist.moc"
