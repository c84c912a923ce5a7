#include "session/replay/run_recording.h"

namespace br::replay {

RunRecording::RunRecording(app::GameSession& session, RecordingOptions options)
    : session_(session), options_(std::move(options)), recorder_(session, options_.gameVersion) {
    if (options_.keepBestRuns) {
        best_ = std::make_unique<BestRuns>(session.config().dataDir, session.log());
        session.onFullReset([best = best_.get()] { best->clear(); });
    }
}

RunRecording::~RunRecording() {
    if (auto last = recorder_.finishNow()) writeRecordFile(*last);
    if (best_) best_->flush();
}

void RunRecording::afterFrame() {
    recorder_.afterFrame();
    for (Replay& run : recorder_.takeFinished()) {
        writeRecordFile(run);
        if (best_) best_->offer(std::move(run));
    }
    if (best_) best_->reportLines();
}

void RunRecording::writeRecordFile(const Replay& replay) {
    if (!options_.recordFile) return;
    const std::string problem = writeReplayFile(*options_.recordFile, replay);
    if (!problem.empty()) session_.log().diagnostic("replay: " + problem);
}

}  // namespace br::replay
