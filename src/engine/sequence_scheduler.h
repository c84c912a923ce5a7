// Timed sequences: the coroutine frames hosted by components, when each is due to resume, and
// stopping them with their host.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/flicks.h"
#include "engine/slot_hash.h"
#include "platform/handle.h"
#include "platform/sequence.h"

namespace br::engine {

class SequenceScheduler {
public:
    SequenceScheduler() = default;
    SequenceScheduler(const SequenceScheduler&) = delete;
    SequenceScheduler& operator=(const SequenceScheduler&) = delete;
    // Frees the frames of sequences still waiting.
    ~SequenceScheduler();

    // Runs the sequence at once up to its first wait; the host must be active.
    void start(SlotId host, Sequence::Handle handle, Flicks now, long long frame);
    // Resumes every sequence whose wait has expired by `now`; a sequence started during this
    // waits at least for the next frame.
    void runDue(Flicks now, long long frame);
    // Stops every sequence the host runs: none is resumed again. A sequence that is running (it
    // stopped its own host) is freed once it suspends.
    void stop(SlotId host);

private:
    struct Record {
        SlotId host;
        Sequence::Handle handle;
        Flicks resumeAt = 0;
        long long minFrame = 0;
        bool running = false;
        bool stopped = false;
    };

    void resume(Record& record, Flicks now, long long frame);
    void finish(Record& record);

    // Records live behind pointers: a sequence may start another while it runs.
    std::vector<std::unique_ptr<Record>> records_;
    std::unordered_map<SlotId, int, SlotHash> runningPerHost_;  // hosts with a sequence not yet finished
};

}  // namespace br::engine
