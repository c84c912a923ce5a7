/*
 * Ties the recorder of a played run to the best runs and to the ghost. After each frame the
 * attempts that ended are taken from the recorder, shown to the ghost while it is on, and only
 * then moved into the best runs, which leaves them empty for later readers. The ghost's track is
 * picked once per attempt and read at the recorder's step count, so both buses are compared at the
 * same step.
 */
#include "session/replay/run_recording.h"

#include "route/p_bus_properties.h"
#include "session/replay/attempt_probe.h"

namespace br::replay {

RunRecording::RunRecording(app::GameSession& session, RecordingOptions options)
    : session_(session), options_(std::move(options)), recorder_(session, options_.gameVersion) {
    if (options_.recordFile) recorder_.streamTo(*options_.recordFile);
    if (options_.keepBestRuns) {
        best_ = std::make_unique<BestRuns>(session.config().dataDir, session.log());
        session.onFullReset([best = best_.get()] { best->clear(); });
    }
}

RunRecording::~RunRecording() {
    // The attempt ended here is not taken and offered; the flush concerns only runs offered by
    // earlier frames.
    recorder_.finishNow();
    if (best_) best_->flush();
}

namespace {
constexpr int kDifferenceFrames = 180;  // three seconds at 60 frames a second
}

void RunRecording::showGhost(bool on) {
    ghostOn_ = on;
    if (!on) {
        ghostTrack_.reset();
        difference_.reset();
    }
    ghostAttempt_ = 0;  // looked up afresh when switched on mid-level
}

std::optional<RunRecording::GhostView> RunRecording::ghost() const {
    if (!ghostTrack_ || !recorder_.current()) return std::nullopt;
    const auto play = levelInPlay();
    if (!play) return std::nullopt;
    const auto pose = ghostTrack_->poseAtStep(recorder_.busSteps());
    if (!pose) return std::nullopt;
    return GhostView{*pose, &play->bus->gameObject()};
}

void RunRecording::afterFrame() {
    recorder_.afterFrame();
    std::vector<Replay> finished = recorder_.takeFinished();
    if (ghostOn_) {
        // Counted down before the splits are read, so a difference set in this frame keeps its
        // full 180 frames.
        if (differenceFrames_ > 0 && --differenceFrames_ == 0) difference_.reset();
        // An attempt that ended this frame passed its last checkpoint in it.
        for (const Replay& run : finished) followGhost(run);
        if (const Replay* current = recorder_.current()) followGhost(*current);
    }
    if (best_)
        for (Replay& run : finished) best_->offer(std::move(run));
    if (best_) best_->reportLines();
}

void RunRecording::followGhost(const Replay& attempt) {
    if (attempt.level.empty()) return;  // the level has not begun yet
    // Attempts begin only before a frame, so the one seen after it is always the latest.
    if (ghostAttempt_ != recorder_.attempts()) {
        // Noted before the lookup, so an attempt without a ghost is not looked up again each
        // frame.
        ghostAttempt_ = recorder_.attempts();
        splitsSeen_ = 0;
        ghostTrack_.reset();
        if (const auto& chosen = options_.ghost; chosen && chosen->level == attempt.level && chosen->bus == attempt.bus)
            ghostTrack_.emplace(*chosen);
        else if (best_)
            if (auto run = best_->bestNow(attempt.level, attempt.bus)) ghostTrack_.emplace(std::move(*run));
    }
    if (!ghostTrack_) return;
    // A split the ghost has no time for is still passed over; of several in one frame, the last is
    // shown.
    for (; splitsSeen_ < attempt.splits.size(); ++splitsSeen_)
        if (const auto d = ghostTrack_->differenceAt(splitsSeen_, attempt.splits[splitsSeen_])) {
            difference_ = differenceText(*d);
            differenceFrames_ = kDifferenceFrames;
        }
}

}  // namespace br::replay
