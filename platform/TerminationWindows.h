#pragma once
// The end of a Windows session and a console's Ctrl+C, Ctrl+Break and close, the Windows
// form of Termination.h. The program calls only closeOnTerminationSignals; the parts are
// declared here for the tests, which hand them constructed messages and console events.

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace platform {

class EventFilter;

// Windows asks each top-level window of every program whether the session may end
// (WM_QUERYENDSESSION), then tells them whether it does (WM_ENDSESSION). The window is asked
// as its close box asks it (save the changes?), once for all the program's top-level
// windows; refused, the session waits. When the session then ends, the window closes without
// asking again; when it was cancelled, the program goes on. Both messages are kept from Qt's
// own handling, whose end of session quits the application, closing the window with its
// question once more.
class SessionEndFilter final : public QObject, public QAbstractNativeEventFilter {
public:
    explicit SessionEndFilter(QWidget* window, QObject* parent = nullptr);
    ~SessionEndFilter() override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    // What the shutdown screen is told while the question is open; empty when none is.
    const QString& blockReason() const { return blockReason_; }
    static QString blockReasonText();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class State {
        Running, // no session is ending
        Allowed, // the window said yes: the session may end, and WM_ENDSESSION follows
        Ended,   // the session ends: the window closes without a question
    };
    bool mayEnd(void* queriedWindow);
    void sessionEnds(bool ending);
    void closeWithoutAsking();

    QPointer<QWidget> window_;
    QPointer<EventFilter> closeFilter_;
    State state_ = State::Running;
    bool asking_ = false;    // the question is open
    bool cancelled_ = false; // and the session was cancelled meanwhile
    QString blockReason_;
};

// The console control handler's work, on the thread Windows starts for it: Ctrl+C and
// Ctrl+Break ask the window of closeOnConsoleControl to close as its close box does, as
// SIGINT does on Linux, and the program goes on when it stays open; the console's own close
// waits until the window has been asked, since Windows ends the program once the handler
// returns. False for events it leaves to the next handler.
bool handleConsoleControl(unsigned long event);

// Makes `window` the one the console's events close (the last window named wins), and
// installs the console control handler once.
void closeOnConsoleControl(QWidget* window);

} // namespace platform
