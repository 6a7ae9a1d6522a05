// The recent lists on every system: newest first, no repeats, at most eight, every name
// read back exactly as stored, in the store QSettings reads and writes (either reads what
// the other wrote, and the program stores a list as QSettings does), each change made on
// what another copy of the program stored meanwhile. The store is the settings file on
// POSIX systems, the registry on Windows (RecentStore.h); tst_recentfiles_posix.cpp and
// tst_windowsfiles.cpp hold what only one of them has.

#include "RecentStore.h"
#include "platform/RecentFiles.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using platform::RecentFiles;

namespace {

const QString kKey = QStringLiteral("files");

// What QSettings itself reads from the store.
QStringList qtReads()
{
    return openRecentStore()->value(kKey).toStringList();
}

} // namespace

class TestRecentFiles : public QObject {
    Q_OBJECT
    QTemporaryDir config_;

private slots:
    void initTestCase()
    {
        QVERIFY(config_.isValid());
        useRecentStoreIn(config_.path());
    }
    // Each case starts without a store, whatever the last one left in it.
    void init() { removeRecentStore(); }
    void cleanupTestCase() { removeRecentStore(); }

    void withFirst_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("added");
        QTest::addColumn<QStringList>("after");
        const QStringList eight{"/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8"};
        QTest::newRow("first one") << QStringList{} << "/a" << QStringList{"/a"};
        QTest::newRow("new one goes first") << QStringList{"/a", "/b"} << "/c" << QStringList{"/c", "/a", "/b"};
        QTest::newRow("known one moves up, not twice") << QStringList{"/a", "/b", "/c"} << "/c"
                                                       << QStringList{"/c", "/a", "/b"};
        // Eight names and a new one make nine, so "/8", the last and oldest, falls out.
        QTest::newRow("ninth one drops the oldest")
            << eight << "/9" << QStringList{"/9", "/1", "/2", "/3", "/4", "/5", "/6", "/7"};
        // Here the added name is already the last of the eight; it moves to the front, the count
        // stays at eight and nothing is dropped.
        QTest::newRow("full list, known one moves up")
            << eight << "/8" << QStringList{"/8", "/1", "/2", "/3", "/4", "/5", "/6", "/7"};
    }

    void withFirst()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, added);
        QFETCH(QStringList, after);
        QCOMPARE(RecentFiles::withFirst(before, added), after);
    }

    void removeAndClear()
    {
        for (const char* name : {"/c", "/b", "/a"})
            RecentFiles::add(QString::fromLatin1(name));
        QVERIFY(RecentFiles::remove(QStringLiteral("/b")).ok());
        QCOMPARE(RecentFiles::load(), (QStringList{"/a", "/c"}));
        QVERIFY(RecentFiles::remove(QStringLiteral("/not there")).ok());
        QCOMPARE(RecentFiles::load(), (QStringList{"/a", "/c"}));
        QVERIFY(RecentFiles::clear().ok());
        QCOMPARE(RecentFiles::load(), QStringList{});
        // An empty list is no key at all, as QSettings stores one.
        QVERIFY(!openRecentStore()->contains(kKey));
    }

    // A list stored by another program (or an earlier version): repeats, empty names and too
    // many are not shown, and the first change stores it cleaned.
    void storedListsAreCleanedOnReading()
    {
        const QStringList stored{"/a", "/b", "/a", "", "/c", "/d", "/e", "/f", "/g", "/h", "/i", "/j"};
        openRecentStore()->setValue(kKey, stored);
        const QStringList eight{"/a", "/b", "/c", "/d", "/e", "/f", "/g", "/h"};
        QCOMPARE(RecentFiles::load(), eight);
        QVERIFY(RecentFiles::add(QStringLiteral("/a")).ok());
        QCOMPARE(qtReads(), eight);
    }

    // Names that the store has to escape or quote, both ways: what QSettings writes is read
    // as it wrote it, and what is written is what QSettings writes, byte for byte, and reads
    // back.
    void namesRoundTripWithQSettings_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::newRow("plain") << QStringList{"/home/u/plain.xml"};
        QTest::newRow("several") << QStringList{"/a.xml", "/b.xml", "/c.xml"};
        QTest::newRow("commas") << QStringList{"/home/u/a, b.xml", "/x,y.xml"};
        QTest::newRow("one name with a comma") << QStringList{"/only, one.xml"};
        QTest::newRow("quotes") << QStringList{"/home/u/\"quoted\" 'x'.xml", "\"/all in quotes\""};
        QTest::newRow("backslashes") << QStringList{"/home/u/back\\slash\\.xml", "C:\\lists\\week.xml",
                                                    "/end\\"};
        QTest::newRow("blanks at either end") << QStringList{" leading.xml", "trailing.xml ", "  both  "};
        QTest::newRow("tabs at either end") << QStringList{"\tleading.xml", "trailing.xml\t"};
        QTest::newRow("equals and semicolons")
            << QStringList{"/home/u/a=b.xml", "/home/u/M&S ; #1.xml", ";first.xml", "/last.xml;"};
        QTest::newRow("brackets and hashes") << QStringList{"[RecentFiles].xml", "#not a comment.xml"};
        QTest::newRow("non-ASCII") << QStringList{QStringLiteral("/home/u/\u00e9picerie \u65e5.xml"),
                                                  QStringLiteral("/home/u/\U0001F6D2 cart.xml"),
                                                  QStringLiteral("/\u00a0no-break\u00a0")};
        QTest::newRow("control characters") << QStringList{"/home/u/tab\there.xml",
                                                           "/home/u/line\nbreak\r.xml",
                                                           "/u/\x01"
                                                           "abc.xml",
                                                           "/u/\x1f"
                                                           "F.xml",
                                                           "/u/\x7f.xml",
                                                           "/u/\a\b\f\v.xml"};
        QTest::newRow("@ at the start") << QStringList{"@home/x.xml", "@@twice.xml", "@Invalid()"};
        QTest::newRow("one name with @") << QStringList{"@String(x)"};
    }

    void namesRoundTripWithQSettings()
    {
        QFETCH(QStringList, names);
        {
            const auto qt = openRecentStore();
            qt->setValue(kKey, names);
            qt->sync();
            QCOMPARE(qt->status(), QSettings::NoError);
        }
        const QByteArray qtForm = storedRecentForm();
        QVERIFY(!qtForm.isEmpty());
        QCOMPARE(RecentFiles::load(), names);

        removeRecentStore();
        for (auto it = names.crbegin(); it != names.crend(); ++it)
            QVERIFY(RecentFiles::add(*it).ok());
        QCOMPARE(storedRecentForm(), qtForm);
        QCOMPARE(qtReads(), names);
    }

    // Each change reads the store afresh: what another copy of the program recorded in the
    // meantime stays.
    void changesKeepWhatAnotherCopyRecorded()
    {
        QVERIFY(RecentFiles::add(QStringLiteral("/a.xml")).ok());
        openRecentStore()->setValue(kKey, QStringList{"/b.xml", "/a.xml"});
        QVERIFY(RecentFiles::add(QStringLiteral("/c.xml")).ok());
        QCOMPARE(RecentFiles::load(), (QStringList{"/c.xml", "/b.xml", "/a.xml"}));
    }
};

QTEST_GUILESS_MAIN(TestRecentFiles)
#include "tst_recentfiles.moc"
