// Program entry: the command line, then the application and its three windows, created
// in order.

#include "gui/pt_AboutBox.h"
#include "app/CommandLine.h"
#include "gui/pt_main.h"
#include "gui/pt_ItemForm.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/Locale.h"
#include "platform/PaintThreads.h"
#include "platform/Termination.h"
#include "platform/Translations.h"
#include "platform/VersionInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    // Read before the window system is reached: --help and --version need no display. A
    // plain application object for the time being carries the translations of the texts.
    CommandLine command;
    {
        int coreArgc = 1;
        QCoreApplication core(coreArgc, argv);
        const platform::Translations translations(QLocale().uiLanguages());
        QStringList arguments;
        for (int i = 0; i < argc; ++i)
            arguments << QFile::decodeName(argv[i]);
        command = parseCommandLine(arguments, QDir::currentPath(), platform::programVersion());
    }
    switch (command.action) {
    case CommandLine::Action::ShowHelp:
    case CommandLine::Action::ShowVersion:
        std::fprintf(stdout, "%s", command.output.toLocal8Bit().constData());
        return std::fflush(stdout) == 0 ? 0 : 1;
    case CommandLine::Action::Fail:
        std::fprintf(stderr, "%s", command.output.toLocal8Bit().constData());
        return command.exitCode;
    case CommandLine::Action::Run:
        break;
    }

    // The application object and the dialogs outlive everything that can throw, so that
    // an error at start-up is shown in a message box before the program ends. Qt sees
    // only the arguments before `--`: the file named after it is the program's.
    int qtArgc = std::min(argc, command.qtArguments);
    platform::Application app(qtArgc, argv);
    const platform::Translations translations(QLocale().uiLanguages());
    QApplication::setApplicationName(QStringLiteral("shopping-list"));
    QGuiApplication::setDesktopFileName(QStringLiteral("shopping-list"));
    platform::setApplicationTitle(QCoreApplication::translate("TMainForm", kApplicationTitle));
    // Before any window: a window that cannot paint would wait for ever, so the program
    // says why it cannot start instead.
    QString noThreads;
    if (!platform::startPaintingThreads(&noThreads)) {
        std::fprintf(stderr, "%s\n", noThreads.toLocal8Bit().constData());
        std::fflush(stderr);
        // Not through the application's destructor: it waits for the painting threads,
        // and one the system refused would be waited for for ever.
        std::_Exit(1);
    }
    platform::QtDialogs dialogs;
    platform::Application::setExceptionDisplay(dialogs);
    const int exitCode = app.run([&dialogs, &command] {
        initAboutResources();
        QApplication::setWindowIcon(platform::Application::themeIcon(QStringLiteral("shopping-list")));
        platform::Locale::set(QLocale::system());

        TMainForm mainForm(dialogs);
        TItemForm itemForm(&mainForm);
        mainForm.ItemForm = &itemForm;
        TAboutForm aboutForm(&mainForm);
        mainForm.AboutForm = &aboutForm;
        platform::closeOnTerminationSignals(&mainForm);

        if (!command.file.isEmpty())
            mainForm.SetStartFile(command.file);
        mainForm.show();
        QApplication::exec();
    });
    platform::Application::setExceptionDisplay(nullptr);
    return exitCode;
}
