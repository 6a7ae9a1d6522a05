#include "platform/Application.h"

#include "platform/Dialogs.h"

#include <QFile>
#include <QMessageBox>

#include <exception>
#include <new>

namespace platform {

namespace {
// Created on first use, so the title can be set before the application object exists.
QString& titleStore()
{
    static QString title;
    return title;
}

// An empty function means that no display is installed.
Application::ExceptionDisplay& displayStore()
{
    static Application::ExceptionDisplay display;
    return display;
}
} // namespace

QString applicationTitle() { return titleStore(); }
void setApplicationTitle(const QString& title) { titleStore() = title; }

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        showCurrentException();
        // False tells the sender that the event was not handled.
        return false;
    }
}

void Application::setExceptionDisplay(ExceptionDisplay display) { displayStore() = std::move(display); }

void Application::setExceptionDisplay(Dialogs& dialogs)
{
    setExceptionDisplay([&dialogs](const QString& message) {
        // The title is read when the error is shown, so a later change still counts.
        dialogs.messageBox(nullptr, message, applicationTitle(), MsgButtons::Ok, MsgIcon::Error);
    });
}

int Application::run(const std::function<void()>& start)
{
    try {
        start();
    } catch (...) {
        showCurrentException();
    }
    return 0;
}

QIcon Application::themeIcon(const QString& name)
{
    // The theme's icon wins when it has one, as QIcon::fromTheme(name, fallback) decides; the
    // bundled renders are read only when it has none, since adding a file decodes it at once.
    const QIcon themed = QIcon::fromTheme(name);
    if (!themed.isNull() && !themed.availableSizes().isEmpty())
        return themed;
    QIcon bundled;
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        const QString file = QStringLiteral(":/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(name);
        if (QFile::exists(file))
            bundled.addFile(file, QSize(size, size));
    }
    return bundled;
}

void Application::showException(const QString& message)
{
    if (displayStore()) {
        displayStore()(message);
        return;
    }
    QMessageBox::critical(nullptr, applicationTitle(), message);
}

void showCurrentException()
{
    QString message;
    try {
        throw;
    } catch (const std::bad_alloc&) {
        // Its own what() ("std::bad_alloc") tells a user nothing.
        message = QCoreApplication::translate("platform::Application", "There is not enough memory to complete the operation.");
    } catch (const std::exception& e) {
        message = QString::fromUtf8(e.what());
    } catch (...) {
        // Not one of ours: shown as an error with an empty message.
    }
    Application::showException(message);
}

} // namespace platform
