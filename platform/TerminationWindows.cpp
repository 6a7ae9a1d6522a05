#include "platform/Termination.h"
#include "platform/TerminationWindows.h"

#include "platform/EventFilter.h"
#include "platform/EventPump.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>

#include <future>
#include <memory>
#include <mutex>

#include <windows.h>

namespace platform {

QString SessionEndFilter::blockReasonText()
{
    return QCoreApplication::translate("platform::Termination",
                                       "Asking whether to save the changes to the shopping list");
}

SessionEndFilter::SessionEndFilter(QWidget* window, QObject* parent) : QObject(parent), window_(window)
{
    if (!window)
        return;
    closeFilter_ = EventFilter::install(window, [this](QObject*, QEvent* event) {
        if (event->type() != QEvent::Close || state_ != State::Ended)
            return false;
        // The question was answered when Windows asked, or the session ends whatever the
        // answer was: the unsaved changes stay in the recovery file then.
        event->accept();
        return true;
    });
    QCoreApplication::instance()->installEventFilter(this);
}

SessionEndFilter::~SessionEndFilter() { delete closeFilter_.data(); }

bool SessionEndFilter::eventFilter(QObject*, QEvent* event)
{
    // A yes holds for the session end it was given to. Windows does not always say that one
    // was cancelled (not when the answer came after the user cancelled it, as the question
    // was still open): once the user works in the program again, the next end asks anew.
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
        if (state_ == State::Allowed && !asking_)
            state_ = State::Running;
        break;
    default:
        break;
    }
    return false;
}

bool SessionEndFilter::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result)
{
    if (eventType != "windows_generic_MSG" || !message)
        return false;
    const MSG* msg = static_cast<const MSG*>(message);
    switch (msg->message) {
    case WM_QUERYENDSESSION: {
        const bool may = mayEnd(msg->hwnd);
        if (result)
            *result = may ? TRUE : FALSE;
        return true;
    }
    case WM_ENDSESSION:
        sessionEnds(msg->wParam != FALSE);
        if (result)
            *result = 0;
        return true;
    default:
        return false;
    }
}

bool SessionEndFilter::mayEnd(void* queriedWindow)
{
    // Windows asks each top-level window; the program's answer was given for the first.
    if (state_ != State::Running)
        return true;
    if (asking_)
        return false; // the question is still open
    if (!window_)
        return true;
    // Long work holds every command of the window until it has ended, closing among them:
    // the session waits, and the user can ask again or end it regardless.
    if (LongWork::active())
        return false;
    asking_ = true;
    cancelled_ = false;
    // The shutdown screen lists the program by its main window.
    HWND owner = static_cast<HWND>(queriedWindow);
    if (QGuiApplication::platformName() == QLatin1String("windows") && window_->internalWinId())
        owner = reinterpret_cast<HWND>(window_->internalWinId());
    blockReason_ = blockReasonText();
    ShutdownBlockReasonCreate(owner, reinterpret_cast<LPCWSTR>(blockReason_.utf16()));
    QCloseEvent close;
    QCoreApplication::sendEvent(window_, &close);
    ShutdownBlockReasonDestroy(owner);
    blockReason_.clear();
    asking_ = false;
    if (state_ == State::Ended) {
        // The session was ended while the question was open.
        closeWithoutAsking();
        return true;
    }
    // Cancelled meanwhile: the answer is for a session end that is over.
    if (!cancelled_ && close.isAccepted())
        state_ = State::Allowed;
    return close.isAccepted();
}

void SessionEndFilter::sessionEnds(bool ending)
{
    if (!ending) {
        // Cancelled (another program refused, or the user): the program goes on.
        if (asking_)
            cancelled_ = true;
        if (state_ == State::Allowed)
            state_ = State::Running;
        return;
    }
    if (state_ == State::Ended)
        return;
    state_ = State::Ended;
    // With the question open, the window closes once its answer has come back.
    if (!asking_)
        closeWithoutAsking();
}

void SessionEndFilter::closeWithoutAsking()
{
    if (window_)
        window_->close();
}

namespace {
// The console control handler runs on a thread of its own, which Windows starts for each
// event; it reaches the window through an object of the window's thread, which outlives no
// window and is cleared under the lock before it goes.
std::mutex g_consoleLock;
class ConsoleTarget;
ConsoleTarget* g_consoleTarget = nullptr;

class ConsoleTarget final : public QObject {
public:
    explicit ConsoleTarget(QWidget* window) : QObject(window), window_(window) {}
    ~ConsoleTarget() override
    {
        const std::lock_guard<std::mutex> lock(g_consoleLock);
        if (g_consoleTarget == this)
            g_consoleTarget = nullptr;
    }
    QPointer<QWidget> window_;
};

// Tells the waiting handler that the window has been asked, once the request has run or
// has been dropped with its target.
struct Asked {
    std::promise<void> done;
    ~Asked() { done.set_value(); }
};

BOOL WINAPI onConsoleControl(DWORD event) { return handleConsoleControl(event) ? TRUE : FALSE; }
} // namespace

bool handleConsoleControl(unsigned long event)
{
    // Logging off and shutting down reach a program with windows as WM_QUERYENDSESSION.
    const bool closing = event == CTRL_CLOSE_EVENT;
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && !closing)
        return false;
    std::future<void> asked;
    {
        const std::lock_guard<std::mutex> lock(g_consoleLock);
        if (!g_consoleTarget)
            return false;
        auto request = std::make_shared<Asked>();
        asked = request->done.get_future();
        ConsoleTarget* target = g_consoleTarget;
        QMetaObject::invokeMethod(
            target,
            [target, request] {
                if (target->window_)
                    target->window_->close();
            },
            Qt::QueuedConnection);
    }
    if (closing)
        asked.wait();
    return true;
}

void closeOnConsoleControl(QWidget* window)
{
    auto* target = new ConsoleTarget(window);
    {
        const std::lock_guard<std::mutex> lock(g_consoleLock);
        g_consoleTarget = target;
    }
    static const bool installed = SetConsoleCtrlHandler(onConsoleControl, TRUE) != FALSE;
    Q_UNUSED(installed);
}

void closeOnTerminationSignals(QWidget* window)
{
    QCoreApplication::instance()->installNativeEventFilter(new SessionEndFilter(window, window));
    closeOnConsoleControl(window);
}

} // namespace platform
