#pragma once
// Stands by while a test does something the program must never wait on for good (open a
// named pipe, take a lock another holds). Should the program block, the watchdog steps in
// after a few seconds (it opens the pipe's other end, takes the lock away), so that the test
// goes on and fails instead of hanging. Header only.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <csignal>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

class Watchdog {
public:
    // `rescue` runs on the watchdog's own thread once `after` has passed, unless the
    // watchdog is gone by then.
    explicit Watchdog(std::function<void()> rescue, std::chrono::seconds after = std::chrono::seconds(5))
        : rescue_(std::move(rescue)), after_(after)
    {
        thread_ = std::thread([this] { run(); });
    }
    ~Watchdog()
    {
        done_ = true;
        thread_.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;
    // Whether the program had to be rescued.
    bool rescued() const { return rescued_; }

private:
    void run()
    {
        const auto start = std::chrono::steady_clock::now();
        while (!done_) {
            if (std::chrono::steady_clock::now() - start > after_) {
                rescued_ = true;
                rescue_();
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    std::function<void()> rescue_;
    std::chrono::seconds after_;
    std::thread thread_;
    std::atomic<bool> done_{false};
    std::atomic<bool> rescued_{false};
};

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
