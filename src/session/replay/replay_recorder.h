// Records every level attempt of a game run as a replay: the frame times, the player's bus's driver
// controls at each physics step, the presses, a pose track, and the outcome. An attempt begins with
// the frame that loads the gameplay scene (or with the run, when it starts there) and ends with the
// frame the level completes or fails in, or when the scene is left or loaded again.
//
// The runner calls beforeFrame() just before World::step (and steps by the frame time it gives
// back) and afterFrame() just after; everything else arrives through the physics step's tap, the
// world's click observer and the ad network's observers. With a stream file, each attempt is
// written to it as it goes, a chunk about every second.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "session/game_session.h"
#include "session/replay/attempt_file.h"
#include "session/replay/replay_format.h"

namespace br::replay {

class ReplayRecorder final : public DriverControlsTap {
public:
    ReplayRecorder(app::GameSession& session, std::string gameVersion);
    ~ReplayRecorder() override;
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // Each attempt goes to `file` as it is recorded (the latest attempt stays there).
    void streamTo(std::filesystem::path file) { streamFile_ = std::move(file); }
    // Takes the measured frame time and gives back the one to step the world by.
    [[nodiscard]] engine::Flicks beforeFrame(engine::Flicks measured);
    void afterFrame();
    // A scene loaded at once, between frames (a scenario's `scene` step): the attempt in progress
    // ends, and loading the gameplay scene begins one, as a run started in it does.
    void sceneLoadedNow(int buildIndex);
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
    void pressed(Component& button, PressKind kind);
    void noteLifts(bool duringStep);
    void takeAdEvents();
    void writeChunk(bool last);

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
    std::uint64_t liftsSeen_ = 0;
    bool afterClick_ = false;  // lifts asked for since a click are its bindings' (the HUD's Lift)
    std::uint64_t attempts_ = 0;
    FrameQuantiser quantise_;
    // The ad network answers on its own thread: its events wait here for the frame's end. Shared
    // with the observers, so an answer given as the recorder goes finds it still there.
    struct AdEvents {
        std::mutex lock;
        std::vector<AdAnswer> events;
        std::atomic<std::uint64_t> frame{0};
        std::atomic<bool> on{false};
        void add(std::string what);
    };
    std::shared_ptr<AdEvents> ads_ = std::make_shared<AdEvents>();
    std::optional<std::filesystem::path> streamFile_;
    std::unique_ptr<AttemptFile> file_;
    ReplayStream stream_;
    std::string pendingOpening_;  // the file's opening, written with the first chunk
    std::uint64_t framesSinceChunk_ = 0;
};

// Frames between the chunks of a streamed attempt: what a killed game can lose at most, about a
// second at 60 frames a second, at a cost of one write a second.
inline constexpr std::uint64_t kFramesPerChunk = 60;

}  // namespace br::replay
