#pragma once
// The watchdog (WatchdogThread.h) and what releases a named pipe the program must never wait
// on (Linux). Header only.

#include "WatchdogThread.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <chrono>
#include <csignal>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

// Releases whatever waits on the named pipe `path`: both ends are opened at once, so that a
// blocked reader or writer goes on, and whatever is written is drained for a moment. With
// `remove`, the pipe (or whatever else is in its place) is taken away too, for a program that
// would only open it again.
inline void releasePipe(const QByteArray& path, bool remove = false)
{
    std::signal(SIGPIPE, SIG_IGN);
    const int fd = ::open(path.constData(), O_RDWR | O_NONBLOCK);
    if (remove && ::unlink(path.constData()) != 0)
        ::rmdir(path.constData());
    char buf[4096];
    const auto opened = std::chrono::steady_clock::now();
    while (fd >= 0 && std::chrono::steady_clock::now() - opened < std::chrono::seconds(2))
        if (::read(fd, buf, sizeof buf) <= 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (fd >= 0)
        ::close(fd);
}

// A watchdog for a named pipe that the program must not wait on: it is released once.
class PipeWatchdog : public Watchdog {
public:
    explicit PipeWatchdog(const QString& fifo)
        : Watchdog([path = QFile::encodeName(fifo)] { releasePipe(path); })
    {
    }
};
