#pragma once
// The application object: the program's title and the standard exception display.

#include <QApplication>
#include <QIcon>
#include <QString>

#include <functional>

namespace platform {

class Dialogs;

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
    // Routes the display to `dialogs`: an error box captioned with the application title.
    // The dialogs must outlive every later exception, so the display is reset with
    // setExceptionDisplay(nullptr) before they go.
    static void setExceptionDisplay(Dialogs& dialogs);
    static void showException(const QString& message);

    // Runs the program on this application object: `start` creates the windows and runs
    // the event loop. An exception escaping it is shown while the application and the
    // dialogs of the display still exist (a message box needs both). Returns the exit
    // code: 0, also after an exception.
    int run(const std::function<void()>& start);

    // The program's window icon: `name` from the desktop's icon theme when it is installed
    // there, else the PNGs bundled under :/icons/hicolor/<size>x<size>/apps/, so that an
    // uninstalled build shows the same picture.
    static QIcon themeIcon(const QString& name);
};

// Shows the message of the exception being handled: std::exception's what() (running out
// of memory in words), or an empty message for anything else.
void showCurrentException();

} // namespace platform
