// One process plays a thousand levels headless with the autopilot, as a long run does: resident
// memory after level 100 and level 1,000, and the growth between them. Target: at most 2 MB of
// growth. The same run is a slow test (tests/tools/drive/level_soak_test.cpp); here the figures are
// reported for the record. Peak resident memory of a whole 600 s headless run is measured from
// outside (bench/README.md). SOAK_LEVELS=N plays N levels instead, for a quicker look.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <cstdlib>

#include "support/temp_dir.h"
#include "tools/drive/level_soak.h"

namespace {

void BM_ThousandLevels(benchmark::State& state) {
    for (auto _ : state) {
        br::test::TempDir data;
        br::app::SoakOptions options;
        options.start.contentDir = std::filesystem::path(BR_SOURCE_DIR) / "content";
        options.start.dataDir = data.path();
        options.start.echoLog = nullptr;
        options.levels = std::getenv("SOAK_LEVELS") ? std::atoi(std::getenv("SOAK_LEVELS")) : 1000;
        options.readAt = {10, 100, 1000};
        const auto readings = br::app::playLevels(options);
        if (readings.size() != 3) {
            state.SkipWithError("the game stopped before a thousand levels were played");
            return;
        }
        state.counters["rss_level10_kB"] = static_cast<double>(readings[0].residentKb);
        state.counters["rss_level100_kB"] = static_cast<double>(readings[1].residentKb);
        state.counters["rss_level1000_kB"] = static_cast<double>(readings[2].residentKb);
        state.counters["growth_100_to_1000_kB"] = static_cast<double>(readings[2].residentKb - readings[1].residentKb);
        state.counters["frames"] = static_cast<double>(readings[2].frames);
    }
}

}  // namespace

BENCHMARK(BM_ThousandLevels)->Unit(benchmark::kSecond)->Iterations(1);
