// The recent lists as kept in the user's configuration folder: newest first, no repeats,
// at most eight, and every name read back exactly as stored.

#include "platform/RecentFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using platform::RecentFiles;

// The temporary folder is a member, so it outlives all the tests and is deleted with the test
// object.
class TestRecentFiles : public QObject {
    Q_OBJECT
    QTemporaryDir config_;

private slots:
    void initTestCase()
    {
        QVERIFY(config_.isValid());
        // initTestCase() runs before the first init(), so even the first clear() works in the
        // temporary folder and the user's own list is left alone.
        qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
    }
    // Runs before every test function and every data row, so each starts from an empty list.
    void init() { RecentFiles::clear(); }

    void settingsLiveInTheConfigurationFolder()
    {
        QCOMPARE(RecentFiles::settingsFile(), config_.path() + "/shopping-list/shopping-list.conf");
        // Adding a name writes it out at once: the file is looked for right after.
        RecentFiles::add(QStringLiteral("/a.xml"));
        QVERIFY(QFile::exists(RecentFiles::settingsFile()));
    }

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

    // Names that the settings format has to quote come back as they went in.
    void namesComeBackExactly()
    {
        // Commas, quotes, semicolons, '#', '=', backslashes, leading blanks and letters outside
        // ASCII can all be changed by a settings format. Seven names stay below the limit of
        // eight, so none is lost for that reason.
        const QStringList names{QStringLiteral("/home/u/plain.xml"),        QStringLiteral("/home/u/a, b.xml"),
                                QStringLiteral("/home/u/\"quoted\" 'x'.xml"), QStringLiteral("/home/u/M&S ; #1.xml"),
                                QStringLiteral("/home/u/\u00e9picerie \u65e5.xml"), QStringLiteral("/home/u/back\\slash=.xml"),
                                QStringLiteral("/home/u/ leading blank.xml")};
        // Added from last to first, because each new name goes to the front; the stored order then
        // equals `names`.
        for (auto it = names.crbegin(); it != names.crend(); ++it)
            RecentFiles::add(*it);
        QCOMPARE(RecentFiles::load(), names);
    }

    void removeAndClear()
    {
        for (const char* name : {"/c", "/b", "/a"})
            RecentFiles::add(QString::fromLatin1(name));
        RecentFiles::remove(QStringLiteral("/b"));
        QCOMPARE(RecentFiles::load(), (QStringList{"/a", "/c"}));
        // Removing a name that is not in the list changes nothing.
        RecentFiles::remove(QStringLiteral("/not there"));
        QCOMPARE(RecentFiles::load(), (QStringList{"/a", "/c"}));
        RecentFiles::clear();
        QCOMPARE(RecentFiles::load(), QStringList{});
    }

    // A settings file edited by hand: repeats, empty names and too many are not shown.
    void editedSettingsAreCleanedOnReading()
    {
        QFile file(RecentFiles::settingsFile());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Twelve entries: without the second "/a" and the empty one, ten are left, and the first
        // eight end at "/h". The limit has to come after the cleaning; cutting to eight entries
        // first would leave only six names, up to "/f".
        file.write("[RecentFiles]\nfiles=/a, /b, /a, , /c, /d, /e, /f, /g, /h, /i, /j\n");
        // Closing writes out what is buffered, so load() finds the full text.
        file.close();
        QCOMPARE(RecentFiles::load(), (QStringList{"/a", "/b", "/c", "/d", "/e", "/f", "/g", "/h"}));
    }
};

QTEST_GUILESS_MAIN(TestRecentFiles)
#include "tst_recentfiles.moc"
