// Plays a replay again: a fresh game run in a scratch data folder, started from the recorded state,
// stepped by the recorded frame times, with the recorded presses made and the recorded driver
// controls written to the bus at each physics step. What it reaches is compared with what was
// recorded.
#pragma once

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "session/game_session.h"
#include "session/replay/replay_format.h"

namespace br::replay {

struct PlayResult {
    Outcome outcome;
    std::string level, bus;
    std::uint64_t levelHash = 0, busHash = 0;
    bool reachedLevel = false;
    std::uint64_t frames = 0;  // played
    // Why the replay could not be played faithfully (another level, other content, a scene that
    // would not load); empty when it played as recorded.
    std::vector<std::string> refusals;
};

// Steps one replay frame by frame over a session the caller made (and may draw).
class ReplayPlayback final : public DriverControlsTap {
public:
    ReplayPlayback(const Replay& replay, app::GameSession& session);
    ~ReplayPlayback() override;
    ReplayPlayback(const ReplayPlayback&) = delete;
    ReplayPlayback& operator=(const ReplayPlayback&) = delete;

    // Puts the recorded state in place and loads the level's scene. False, with a refusal, if the
    // scene cannot be loaded.
    bool start();
    bool done() const;
    void stepFrame();
    const PlayResult& result() const { return result_; }

    void atStep(BulletVehicleController& vehicle, VehicleController::DriverControls& controls) override;

private:
    void press(const Press& p);
    void lookAtLevel();

    const Replay& replay_;
    app::GameSession& session_;
    PlayResult result_;
    std::size_t frameRun_ = 0, frameInRun_ = 0;
    std::size_t stepRun_ = 0, stepInRun_ = 0;
    std::size_t nextPress_ = 0;
    std::size_t nextAct_ = 0;
    std::atomic<std::size_t> nextAnswer_{0};  // read on the ad network's thread
    std::uint64_t frame_ = 0;
    bool checked_ = false, finished_ = false, stepsRanOut_ = false;
};

struct PlayOptions {
    std::filesystem::path contentDir;
    engine::SceneFileLimits sceneFiles;
    std::FILE* echoLog = nullptr;  // the game's log lines, or nowhere
};

// A replay's own game run: a scratch data folder (removed afterwards), the session over it and the
// playback, started. The caller steps it (headless, or in a window that draws it).
class ReplayRun {
public:
    ReplayRun(const Replay& replay, const PlayOptions& options);
    ~ReplayRun();
    ReplayRun(const ReplayRun&) = delete;
    ReplayRun& operator=(const ReplayRun&) = delete;

    // Null when the run could not be set up; finish() says why.
    app::GameSession* session() { return session_.get(); }
    ReplayPlayback* playback() { return playback_.get(); }
    bool done() const { return !playback_ || playback_->done(); }
    // What the run reached, its coins counted from the saved balance.
    PlayResult finish();

private:
    const Replay& replay_;
    std::filesystem::path scratch_;
    std::unique_ptr<app::GameSession> session_;
    std::unique_ptr<ReplayPlayback> playback_;
    std::vector<std::string> problems_;
};

// A headless replay from start to end.
PlayResult playHeadless(const Replay& replay, const PlayOptions& options);

// The lines that tell what differs between the recorded and the replayed run; empty when equal.
std::vector<std::string> differences(const Replay& recorded, const PlayResult& played);

// The session a replay plays in: the recorded seed, physics, recording stand-ins, a stepped ad
// network with the recorded network state and timing (its answers and the player's acts on its ads
// are the recorded ones, given by the playback).
app::SessionConfig replaySessionConfig(const Replay& replay, const PlayOptions& options,
                                       const std::filesystem::path& dataDir);

}  // namespace br::replay
