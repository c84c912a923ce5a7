// Records every level attempt of a game run as a replay: the frame times, the player's bus's driver
// controls at each physics step, the presses, a pose track, and the outcome. An attempt begins with
// the frame that loads the gameplay scene (or with the run, when it starts there) and ends with the
// frame the level completes or fails in, or when the scene is left or loaded again.
//
// The runner calls beforeFrame() just before World::step and afterFrame() just after; everything
// else arrives through the physics step's tap and the world's click observer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "session/game_session.h"
#include "session/replay/replay_format.h"

namespace br::replay {

class ReplayRecorder final : public DriverControlsTap {
public:
    ReplayRecorder(app::GameSession& session, std::string gameVersion);
    ~ReplayRecorder() override;
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    void beforeFrame(engine::Flicks frameTime);
    void afterFrame();
    // Attempts that ended since the last call, oldest first.
    std::vector<Replay> takeFinished();
    // The attempt in progress, if any, ended as it stands (the run is over).
    std::optional<Replay> finishNow();
    bool recording() const { return current_.has_value(); }
    // The attempt in progress as far as it has come (its splits, its physics steps of the bus).
    const Replay* current() const { return current_ ? &*current_ : nullptr; }
    std::uint64_t busSteps() const { return busSteps_; }
    // Counts the attempts begun, so a watcher can tell a new one from the last.
    std::uint64_t attempts() const { return attempts_; }

    void atStep(BulletVehicleController& vehicle, VehicleController::DriverControls& controls) override;

private:
    void begin(bool loadedBeforeFirstFrame);
    void end();
    void pressed(Component& button);

    app::GameSession& session_;
    std::string gameVersion_;
    std::optional<Replay> current_;
    std::vector<Replay> finished_;
    std::uint64_t frame_ = 0;  // of the attempt, counted from 0
    std::uint64_t busSteps_ = 0;
    bool inFrame_ = false;
    bool hashed_ = false;
    bool sawFirstFrame_ = false;
    int coinsAtStart_ = 0;
    int checkpointsPassed_ = 0;
    std::uint64_t attempts_ = 0;
};

}  // namespace br::replay
