// The simulated ad network's own thread: tasks that fall due at a time of the network's clock run
// there, in due order. Free-running, the thread waits for the steady clock; stepped, it runs only
// when the main thread hands it a time to reach, and the main thread waits until it has.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace br::sim_ads {

// The network's time: 1/705,600,000 s, the runtime's own unit, so a stepped network driven by game
// time answers on exact frames; every delay in milliseconds is a whole number of ticks.
using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 705'600'000>>;
using Clock = std::function<Ticks()>;

class ClientThread {
public:
    // With no clock the thread runs free on the steady clock; with one it is stepped.
    explicit ClientThread(Clock steppedClock = {});
    ~ClientThread();
    ClientThread(const ClientThread&) = delete;
    ClientThread& operator=(const ClientThread&) = delete;

    Ticks now() const;
    // Thread-safe, from any thread and from tasks themselves.
    void at(Ticks due, std::function<void()> task);
    void after(Ticks delay, std::function<void()> task) { at(now() + delay, std::move(task)); }

    // Stepped only: runs on the thread every task due by now() (including those that tasks add
    // and that are due by then) and returns when it is done.
    void deliverDue();
    bool stepped() const { return static_cast<bool>(clock_); }
    // Tasks waiting, due or not.
    std::size_t pending() const;
    bool onClientThread() const { return std::this_thread::get_id() == thread_.get_id(); }

    // Drops what is waiting and joins the thread; afterwards tasks are dropped as they come.
    void stop();

private:
    struct Task {
        Ticks due;
        std::uint64_t order;
        std::function<void()> run;
    };
    void loop();
    std::optional<Task> takeDue(Ticks until);

    Clock clock_;
    mutable std::mutex lock_;
    std::condition_variable wake_;
    std::condition_variable delivered_;
    std::vector<Task> tasks_;  // a heap, earliest first
    std::uint64_t nextOrder_ = 0;
    std::optional<Ticks> deliverUntil_;  // stepped: a delivery asked for
    std::uint64_t deliveriesAsked_ = 0;
    std::uint64_t deliveriesDone_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace br::sim_ads
