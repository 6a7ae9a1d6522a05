#pragma once
// The application object: the program's title and the standard exception display.

#include <QApplication>
#include <QString>

#include <functional>

namespace platform {

// The application title, the caption of plain message dialogs. (Not Qt's display name,
// which some window systems append to every window caption.)
QString applicationTitle();
void setApplicationTitle(const QString& title);

class Application final : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);

    // An exception escaping an event handler is shown with its message and the event
    // loop goes on. The display can be replaced (the program routes it to its dialogs).
    bool notify(QObject* receiver, QEvent* event) override;

    using ExceptionDisplay = std::function<void(const QString& message)>;
    static void setExceptionDisplay(ExceptionDisplay display);
    static void showException(const QString& message);
};

// Shows the message of the exception being handled: std::exception's what(), or an
// empty message for anything else.
void showCurrentException();

} // namespace platform
