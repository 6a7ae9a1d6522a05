#pragma once
// Answering the real dialogs through their own windows.

#include <QApplication>
#include <QTimer>

#include <functional>

// Runs `act` on the first modal window of type T shown from now on, from the event loop
// that shows it.
template <typename T> void whenModal(std::function<void(T*)> act)
{
    QTimer::singleShot(0, qApp, [act] {
        if (auto* w = qobject_cast<T*>(QApplication::activeModalWidget()))
            act(w);
        else
            whenModal<T>(act);
    });
}
