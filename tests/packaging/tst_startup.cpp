// Program entry: an error at start-up is shown through the dialog seam while the
// application still exists, and the program then ends normally with exit code 0; the
// window icon comes from the icon theme, or from the bundled renders when uninstalled.
// Each start-up runs in a child process of this program, which plays the program's
// entry with scripted dialogs: one application object per process, and an abort must
// fail the case, not end the test.

#include "ScriptedDialogs.h"
#include "TestSystem.h"
#include "gui/pt_AboutBox.h"
#include "gui/pt_main.h"
#include "gui/pt_ItemForm.h"
#include "platform/Application.h"

#include <QDir>
#include <QIcon>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimer>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace {

const char* const kChildSwitch = "--start-up";

// The program's entry with scripted dialogs: the windows are created as main() creates
// them, then the scenario fails (or ends) start-up. Prints every message the dialog seam
// was asked for: caption, icon, text, one line each.
int runStartUp(int argc, char** argv, const QString& scenario)
{
    platform::Application app(argc, argv);
    platform::setApplicationTitle(QString::fromUtf8(kApplicationTitle));
    ScriptedDialogs dialogs;
    platform::Application::setExceptionDisplay(dialogs);
    const int exitCode = app.run([&] {
        TMainForm mainForm(dialogs);
        TItemForm itemForm(&mainForm);
        mainForm.ItemForm = &itemForm;
        TAboutForm aboutForm(&mainForm);
        mainForm.AboutForm = &aboutForm;
        mainForm.show();

        if (scenario == QLatin1String("error"))
            throw std::runtime_error("Stores.txt: the disk went away");
        if (scenario == QLatin1String("foreign"))
            throw 42;
        if (scenario == QLatin1String("memory")) {
            // The address-space limit of a small machine: the next big allocation fails.
            testsystem::limitAddressSpace(std::uint64_t{256} << 20);
            auto huge = std::make_unique<char[]>(std::size_t{1} << 30);
            huge[0] = 1;
        }
        QTimer::singleShot(0, &mainForm, &QWidget::close);
        QApplication::exec();
    });
    platform::Application::setExceptionDisplay(nullptr);

    QTextStream out(stdout);
    for (const AskedMessage& m : dialogs.asked)
        out << m.caption << " | " << (m.icon == platform::MsgIcon::Error ? "error" : "other") << " | "
            << m.text << '\n';
    return exitCode;
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void startUpErrorIsShownThenTheProgramEnds_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QStringList>("shown");
        const QString caption = QString::fromUtf8(kApplicationTitle);
        QTest::newRow("error with a message")
            << "error" << QStringList{caption + " | error | Stores.txt: the disk went away"};
        QTest::newRow("exception of another kind: empty message")
            << "foreign" << QStringList{caption + " | error | "};
        QTest::newRow("memory runs out after the windows exist")
            << "memory" << QStringList{caption + " | error | There is not enough memory to complete the operation."};
        QTest::newRow("normal end: nothing shown") << "normal" << QStringList{};
    }

    void startUpErrorIsShownThenTheProgramEnds()
    {
        QFETCH(QString, scenario);
        QFETCH(QStringList, shown);
#if defined(__SANITIZE_ADDRESS__)
        if (scenario == QLatin1String("memory"))
            QSKIP("the address sanitizer ends the program where new would throw std::bad_alloc");
#endif
        if (scenario == QLatin1String("memory"))
            SKIP_WITHOUT(ResourceLimits);
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kChildSwitch), scenario});
        QVERIFY(child.waitForFinished(60000));
        const QString errors = QString::fromUtf8(child.readAllStandardError());
        QVERIFY2(child.exitStatus() == QProcess::NormalExit,
                 qPrintable(QStringLiteral("crashed: ") + errors));
        QCOMPARE(child.exitCode(), 0);
        QVERIFY2(!errors.contains(QLatin1String("Must construct a QApplication")), qPrintable(errors));
        // Written as text: on Windows each line ends in CR LF.
        const QString out =
            QString::fromUtf8(child.readAllStandardOutput()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QCOMPARE(out.split(QLatin1Char('\n'), Qt::SkipEmptyParts), shown);
    }

    // Uninstalled, no theme has the icon: the bundled renders stand in, at every size.
    void windowIconFallsBackToTheBundledRenders()
    {
        QIcon::setThemeSearchPaths({});
        const QIcon icon = platform::Application::themeIcon(QStringLiteral("shopping-list"));
        QVERIFY(!icon.isNull());
        for (const int size : {16, 32, 48, 64, 128, 256})
            QVERIFY2(icon.availableSizes().contains(QSize(size, size)), qPrintable(QString::number(size)));
    }

    // Installed, the theme's icon of that name wins over the bundled one.
    void windowIconComesFromTheTheme()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString apps = dir.filePath(QStringLiteral("hicolor/48x48/apps"));
        QVERIFY(QDir().mkpath(apps));
        QFile index(dir.filePath(QStringLiteral("hicolor/index.theme")));
        QVERIFY(index.open(QIODevice::WriteOnly));
        index.write("[Icon Theme]\nName=Hicolor\nDirectories=48x48/apps\n\n"
                    "[48x48/apps]\nSize=48\nContext=Applications\nType=Fixed\n");
        index.close();
        QImage marker(48, 48, QImage::Format_RGB32);
        marker.fill(Qt::magenta);
        QVERIFY(marker.save(apps + QStringLiteral("/shopping-list.png")));

        QIcon::setThemeSearchPaths({dir.path()});
        QIcon::setThemeName(QStringLiteral("hicolor"));
        const QIcon icon = platform::Application::themeIcon(QStringLiteral("shopping-list"));
        QCOMPARE(icon.pixmap(48, 48).toImage().pixelColor(24, 24), QColor(Qt::magenta));
    }
};

int main(int argc, char** argv)
{
    if (argc == 3 && qstrcmp(argv[1], kChildSwitch) == 0)
        return runStartUp(argc, argv, QString::fromLatin1(argv[2]));
    QApplication app(argc, argv);
    TestStartup test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_startup.moc"
