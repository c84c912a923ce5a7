/*
 * Drives coroutines from their first step to their destruction. A record is resumed by start and
 * then by runDue until it is done or stopped; finish then destroys the frame and lowers its host's
 * count, and runDue later sweeps out the empty record.
 */
#include "engine/sequence_scheduler.h"

#include <algorithm>

namespace br::engine {

SequenceScheduler::~SequenceScheduler() {
    for (auto& record : records_)
        if (record->handle) record->handle.destroy();
}

void SequenceScheduler::start(SlotId host, Sequence::Handle handle, Flicks now, long long frame) {
    auto record = std::make_unique<Record>();
    record->host = host;
    record->handle = handle;
    Record& rec = *record;
    // Stored and counted before the first resume, so that a stop of the host from inside the
    // sequence finds it.
    records_.push_back(std::move(record));
    ++runningPerHost_[host];
    resume(rec, now, frame);
}

void SequenceScheduler::resume(Record& rec, Flicks now, long long frame) {
    rec.running = true;
    rec.handle.resume();
    rec.running = false;
    if (rec.stopped || rec.handle.done()) {
        finish(rec);
        return;
    }
    const float wait = rec.handle.promise().requestedWait;
    // A negative wait counts as zero, and minFrame still holds the sequence back until the next
    // frame.
    rec.resumeAt = now + delayToFlicks(std::max(0.0f, wait));
    rec.minFrame = frame + 1;
}

void SequenceScheduler::finish(Record& rec) {
    rec.stopped = true;
    if (!rec.handle) return;
    rec.handle.destroy();
    rec.handle = {};
    if (auto it = runningPerHost_.find(rec.host); it != runningPerHost_.end() && --it->second == 0)
        runningPerHost_.erase(it);
}

void SequenceScheduler::stop(SlotId host) {
    if (runningPerHost_.empty() || !runningPerHost_.contains(host)) return;
    for (auto& rec : records_) {
        if (!rec->handle || rec->stopped || rec->host != host) continue;
        rec->stopped = true;
        if (!rec->running) finish(*rec);  // a running one is freed when it suspends
    }
}

void SequenceScheduler::runDue(Flicks now, long long frame) {
    // Sequences started during the pass are appended past n and left for a later one. Erasing
    // waits until after the loop, so the indices stay valid.
    const size_t n = records_.size();
    for (size_t i = 0; i < n; ++i) {
        Record& rec = *records_[i];
        if (!rec.handle || rec.stopped || rec.running) continue;
        if (frame >= rec.minFrame && now >= rec.resumeAt) resume(rec, now, frame);
    }
    std::erase_if(records_, [](const auto& r) { return !r->handle && !r->running; });
}

}  // namespace br::engine
