// Program entry: the application and its three windows, created in order.

#include "about/pt_AboutBox.h"
#include "app/pt_main.h"
#include "items/pt_ItemForm.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/Locale.h"
#include "platform/Termination.h"

#include <QIcon>

int main(int argc, char** argv)
{
    try {
        platform::Application app(argc, argv);
        QApplication::setApplicationName(QStringLiteral("shopping-list"));
        platform::setApplicationTitle(QString::fromUtf8(kApplicationTitle));
        initAboutResources();
        QApplication::setWindowIcon(QIcon(QStringLiteral(":/about/shopping-list.png")));
        platform::Locale::set(QLocale::system());

        platform::QtDialogs dialogs;
        platform::Application::setExceptionDisplay(
            [&dialogs](const QString& message) { dialogs.messageBox(nullptr, message, platform::applicationTitle(),
                                                                    platform::MsgButtons::Ok,
                                                                    platform::MsgIcon::Error); });

        TMainForm mainForm(dialogs);
        TItemForm itemForm(&mainForm);
        mainForm.ItemForm = &itemForm;
        TAboutForm aboutForm(&mainForm);
        mainForm.AboutForm = &aboutForm;
        platform::closeOnTerminationSignals(&mainForm);

        mainForm.show();
        QApplication::exec();
    } catch (...) {
        platform::showCurrentException();
    }
    return 0;
}
