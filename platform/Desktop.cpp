#include "platform/Desktop.h"

#include <QDesktopServices>

namespace platform {

namespace {
std::function<void(const QUrl&)>& opener()
{
    static std::function<void(const QUrl&)> fn;
    return fn;
}
} // namespace

void openUrl(const QUrl& url)
{
    if (opener()) {
        opener()(url);
        return;
    }
    // Whether the desktop could open it is not reported: there is nothing to do about it.
    QDesktopServices::openUrl(url);
}

void setUrlOpener(std::function<void(const QUrl&)> fn) { opener() = std::move(fn); }

} // namespace platform
