#pragma once
// Asks the desktop to open an address with the user's default handler.

#include <QUrl>

#include <functional>

namespace platform {

void openUrl(const QUrl& url);
// Replaces the opener (tests record the address instead of starting a browser).
void setUrlOpener(std::function<void(const QUrl&)> opener);

} // namespace platform
