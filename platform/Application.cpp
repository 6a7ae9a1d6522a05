#include "platform/Application.h"

#include <QMessageBox>

#include <exception>

namespace platform {

namespace {
QString& titleStore()
{
    static QString title;
    return title;
}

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
        return false;
    }
}

void Application::setExceptionDisplay(ExceptionDisplay display) { displayStore() = std::move(display); }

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
    } catch (const std::exception& e) {
        message = QString::fromUtf8(e.what());
    } catch (...) {
        // Not one of ours: shown as an error with an empty message.
    }
    Application::showException(message);
}

} // namespace platform
