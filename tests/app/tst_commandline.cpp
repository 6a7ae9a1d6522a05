// The command line: what the parser makes of each kind of argument, and the real program
// answering --help, --version and unknown options with no display to talk to.

#include "app/CommandLine.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

using Action = CommandLine::Action;
// Lets the enum be a column type of the test table: addColumn<Action>() stores the values through
// Qt's meta-type system, and QFETCH reads them back by the same type.
Q_DECLARE_METATYPE(CommandLine::Action)

namespace {
const QString kStart = QStringLiteral("/home/user/start");

// A name from the root as this system completes it: as it is, or on Windows on the current
// drive ("Z:/tmp/week.xml").
QString rooted(const QString& path) { return QDir::cleanPath(QDir::current().absoluteFilePath(path)); }
} // namespace

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void parse_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<Action>("action");
        QTest::addColumn<QString>("file");   // for Run
        QTest::addColumn<QString>("output"); // for Fail: the first line; else the whole text
        QTest::addColumn<int>("exitCode");

        QTest::newRow("nothing: the default list") << QStringList{} << Action::Run << QString() << QString() << 0;
        QTest::newRow("relative name: from the start folder")
            << QStringList{"week.xml"} << Action::Run << rooted(kStart + "/week.xml") << QString() << 0;
        QTest::newRow("relative name with dots")
            << QStringList{"./lists/../week.xml"} << Action::Run << rooted(kStart + "/week.xml") << QString() << 0;
        QTest::newRow("absolute name") << QStringList{"/tmp/a b.xml"} << Action::Run << rooted("/tmp/a b.xml")
                                       << QString() << 0;
        QTest::newRow("file address, escaped blank")
            << QStringList{"file:///tmp/my%20list.xml"} << Action::Run << rooted("/tmp/my list.xml") << QString() << 0;
        QTest::newRow("file address naming localhost")
            << QStringList{"file://localhost/tmp/week.xml"} << Action::Run << rooted("/tmp/week.xml") << QString() << 0;
        QTest::newRow("a name after -- may start with a dash")
            << QStringList{"--", "-week.xml"} << Action::Run << rooted(kStart + "/-week.xml") << QString() << 0;
        QTest::newRow("a name that starts with a dash, written ./-week.xml")
            << QStringList{"./-week.xml"} << Action::Run << rooted(kStart + "/-week.xml") << QString() << 0;
        QTest::newRow("Qt's options and their values are left to Qt")
            << QStringList{"-platform", "offscreen", "-reverse", "-style=Fusion", "week.xml"} << Action::Run
            << rooted(kStart + "/week.xml") << QString() << 0;

        QTest::newRow("--help") << QStringList{"--help"} << Action::ShowHelp << QString() << "help" << 0;
        QTest::newRow("-h, with a file too") << QStringList{"week.xml", "-h"} << Action::ShowHelp << QString()
                                             << "help" << 0;
        QTest::newRow("--version") << QStringList{"--version"} << Action::ShowVersion << QString()
                                   << "shopping-list 1.2.3\n" << 0;
        QTest::newRow("-v") << QStringList{"-v"} << Action::ShowVersion << QString() << "shopping-list 1.2.3\n" << 0;

        QTest::newRow("unknown long option")
            << QStringList{"--colour"} << Action::Fail << QString() << "shopping-list: Unknown option 'colour'." << 2;
        QTest::newRow("unknown short option")
            << QStringList{"-x", "week.xml"} << Action::Fail << QString() << "shopping-list: Unknown option 'x'." << 2;
        QTest::newRow("Qt option without its value")
            << QStringList{"-platform"} << Action::Fail << QString() << "shopping-list: Missing value after '-platform'."
            << 2;
        QTest::newRow("two files") << QStringList{"a.xml", "b.xml"} << Action::Fail << QString()
                                   << "shopping-list: Only one list can be opened at a time." << 2;
        QTest::newRow("another computer's file")
            << QStringList{"file://server/share/week.xml"} << Action::Fail << QString()
            << "shopping-list: 'file://server/share/week.xml' does not name a file on this computer." << 2;
        QTest::newRow("empty name") << QStringList{""} << Action::Fail << QString()
                                    << "shopping-list: The name of the list is empty." << 2;
    }

    void parse()
    {
        QFETCH(QStringList, args);
        QFETCH(Action, action);
        QFETCH(QString, file);
        QFETCH(QString, output);
        QFETCH(int, exitCode);
        const CommandLine got =
            parseCommandLine(QStringList{"/usr/bin/shopping-list"} + args, kStart, QStringLiteral("1.2.3"));
        QCOMPARE(got.action, action);
        QCOMPARE(got.file, file);
        QCOMPARE(got.exitCode, exitCode);
        switch (action) {
        case Action::Run:
            QCOMPARE(got.output, QString());
            break;
        case Action::ShowHelp:
            QVERIFY2(got.output.startsWith(QLatin1String("Usage: shopping-list [options] [FILE]\n")),
                     qPrintable(got.output));
            // Qt's own options work but are not this program's to explain.
            QVERIFY(got.output.contains(QLatin1String("--version")));
            QVERIFY(!got.output.contains(QLatin1String("platform")));
            // How to name a file that would read as an option.
            QVERIFY2(got.output.contains(QLatin1String("\n  shopping-list -- -week.xml\n")), qPrintable(got.output));
            QVERIFY2(got.output.contains(QLatin1String("\n  shopping-list ./-week.xml\n")), qPrintable(got.output));
            break;
        case Action::ShowVersion:
            QCOMPARE(got.output, output);
            break;
        case Action::Fail:
            QCOMPARE(got.output.section(QLatin1Char('\n'), 0, 0), output);
            QVERIFY(got.output.endsWith(QLatin1String("Try 'shopping-list --help' for more information.\n")));
            break;
        }
    }

    // Qt reads its own options again when the window's application is made; it is handed
    // only the arguments before the `--` that ends the options, so that a file named after
    // it is never also taken for an option of Qt's.
    void qtSeesOnlyTheArgumentsBeforeTheEnd_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("qtArguments"); // the program's name included
        QTest::newRow("nothing") << QStringList{} << 1;
        QTest::newRow("a file") << QStringList{"week.xml"} << 2;
        QTest::newRow("Qt's options") << QStringList{"-platform", "offscreen", "week.xml"} << 4;
        QTest::newRow("a file called -reverse after --") << QStringList{"-reverse", "--", "-reverse"} << 2;
        QTest::newRow("-- as the value of an option, then the end")
            << QStringList{"-style", "--", "--", "-reverse"} << 3;
        QTest::newRow("-- as the value of --platform=")
            << QStringList{"--platform=offscreen", "--", "--x.xml"} << 2;
    }
    void qtSeesOnlyTheArgumentsBeforeTheEnd()
    {
        QFETCH(QStringList, args);
        QFETCH(int, qtArguments);
        const CommandLine got =
            parseCommandLine(QStringList{"/usr/bin/shopping-list"} + args, kStart, QStringLiteral("1.2.3"));
        QCOMPARE(got.action, Action::Run);
        QCOMPARE(got.qtArguments, qtArguments);
    }

    // A name taken for an unknown option, when it names a file in the start folder, is
    // answered with how to open that file.
    void dashedNameOfAFileSaysHowToOpenIt_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("second"); // the second line; empty: the help hint follows at once
        QTest::newRow("the file is there") << QStringList{"-week.xml"}
                                           << "To open the file -week.xml, write shopping-list -- -week.xml or "
                                              "shopping-list ./-week.xml";
        QTest::newRow("after another option") << QStringList{"-v", "--week.xml"}
                                              << "To open the file --week.xml, write shopping-list -- --week.xml or "
                                                 "shopping-list ./--week.xml";
        QTest::newRow("no such file") << QStringList{"-month.xml"} << QString();
    }
    void dashedNameOfAFileSaysHowToOpenIt()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, second);
        QTemporaryDir start;
        QVERIFY(start.isValid());
        for (const char* name : {"-week.xml", "--week.xml"}) {
            QFile file(start.filePath(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        const CommandLine got =
            parseCommandLine(QStringList{"/usr/bin/shopping-list"} + args, start.path(), QStringLiteral("1.2.3"));
        QCOMPARE(got.action, Action::Fail);
        QCOMPARE(got.exitCode, 2);
        const QStringList lines = got.output.split(QLatin1Char('\n'));
        QVERIFY2(lines.value(0).startsWith(QLatin1String("shopping-list: Unknown option")), qPrintable(got.output));
        QCOMPARE(lines.value(1), second.isEmpty() ? QStringLiteral("Try 'shopping-list --help' for more information.")
                                                  : second);
    }

    // The real program, as a terminal without a display runs it: no DISPLAY, no Wayland,
    // no platform chosen. It must answer and end without trying to open a window.
    void programAnswersWithoutADisplay_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out"); // the start of standard output
        QTest::addColumn<QString>("err"); // the start of standard error

        QTest::newRow("--help") << QStringList{"--help"} << 0 << "Usage: shopping-list [options] [FILE]\n"
                                << QString();
        // SLM_VERSION is a string literal from the build, joined to its neighbours at compile
        // time, so this row follows the version without an edit.
        QTest::newRow("--version") << QStringList{"--version"} << 0
                                   << QStringLiteral("shopping-list " SLM_VERSION "\n") << QString();
        QTest::newRow("unknown option") << QStringList{"--bogus", "week.xml"} << 2 << QString()
                                        << "shopping-list: Unknown option 'bogus'.\n";
    }

    void programAnswersWithoutADisplay()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(SLM_PROGRAM), args);
        QVERIFY(program.waitForFinished(30000));
        // Written as text: on Windows each line ends in CR LF.
        const auto text = [](const QByteArray& bytes) {
            return QString::fromUtf8(bytes).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        };
        const QString stdOut = text(program.readAllStandardOutput());
        const QString stdErr = text(program.readAllStandardError());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), exitCode);
        QVERIFY2(stdOut.startsWith(out) && (!out.isEmpty() || stdOut.isEmpty()), qPrintable(stdOut));
        QVERIFY2(stdErr.startsWith(err) && (!err.isEmpty() || stdErr.isEmpty()), qPrintable(stdErr));
    }
};

// Creates a QCoreApplication, so this test itself runs without a display as well.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
