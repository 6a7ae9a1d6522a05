// Program entry: the application and its three windows, created in order.

#include "about/pt_AboutBox.h"
#include "app/pt_main.h"
#include "items/pt_ItemForm.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/Locale.h"
#include "platform/Memory.h"
#include "platform/Termination.h"

int main(int argc, char** argv)
{
    platform::keepLargeBlocksApart();
    // The application object and the dialogs outlive everything that can throw, so that
    // an error at start-up is shown in a message box before the program ends.
    platform::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("shopping-list"));
    QGuiApplication::setDesktopFileName(QStringLiteral("shopping-list"));
    platform::setApplicationTitle(QString::fromUtf8(kApplicationTitle));
    platform::QtDialogs dialogs;
    platform::Application::setExceptionDisplay(dialogs);
    const int exitCode = app.run([&dialogs] {
        initAboutResources();
        QApplication::setWindowIcon(platform::Application::themeIcon(QStringLiteral("shopping-list")));
        platform::Locale::set(QLocale::system());

        TMainForm mainForm(dialogs);
        TItemForm itemForm(&mainForm);
        mainForm.ItemForm = &itemForm;
        TAboutForm aboutForm(&mainForm);
        mainForm.AboutForm = &aboutForm;
        platform::closeOnTerminationSignals(&mainForm);

        mainForm.show();
        QApplication::exec();
    });
    platform::Application::setExceptionDisplay(nullptr);
    return exitCode;
}
