#include "app/CommandLine.h"

#include <QCommandLineOption>
#include <QCoreApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

const QString kProgram = QStringLiteral("shopping-list");

// The texts' translation context.
class Texts {
    Q_DECLARE_TR_FUNCTIONS(CommandLine)
};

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
    result.output = Texts::tr("%1: %2\nTry '%1 --help' for more information.\n").arg(kProgram, reason);
    return result;
}

} // namespace

CommandLine parseCommandLine(const QStringList& arguments, const QString& startDirectory, const QString& version)
{
    QCommandLineParser parser;
    // Qt's own options are words after a single dash (-platform xcb).
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        Texts::tr("Keeps the household shopping list and prints it by store and aisle.\n"
           "Without FILE, opens the default list ./Pantrio.xml when it exists."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  Texts::tr("Show this help and exit."));
    const QCommandLineOption versionOption({QStringLiteral("v"), QStringLiteral("version")},
                                           Texts::tr("Show the program's version and exit."));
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
    parser.addPositionalArgument(Texts::tr("FILE"), Texts::tr("The list to open: a file name or a file:// address."),
                                 Texts::tr("[FILE]"));

    if (!parser.parse(arguments))
        return failure(parser.errorText());

    CommandLine result;
    if (parser.isSet(help)) {
        result.action = CommandLine::Action::ShowHelp;
        // The usage line names the program as it is installed, however it was started
        // (the parser would take argv[0], or a placeholder before the application exists).
        const QString text = parser.helpText();
        result.output = Texts::tr("Usage: %1 [options] [FILE]").arg(kProgram) + text.mid(text.indexOf(QLatin1Char('\n')));
        return result;
    }
    if (parser.isSet(versionOption)) {
        result.action = CommandLine::Action::ShowVersion;
        result.output = kProgram + QLatin1Char(' ') + version + QLatin1Char('\n');
        return result;
    }

    const QStringList files = parser.positionalArguments();
    if (files.size() > 1)
        return failure(Texts::tr("Only one list can be opened at a time."));
    if (files.isEmpty())
        return result;
    QString name = files.constFirst();
    if (name.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        QUrl url(name);
        // file:///path and file://localhost/path name a file here; another host does not.
        if (url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
            url.setHost(QString());
        if (!url.isValid() || !url.isLocalFile() || !url.host().isEmpty())
            return failure(Texts::tr("'%1' does not name a file on this computer.").arg(name));
        name = url.toLocalFile();
    }
    if (name.isEmpty())
        return failure(Texts::tr("The name of the list is empty."));
    result.file = QFileInfo(QDir(startDirectory), name).absoluteFilePath();
    return result;
}
