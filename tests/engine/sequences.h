// Timed sequences for tests: they journal through their host and count how often their frame is freed.
#pragma once

#include <functional>
#include <string>

#include "platform/sequence.h"
#include "recorder.h"

namespace br::engine::test {

// A local of a sequence; its destructor runs exactly when the sequence's frame is freed.
struct DestructionCounter {
    int* count = nullptr;
    ~DestructionCounter() {
        if (count) ++*count;
    }
};

// Notes "label:begin", waits `seconds`, notes "label:resumed".
inline Sequence waitThenNote(Recorder& host, float seconds, std::string label, int* freed = nullptr) {
    DestructionCounter guard{freed};
    host.note(label + ":begin");
    co_await Wait{seconds};
    host.note(label + ":resumed");
}

// Notes "label:tick" after every wait of `seconds`, forever.
inline Sequence ticking(Recorder& host, float seconds, std::string label, int* freed = nullptr) {
    DestructionCounter guard{freed};
    for (;;) {
        co_await Wait{seconds};
        host.note(label + ":tick");
    }
}

// Waits `seconds`, runs `act` (which may deactivate or remove the host), then waits again and
// notes "label:resumed" if it is ever resumed.
inline Sequence waitActWait(Recorder& host, float seconds, std::function<void()> act, std::string label, int* freed) {
    DestructionCounter guard{freed};
    co_await Wait{seconds};
    host.note(label + ":acting");
    act();
    co_await Wait{seconds};
    host.note(label + ":resumed");
}

// Waits `seconds`, then runs `act` and ends.
inline Sequence waitThenRun(float seconds, std::function<void()> act, int* freed = nullptr) {
    DestructionCounter guard{freed};
    co_await Wait{seconds};
    act();
}

// Runs `act` before its first wait, then waits and notes "label:resumed" if it is ever resumed.
inline Sequence actThenWait(Recorder& host, std::function<void()> act, std::string label, int* freed) {
    DestructionCounter guard{freed};
    act();
    co_await Wait{0};
    host.note(label + ":resumed");
}

}  // namespace br::engine::test
