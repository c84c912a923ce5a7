// Cost of one preferences write (committed before it returns) and one read, on the SQLite store in a
// temporary directory on the machine's normal disk. Target: a SetInt well under 100 microseconds.
#include <benchmark/benchmark.h>

#include <string>

#include "backends/sqlite_prefs/sqlite_preferences.h"
#include "platform/null/recording_log.h"
#include "support/temp_dir.h"

namespace {

void BM_PreferencesSetInt(benchmark::State& state) {
    br::test::TempDir dir;
    br::RecordingLog log;
    br::SqlitePreferences prefs(dir.path(), log);
    // A store of the game's usual size.
    for (int i = 0; i < 20; ++i) prefs.SetInt("Buy" + std::to_string(i), 1);
    int coins = 0;
    for (auto _ : state) prefs.SetInt("TotalCoins", coins += 2);
    if (!log.lines().empty() || !prefs.persistent()) state.SkipWithError(log.lines().front().c_str());
}
BENCHMARK(BM_PreferencesSetInt)->Repetitions(10)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

void BM_PreferencesGetInt(benchmark::State& state) {
    br::test::TempDir dir;
    br::RecordingLog log;
    br::SqlitePreferences prefs(dir.path(), log);
    for (int i = 0; i < 20; ++i) prefs.SetInt("Buy" + std::to_string(i), 1);
    prefs.SetInt("TotalCoins", 1234);
    for (auto _ : state) benchmark::DoNotOptimize(prefs.GetInt("TotalCoins"));
    if (!log.lines().empty() || !prefs.persistent()) state.SkipWithError(log.lines().front().c_str());
}
BENCHMARK(BM_PreferencesGetInt)->Repetitions(10)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

}  // namespace
