#include "app/CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

const QString kProgram = QStringLiteral("shopping-list");

// The options Qt's application object takes out of the command line itself. They are
// known here so that they are not taken for unknown options, and so that their values
// are not taken for a file to open.
const char* const kQtOptionsWithValue[] = {
    "platform", "platformpluginpath", "platformtheme", "plugin",   "qwindowgeometry", "qwindowicon",
    "qwindowtitle", "session", "display", "geometry", "style", "stylesheet", "qmljsdebugger",
};
const char* const kQtSwitches[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

CommandLine failure(const QString& reason)
{
    CommandLine result;
    result.action = CommandLine::Action::Fail;
    result.exitCode = kUsageExitCode;
    result.output = kProgram + QStringLiteral(": ") + reason + QStringLiteral("\nTry '") + kProgram +
                    QStringLiteral(" --help' for more information.\n");
    return result;
}

} // namespace

CommandLine parseCommandLine(const QStringList& arguments, const QString& startDirectory, const QString& version)
{
    QCommandLineParser parser;
    // Qt's own options are words after a single dash (-platform xcb).
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("Keeps the household shopping list and prints it by store and aisle.\n"
                       "Without FILE, opens the default list ./Pantrio.xml when it exists."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption versionOption({QStringLiteral("v"), QStringLiteral("version")},
                                           QStringLiteral("Show the program's version and exit."));
    parser.addOption(help);
    parser.addOption(versionOption);
    for (const char* name : kQtOptionsWithValue) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : kQtSwitches) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("The list to open: a file name or a file:// address."),
                                 QStringLiteral("[FILE]"));

    if (!parser.parse(arguments))
        return failure(parser.errorText());

    CommandLine result;
    if (parser.isSet(help)) {
        result.action = CommandLine::Action::ShowHelp;
        // The usage line names the program as it is installed, however it was started
        // (the parser would take argv[0], or a placeholder before the application exists).
        const QString text = parser.helpText();
        result.output = QStringLiteral("Usage: ") + kProgram + QStringLiteral(" [options] [FILE]") +
                        text.mid(text.indexOf(QLatin1Char('\n')));
        return result;
    }
    if (parser.isSet(versionOption)) {
        result.action = CommandLine::Action::ShowVersion;
        result.output = kProgram + QLatin1Char(' ') + version + QLatin1Char('\n');
        return result;
    }

    const QStringList files = parser.positionalArguments();
    if (files.size() > 1)
        return failure(QStringLiteral("Only one list can be opened at a time."));
    if (files.isEmpty())
        return result;
    QString name = files.constFirst();
    if (name.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        QUrl url(name);
        // file:///path and file://localhost/path name a file here; another host does not.
        if (url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
            url.setHost(QString());
        if (!url.isValid() || !url.isLocalFile() || !url.host().isEmpty())
            return failure(QStringLiteral("'") + name + QStringLiteral("' does not name a file on this computer."));
        name = url.toLocalFile();
    }
    if (name.isEmpty())
        return failure(QStringLiteral("The name of the list is empty."));
    result.file = QFileInfo(QDir(startDirectory), name).absoluteFilePath();
    return result;
}
