#include "platform/InputHold.h"

#include "platform/EventPump.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

#include <deque>
#include <memory>
#include <utility>

namespace platform {
namespace {

// How often the held keys look whether the long work has ended: rarely enough that the
// work's own event loop is not kept busy, soon enough that no one notices the wait.
constexpr int kLookEveryMs = 20;

class KeyHold final : public QObject {
public:
    explicit KeyHold(QObject* parent) : QObject(parent)
    {
        timer_.setInterval(kLookEveryMs);
        connect(&timer_, &QTimer::timeout, this, &KeyHold::release);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
            return false;
        if (!LongWork::active() || QApplication::activeModalWidget() || QApplication::activePopupWidget())
            return false;
        if (type == QEvent::ShortcutOverride) {
            // Accepted here, the key triggers no shortcut now: its press comes next and is
            // held, and triggers the shortcut when it is posted again.
            event->accept();
            return true;
        }
        const auto* key = static_cast<const QKeyEvent*>(event);
        held_.emplace_back(QPointer<QObject>(watched),
                           std::make_unique<QKeyEvent>(key->type(), key->key(), key->modifiers(),
                                                       key->nativeScanCode(), key->nativeVirtualKey(),
                                                       key->nativeModifiers(), key->text(),
                                                       key->isAutoRepeat(), key->count()));
        if (!timer_.isActive())
            timer_.start();
        return true;
    }

private:
    void release()
    {
        // Work that ends with a message waits for it: the keys meant for the window would
        // otherwise reach it behind the message (posted events pass a modal dialog by).
        if (LongWork::active() || QApplication::activeModalWidget() || QApplication::activePopupWidget())
            return;
        timer_.stop();
        // Posted again as they came: a key that starts new long work holds the ones after
        // it once more, still in order.
        for (auto& [target, key] : std::exchange(held_, {}))
            if (target)
                QCoreApplication::postEvent(target.data(), key.release());
    }

    std::deque<std::pair<QPointer<QObject>, std::unique_ptr<QKeyEvent>>> held_;
    QTimer timer_;
};

} // namespace

void holdKeysDuringLongWork()
{
    static QPointer<KeyHold> hold;
    auto* app = QCoreApplication::instance();
    if (!app || hold)
        return;
    hold = new KeyHold(app);
    app->installEventFilter(hold);
}

} // namespace platform
