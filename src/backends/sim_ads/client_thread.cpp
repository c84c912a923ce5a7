/*
 * Runs posted tasks one at a time on a dedicated thread, earliest due first. Posting pushes onto a
 * heap under the mutex and wakes loop, which runs each task with the mutex released. With a clock,
 * deliverDue sets a time limit and blocks until loop reports that delivery done; without one, loop
 * sleeps until the earliest task is due. stop ends either mode and discards what is left.
 */
#include "backends/sim_ads/client_thread.h"

#include <algorithm>

namespace br::sim_ads {

namespace {
// Heap order: the earliest due first, then the order of posting.
bool later(const auto& a, const auto& b) { return a.due != b.due ? a.due > b.due : a.order > b.order; }
}  // namespace

ClientThread::ClientThread(Clock steppedClock) : clock_(std::move(steppedClock)) {
    thread_ = std::thread([this] { loop(); });
}

ClientThread::~ClientThread() { stop(); }

Ticks ClientThread::now() const {
    if (clock_) return clock_();
    return std::chrono::duration_cast<Ticks>(std::chrono::steady_clock::now().time_since_epoch());
}

void ClientThread::at(Ticks due, std::function<void()> task) {
    {
        std::lock_guard lock(lock_);
        if (stopping_) return;
        tasks_.push_back({due, nextOrder_++, std::move(task)});
        // Standard heaps keep the greatest element in front, so comparing by "later" puts the
        // earliest there.
        std::push_heap(tasks_.begin(), tasks_.end(), [](const Task& a, const Task& b) { return later(a, b); });
    }
    wake_.notify_all();
}

std::size_t ClientThread::pending() const {
    std::lock_guard lock(lock_);
    return tasks_.size();
}

// The caller must hold lock_.
std::optional<ClientThread::Task> ClientThread::takeDue(Ticks until) {
    if (tasks_.empty() || tasks_.front().due > until) return std::nullopt;
    std::pop_heap(tasks_.begin(), tasks_.end(), [](const Task& a, const Task& b) { return later(a, b); });
    Task t = std::move(tasks_.back());
    tasks_.pop_back();
    return t;
}

void ClientThread::deliverDue() {
    // A task that asked for a delivery would block the very thread that has to carry it out.
    if (!clock_ || onClientThread()) return;
    const auto until = clock_();
    std::unique_lock lock(lock_);
    if (stopping_) return;
    // Most frames nothing is due: no hand-over to the thread then.
    if (tasks_.empty() || tasks_.front().due > until) return;
    // The wait ends when the done count reaches this ticket: the first delivery takes 1 and waits
    // for the count to leave 0.
    const std::uint64_t ticket = ++deliveriesAsked_;
    deliverUntil_ = until;
    wake_.notify_all();
    delivered_.wait(lock, [&] { return deliveriesDone_ >= ticket || stopping_; });
}

void ClientThread::loop() {
    std::unique_lock lock(lock_);
    while (!stopping_) {
        if (clock_) {
            wake_.wait(lock, [&] { return stopping_ || deliverUntil_.has_value(); });
            if (stopping_) break;
            const auto until = *deliverUntil_;
            // The heap is checked afresh each time: with a limit of 100, a task due at 40 that
            // posts others for 90 and 120 gets the first run now, and the second stays.
            while (auto task = takeDue(until)) {
                // The mutex is not recursive, so a task calling at() or pending() would deadlock
                // if it were still held.
                lock.unlock();
                task->run();
                task.reset();  // what the task held goes on this thread, before the main thread resumes
                lock.lock();
                if (stopping_) break;
            }
            deliverUntil_.reset();
            deliveriesDone_ = deliveriesAsked_;
            delivered_.notify_all();
            continue;
        }
        if (tasks_.empty()) {
            // Needs no predicate: any wake, even a spurious one, goes back to check stopping_ and
            // the heap.
            wake_.wait(lock);
            continue;
        }
        const auto due = tasks_.front().due;
        const auto current = now();
        if (due > current) {
            // A tick is about 1.4 ns and the cast truncates, so the extra nanosecond keeps the
            // wait from ending just short of the due time.
            wake_.wait_for(lock, std::chrono::duration_cast<std::chrono::nanoseconds>(due - current) +
                                     std::chrono::nanoseconds(1));
            continue;
        }
        auto task = takeDue(current);
        lock.unlock();
        task->run();
        task.reset();
        lock.lock();
    }
}

void ClientThread::stop() {
    {
        std::lock_guard lock(lock_);
        if (stopping_ && !thread_.joinable()) return;
        stopping_ = true;
    }
    wake_.notify_all();
    delivered_.notify_all();
    // A thread cannot join itself; when a task calls stop, the join is left to a later call from
    // another thread.
    if (thread_.joinable() && !onClientThread()) thread_.join();
    // Declared outside the locked block, so the tasks and what they captured are destroyed after
    // the mutex is released.
    std::vector<Task> dropped;
    {
        std::lock_guard lock(lock_);
        dropped.swap(tasks_);
    }
}

}  // namespace br::sim_ads
