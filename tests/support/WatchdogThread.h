#pragma once
// Stands by while a test does something the program must never wait on for good (take a
// lock another holds, open a named pipe: Watchdog.h). Should the program block, the watchdog
// steps in after a few seconds (it takes the lock away), so that the test goes on and fails
// instead of hanging. Header only.

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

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
