// The replays of one played run (headless or in a window; a scenario run keeps a recorder of its own): every level
// attempt is recorded, a completed one is offered to the best runs, and with --record FILE the
// latest attempt is written to FILE as it is played (so a crash leaves it, as far as it came).
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "session/game_session.h"
#include "session/replay/best_runs.h"
#include "session/replay/ghost_track.h"
#include "session/replay/replay_recorder.h"

namespace br::replay {

struct RecordingOptions {
    std::string gameVersion;
    std::optional<std::filesystem::path> recordFile;
    bool keepBestRuns = true;
    // Raced as the ghost in place of the best run, when it is of the level and bus being played
    // (`--ghost FILE`: race a friend's run, or show the ghost in a counted run).
    std::optional<Replay> ghost;
};

class RunRecording {
public:
    RunRecording(app::GameSession& session, RecordingOptions options);
    ~RunRecording();  // ends the attempt in progress in the record file, waits for the best runs
    RunRecording(const RunRecording&) = delete;
    RunRecording& operator=(const RunRecording&) = delete;

    // Takes the measured frame time, gives back the one to step the world by.
    [[nodiscard]] engine::Flicks beforeFrame(engine::Flicks measured) { return recorder_.beforeFrame(measured); }
    void afterFrame();
    BestRuns* bestRuns() { return best_.get(); }

    // The ghost: the best run of the level and bus being played, loaded as the level starts while
    // it is on (a window's setting; off, nothing is read).
    void showGhost(bool on);
    bool ghostShown() const { return ghostOn_; }
    bool ghostChosen() const { return options_.ghost.has_value(); }
    // Where the ghost's bus is now, and the player's bus it races; unset without a ghost.
    struct GhostView {
        GhostPose pose;
        GameObject* racing = nullptr;
    };
    std::optional<GhostView> ghost() const;
    // The time against the ghost at the checkpoint last passed ("-2.4 s"), for a few seconds after.
    const std::optional<std::string>& checkpointDifference() const { return difference_; }

private:
    void followGhost(const Replay& attempt);

    app::GameSession& session_;
    RecordingOptions options_;
    ReplayRecorder recorder_;
    std::unique_ptr<BestRuns> best_;
    bool ghostOn_ = false;
    std::optional<GhostTrack> ghostTrack_;
    std::uint64_t ghostAttempt_ = 0;  // the attempt the ghost was looked up for
    std::size_t splitsSeen_ = 0;
    std::optional<std::string> difference_;
    int differenceFrames_ = 0;  // left to show it
};

}  // namespace br::replay
