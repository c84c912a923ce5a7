// The replays of one played run (headless or in a window; never a scenario run): every level
// attempt is recorded, a completed one is offered to the best runs, and with --record FILE the
// latest attempt is written to FILE (the one in progress when the run ends included).
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "session/game_session.h"
#include "session/replay/best_runs.h"
#include "session/replay/replay_recorder.h"

namespace br::replay {

struct RecordingOptions {
    std::string gameVersion;
    std::optional<std::filesystem::path> recordFile;
    bool keepBestRuns = true;
};

class RunRecording {
public:
    RunRecording(app::GameSession& session, RecordingOptions options);
    ~RunRecording();  // writes the attempt in progress to the record file, waits for the best runs
    RunRecording(const RunRecording&) = delete;
    RunRecording& operator=(const RunRecording&) = delete;

    void beforeFrame(engine::Flicks frameTime) { recorder_.beforeFrame(frameTime); }
    void afterFrame();
    BestRuns* bestRuns() { return best_.get(); }

private:
    void writeRecordFile(const Replay& replay);

    app::GameSession& session_;
    RecordingOptions options_;
    ReplayRecorder recorder_;
    std::unique_ptr<BestRuns> best_;
};

}  // namespace br::replay
