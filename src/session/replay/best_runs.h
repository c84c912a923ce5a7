// The best completed run of each level with each bus, kept as replay files in a folder of their own
// in the data directory ("best-runs/Level3--Bus2.replay"), apart from the preferences database.
//
// Offers are taken on the main thread and written by a thread of the store's own, through a
// temporary file and a rename: a frame never waits on the disk, and a kill mid-write leaves the old
// best run whole. A file that cannot be read is moved aside ("<file>.damaged-<UTC time>") and
// reported in the log, as the saved progress is, and the run being offered takes its place.
#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/device_log.h"
#include "session/replay/replay_format.h"

namespace br::replay {

inline constexpr std::string_view kBestRunsFolder = "best-runs";

class BestRuns {
public:
    BestRuns(std::filesystem::path dataDir, IDeviceLog& log);
    ~BestRuns();  // writes what was offered before it returns
    BestRuns(const BestRuns&) = delete;
    BestRuns& operator=(const BestRuns&) = delete;

    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path fileFor(std::string_view level, std::string_view bus) const;

    // Keeps `run` if it is completed and faster than the best run kept for its level and bus.
    // Returns at once.
    void offer(Replay run);
    // Waits until every offer so far is decided and written (tests, the end of a run).
    void flush();
    // The best run kept for a level and bus, read now (a damaged one is moved aside): for the ghost.
    std::optional<Replay> best(std::string_view level, std::string_view bus);
    // The same without waiting for the writing thread and without moving anything: a read at the
    // start of a level, which must not hold up the frame. A file being replaced is read whole, old
    // or new (it is renamed into place).
    std::optional<Replay> bestNow(std::string_view level, std::string_view bus) const;
    // Removes every best run (the game's full reset): a fresh install has none. Queued behind the
    // offers before it.
    void clear();
    // Writes to the log what the writing thread had to say (a damaged file moved aside, a disk that
    // would not take the file). Call on the main thread, e.g. after each frame; flush() does too.
    void reportLines();

private:
    void work();
    void decide(Replay run);
    std::optional<Replay> readKept(const std::filesystem::path& file);

    std::filesystem::path folder_;
    IDeviceLog& log_;
    std::mutex lock_;
    std::condition_variable wake_, idle_;
    std::deque<std::optional<Replay>> queue_;  // nullopt: clear the folder
    std::vector<std::string> lines_;
    bool busy_ = false, stopping_ = false;
    std::thread worker_;
};

// A file name part of a level's or bus's name: letters, digits, '-' and '_' kept, the rest '_'.
std::string fileSafe(std::string_view name);

}  // namespace br::replay
