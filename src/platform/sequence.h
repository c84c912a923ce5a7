// Timed sequences: C++20 coroutines hosted by a component.
//
//   Sequence FailCor() {
//       co_await Wait{3.0f};
//       ...
//   }
//   StartSequence(FailCor());
//
// A sequence runs at once up to its first wait, then the runtime resumes it on the first frame at
// which that many seconds of scaled game time have passed. Deactivating or destroying the host
// stops it: it is never resumed again and its frame is freed by the runtime.
#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace br {

struct Wait {
    float seconds = 0;  // 0 resumes on the next frame
};

class Sequence {
public:
    struct promise_type {
        float requestedWait = 0;

        Sequence get_return_object() { return Sequence{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }

        auto await_transform(Wait w) noexcept {
            requestedWait = w.seconds;
            return std::suspend_always{};
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : h_(h) {}
    Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() {
        if (h_) h_.destroy();
    }

    // Hands the coroutine frame over to whoever runs it (the runtime).
    Handle release() { return std::exchange(h_, {}); }

private:
    Handle h_;
};

}  // namespace br
