// Replays: what recording costs a headless frame, how big a run's file is, and how fast a replay
// plays against playing. Targets: recording adds at most 3 % to a headless frame; a 3-minute level's
// file stays well under 100 KB; replaying a run is no slower than playing it headless.
//
//   build/bench_replay
//
// BM_HeadlessFrames/0 and /1 play the same 6,000 frames (the autopilot from the menu through the
// first levels) without and with the recorder; compare their per-frame times. BM_ReplayPlayback
// plays the shipped Level2 replay and reports its frames; BM_PlayingTheSameFrames plays as many
// headless frames with the autopilot. BM_FileSize streams a 3-minute run whose steering changes at
// every physics step (the worst case: a stick or the autopilot, never a key) and reports its bytes,
// headless and with a window's 120 measured frame times a second; and the shipped autopilot and
// keyboard replays' bytes scaled to 3 minutes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>

#include "session/game_classes.h"
#include "session/game_session.h"
#include "session/replay/replay_player.h"
#include "session/replay/replay_recorder.h"
#include "session/replay/run_recording.h"
#include "support/temp_dir.h"
#include "tools/drive/autopilot.h"

namespace {

namespace fs = std::filesystem;
const fs::path kContent = fs::path(BR_SOURCE_DIR) / "content";
const fs::path kLevel2 = fs::path(BR_SOURCE_DIR) / "tests/replays/Level2--Bus0.replay";
constexpr long long kFrames = 6000;

void playHeadless(long long frames, bool record) {
    br::test::TempDir data;
    br::app::resetProcessState();
    br::app::registerGameClasses();
    br::app::SessionConfig config;
    config.contentDir = kContent;
    config.dataDir = data.path();
    config.ads.online = false;
    config.ads.autoClose = true;
    br::app::GameSession session(config);
    br::engine::World& world = session.world();
    world.loadSceneNow(0);
    br::app::Autopilot autopilot(world);
    std::optional<br::replay::RunRecording> recording;
    br::replay::RecordingOptions options;
    options.keepBestRuns = false;  // a frame's own cost, without the writing thread's
    if (record) recording.emplace(session, options);
    for (long long i = 0; i < frames; ++i) {
        autopilot.act();
        world.step(recording ? recording->beforeFrame(br::engine::kDefaultFrame) : br::engine::kDefaultFrame);
        session.deliverAdAnswers();
        if (recording) recording->afterFrame();
    }
}

void BM_HeadlessFrames(benchmark::State& state) {
    for (auto _ : state) playHeadless(kFrames, state.range(0) != 0);
    state.counters["frame_us"] =
        benchmark::Counter(static_cast<double>(kFrames) * 1e-6,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HeadlessFrames)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ReplayPlayback(benchmark::State& state) {
    const auto read = br::replay::readReplayFile(kLevel2);
    if (!read.replay) {
        state.SkipWithError(read.problem.c_str());
        return;
    }
    br::replay::PlayOptions options;
    options.contentDir = kContent;
    std::uint64_t frames = 0;
    for (auto _ : state) frames = br::replay::playHeadless(*read.replay, options).frames;
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["frame_us"] =
        benchmark::Counter(static_cast<double>(frames) * 1e-6,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ReplayPlayback)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PlayingTheSameFrames(benchmark::State& state) {
    const auto read = br::replay::readReplayFile(kLevel2);
    const long long frames = read.replay ? static_cast<long long>(read.replay->frameCount()) : 4689;
    for (auto _ : state) playHeadless(frames, false);
    state.counters["frame_us"] =
        benchmark::Counter(static_cast<double>(frames) * 1e-6,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlayingTheSameFrames)->Unit(benchmark::kMillisecond)->Iterations(5);

// A 3-minute run as the recorder streams it: a frame a call to `frame`, chunks every
// kFramesPerChunk frames, runs sealed as they are written. Steering changes at every physics step
// (a stick, never a key); the bus drives on a gentle curve.
struct StreamedRun {
    br::replay::Replay r;
    br::replay::ReplayStream stream;
    std::size_t bytes = 0;
    int steps = 0;
    br::engine::Flicks accumulated = 0;

    StreamedRun() {
        r.level = "Level1";
        r.bus = "Bus0";
        bytes += stream.opening(r).size();
    }
    void frame(br::engine::Flicks duration, int index) {
        auto& frames = r.frames;
        if (frames.size() > stream.framesWritten() && frames.back().duration == duration)
            ++frames.back().count;
        else
            frames.push_back({duration, 1, 1});
        for (accumulated += duration; accumulated >= br::engine::kFixedStep; accumulated -= br::engine::kFixedStep) {
            const float steer = std::sin(static_cast<float>(steps) * 0.01f) * 0.8f;
            r.steps.push_back({{1, 0, 0, steer}, 1});
            if (steps % br::replay::kStepsPerPoseSample == 0)
                r.poses.push_back(
                    br::replay::quantisePose({static_cast<float>(steps) * 0.2f, 0.5f, std::sin(steps * 0.002f) * 80},
                                             {0, std::sin(steps * 0.0005f), 0, std::cos(steps * 0.0005f)}));
            ++steps;
        }
        if ((index + 1) % br::replay::kFramesPerChunk == 0) bytes += stream.more(r).size();
    }
    std::size_t finish() { return bytes + stream.ending(r).size(); }
};

void BM_FileSize(benchmark::State& state) {
    std::size_t headless = 0, window = 0;
    for (auto _ : state) {
        StreamedRun h;
        for (int i = 0; i < 180 * 60; ++i) h.frame(br::engine::kDefaultFrame, i);
        headless = h.finish();
        // In a window every frame is measured, each a little off the last (up to 0.14 ms), and put
        // on the recorder's grid before the world steps by it.
        StreamedRun w;
        br::replay::FrameQuantiser quantise;
        for (int i = 0; i < 180 * 120; ++i)
            w.frame(quantise(br::engine::kFlicksPerSecond / 120 + (i * 7919 % 200001) - 100000), i);
        window = w.finish();
    }
    state.counters["bytes_3_minutes"] = static_cast<double>(headless);
    state.counters["bytes_3_minutes_window"] = static_cast<double>(window);
    // The shipped replays, as 3 minutes of the same driving.
    const struct {
        const char* counter;
        const char* file;
    } shipped[] = {{"autopilot_bytes_3_minutes", "Level2--Bus0.replay"},
                   {"keys_bytes_3_minutes", "Level1--Bus0--keys-seed1.replay"}};
    for (const auto& s : shipped) {
        const auto read = br::replay::readReplayFile(fs::path(BR_SOURCE_DIR) / "tests/replays" / s.file);
        if (!read.replay) continue;
        const double seconds = static_cast<double>(read.replay->frameCount()) / 60.0;
        state.counters[s.counter] =
            static_cast<double>(fs::file_size(fs::path(BR_SOURCE_DIR) / "tests/replays" / s.file)) / seconds * 180.0;
    }
}
BENCHMARK(BM_FileSize);

}  // namespace
