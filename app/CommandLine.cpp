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

bool takesValue(const QString& argument)
{
    if (!argument.startsWith(QLatin1Char('-')) || argument.contains(QLatin1Char('=')))
        return false;
    const QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
    for (const char* option : kQtOptionsWithValue)
        if (name == QLatin1String(option))
            return true;
    return false;
}

// How many arguments come before the `--` that ends the options, as the parser reads them:
// an option's value is never that end, even when it is `--`.
int argumentsBeforeEnd(const QStringList& arguments)
{
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments.at(i) == QLatin1String("--"))
            return i;
        if (takesValue(arguments.at(i)))
            ++i;
    }
    return static_cast<int>(arguments.size());
}

// An option that is not one but names a file in `startDirectory`: the user meant the file.
QString dashedFileIn(const QStringList& arguments, const QString& startDirectory)
{
    const int end = argumentsBeforeEnd(arguments);
    for (int i = 1; i < end; ++i) {
        const QString& a = arguments.at(i);
        if (a.size() > 1 && a.startsWith(QLatin1Char('-')) && a != QLatin1String("--") &&
            QFileInfo::exists(QDir(startDirectory).filePath(a)))
            return a;
    }
    return {};
}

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
                  "Without FILE, opens the default list ./Pantrio.xml when it exists.") +
        QLatin1Char('\n') +
        Texts::tr("A FILE whose name begins with a dash goes after --, or is written with ./ before it:\n"
                  "  %1 -- -week.xml\n"
                  "  %1 ./-week.xml")
            .arg(kProgram));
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

    if (!parser.parse(arguments)) {
        const QString file = dashedFileIn(arguments, startDirectory);
        if (file.isEmpty())
            return failure(parser.errorText());
        return failure(parser.errorText() + QLatin1Char('\n') +
                       Texts::tr("To open the file %1, write %2 -- %1 or %2 ./%1").arg(file, kProgram));
    }

    CommandLine result;
    // Qt reads its own options out of the arguments again when its application object is
    // made: the names after `--` are kept from it, so that a file called -reverse is opened
    // and does not also turn the window round.
    result.qtArguments = argumentsBeforeEnd(arguments);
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
