/*
 * Keeps one replay file per level and bus, with a worker thread that compares and writes so that
 * offer and clear only add to a queue. The queue, the pending log lines and the two flags are
 * shared under lock_, which is not held during file work. The worker never touches the log: it
 * leaves lines that reportLines hands over on the caller's thread. Waiting for the worker means
 * waiting until the queue is empty and busy_ is false.
 */
#include "session/replay/best_runs.h"

#include <system_error>

#include "backends/damaged_files/damaged_file.h"

namespace br::replay {

// Works byte by byte, so "Level 3" gives "Level_3" and a letter of two UTF-8 bytes gives two
// underscores. Slashes and dots go too, so a name cannot lead to another folder. An empty name
// becomes "_".
std::string fileSafe(std::string_view name) {
    std::string out;
    for (char c : name) {
        const bool keep =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        out.push_back(keep ? c : '_');
    }
    return out.empty() ? std::string("_") : out;
}

BestRuns::BestRuns(std::filesystem::path dataDir, IDeviceLog& log)
    : folder_(std::move(dataDir) / kBestRunsFolder), log_(log), worker_([this] { work(); }) {}

// The worker leaves only once the queue is empty, so join waits for the offers still in it. The
// last lines are reported after the join, when no more can come.
BestRuns::~BestRuns() {
    {
        std::lock_guard<std::mutex> hold(lock_);
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
    reportLines();
}

std::filesystem::path BestRuns::fileFor(std::string_view level, std::string_view bus) const {
    return folder_ / (fileSafe(level) + "--" + fileSafe(bus) + ".replay");
}

void BestRuns::offer(Replay run) {
    if (run.outcome.kind != OutcomeKind::Completed) return;
    {
        std::lock_guard<std::mutex> hold(lock_);
        queue_.emplace_back(std::move(run));
    }
    wake_.notify_all();
}

// Shares the queue with the offers to keep their order: a run offered before is removed, one
// offered after it survives.
void BestRuns::clear() {
    {
        std::lock_guard<std::mutex> hold(lock_);
        queue_.emplace_back(std::nullopt);
    }
    wake_.notify_all();
}

void BestRuns::flush() {
    {
        std::unique_lock<std::mutex> hold(lock_);
        idle_.wait(hold, [this] { return queue_.empty() && !busy_; });
    }
    reportLines();
}

// The lines are swapped out under the lock and logged after it, so a slow log does not hold up the
// worker.
void BestRuns::reportLines() {
    std::vector<std::string> lines;
    {
        std::lock_guard<std::mutex> hold(lock_);
        lines.swap(lines_);
    }
    for (const auto& line : lines) log_.diagnostic(line);
}

void BestRuns::work() {
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
        wake_.wait(hold, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) {
            if (stopping_) return;
            continue;
        }
        std::optional<Replay> next = std::move(queue_.front());
        queue_.pop_front();
        // Set under the same lock as the pop; otherwise flush could see an empty queue while this
        // run is still unwritten.
        busy_ = true;
        hold.unlock();
        if (next) {
            decide(std::move(*next));
        } else {
            std::error_code ec;
            std::filesystem::remove_all(folder_, ec);
            if (ec) {
                std::lock_guard<std::mutex> note(lock_);
                lines_.push_back("best runs: cannot remove " + folder_.string() + " (" + ec.message() + ")");
            }
        }
        hold.lock();
        busy_ = false;
        if (queue_.empty()) idle_.notify_all();
    }
}

// Runs on the worker from decide and on the caller's thread from best. It takes lock_ itself to
// add a line, so it must be called without it.
std::optional<Replay> BestRuns::readKept(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return std::nullopt;
    ReadResult read = readReplayFile(file);
    // A best run is written whole: one that ends before its outcome was cut by damage, not by a crash.
    if (read.replay && read.replay->cutOff) {
        read.replay.reset();
        read.problem = file.string() + ": damaged replay: the file ends before its outcome";
    }
    if (read.replay) return read.replay;
    // A file of another version is not damage, but it cannot be raced against either; it is set
    // aside like damage so nothing is lost and the folder holds only what this game reads.
    // A second damaged file within the same second must not replace the first one set aside.
    auto aside = damagedName(file, std::chrono::system_clock::now());
    for (int n = 2; std::filesystem::exists(aside, ec); ++n) {
        // Built afresh each round, so the suffixes do not pile up: the name, then "-2", then "-3".
        aside = damagedName(file, std::chrono::system_clock::now());
        std::string suffix = std::to_string(n);
        suffix.insert(suffix.begin(), '-');
        aside += suffix;
    }
    std::filesystem::rename(file, aside, ec);
    std::lock_guard<std::mutex> note(lock_);
    if (ec)
        lines_.push_back("best runs: " + read.problem + "; it could not be moved aside (" + ec.message() + ")");
    else
        lines_.push_back("best runs: " + read.problem + "; moved it to " + aside.string());
    return std::nullopt;
}

// A tie keeps the older run: 61.5 s does not replace 61.5 s, 61.4 s does.
void BestRuns::decide(Replay run) {
    const auto file = fileFor(run.level, run.bus);
    if (const auto kept = readKept(file);
        kept && kept->outcome.kind == OutcomeKind::Completed && kept->outcome.seconds <= run.outcome.seconds)
        return;
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    std::string problem =
        ec ? "cannot make " + folder_.string() + " (" + ec.message() + ")" : writeReplayFile(file, run);
    if (!problem.empty()) {
        std::lock_guard<std::mutex> note(lock_);
        lines_.push_back("best runs: " + problem + "; the best run of " + run.level + " with " + run.bus +
                         " is not kept this time");
    }
}

std::optional<Replay> BestRuns::bestNow(std::string_view level, std::string_view bus) const {
    const auto file = fileFor(level, bus);
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return std::nullopt;
    return readReplayFile(file).replay;
}

std::optional<Replay> BestRuns::best(std::string_view level, std::string_view bus) {
    // With the queue worked off first, the worker is not replacing the file while it is read or
    // moved aside here.
    flush();
    auto kept = readKept(fileFor(level, bus));
    reportLines();
    return kept;
}

}  // namespace br::replay
