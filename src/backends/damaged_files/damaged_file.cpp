/*
 * Sets a database and its companions aside in one folder named by time, in steps that can be
 * resumed after a kill. A move picks a free name, creates the folder under that name plus a
 * temporary suffix, renames the files into it one by one, then renames the folder to drop the
 * suffix. That suffix on disk is the only record of an unfinished move; finishInterruptedMoves
 * searches for it and runs the same gathering and naming again. It must run before a fresh
 * database is created, or the fresh one would be gathered with the old files.
 */
#include "backends/damaged_files/damaged_file.h"

#include <fcntl.h>
#include <stdio.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <system_error>

namespace br {
namespace {

namespace fs = std::filesystem;

// Changing this would leave folders from earlier interrupted moves unrecognised.
constexpr std::string_view kGathering = ".moving";

// Appends to the whole name and keeps the extension: prefs.sqlite3 with "-wal" becomes
// prefs.sqlite3-wal.
fs::path withSuffix(const fs::path& path, std::string_view suffix) {
    std::string name = path.string();
    name += suffix;
    return name;
}

fs::path numbered(const fs::path& base, int n) {
    std::string suffix = "-";
    suffix += std::to_string(n);
    return withSuffix(base, suffix);
}

// Built by appending: GCC 12 warns falsely about a chain of + here.
std::string quoted(const fs::path& path) {
    std::string out = "\"";
    out += path.string();
    out += '"';
    return out;
}

// A rename that never replaces what is already at `to` (a plain rename silently replaces a file or an
// empty folder).
std::error_code renameNoReplace(const fs::path& from, const fs::path& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
    // EINVAL means the filesystem does not take the flag, ENOSYS that the kernel lacks the call;
    // only then do the check and plain rename below stand in. Other errors go to the caller, such
    // as EEXIST, on which name moves to the next number.
    if (errno != EINVAL && errno != ENOSYS) return {errno, std::generic_category()};
    std::error_code ec;
    if (fs::exists(fs::symlink_status(to, ec))) return std::make_error_code(std::errc::file_exists);
    fs::rename(from, to, ec);
    return ec;
}

// Looks at the link itself rather than its target, so a dangling symbolic link counts as present.
bool present(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// Moves what is left of the set under the database's names into `folder`: the companions first, the
// database last, since while it still sits under its own name its set is not yet complete elsewhere.
std::string gatherInto(const fs::path& database, std::span<const char* const> companions, const fs::path& folder,
                       const MoveAsideStep& afterStep) {
    std::vector<const char*> members(companions.begin(), companions.end());
    members.push_back("");
    for (const char* member : members) {
        const fs::path from = withSuffix(database, member);
        // Passing over an absent file lets a second run carry on from the first: with the log
        // already gathered, it moves just the index and the database. The step is reported for
        // absent files too.
        if (present(from)) {
            if (const std::error_code ec = renameNoReplace(from, folder / from.filename())) {
                return "cannot move " + quoted(from) + " into " + quoted(folder) + ": " + ec.message();
            }
        }
        if (afterStep) afterStep(*member ? member : "database");
    }
    return {};
}

// Gives a gathering folder its final name, the first of `base`, base-2, base-3, ... that is free.
MoveAsideResult name(const fs::path& gathering, const fs::path& base) {
    MoveAsideResult result;
    fs::path target = base;
    // The plain base is tried first, so numbering starts at 2. With base and base-2 taken, the
    // third try lands on base-3.
    for (int n = 2;; ++n) {
        const std::error_code ec = renameNoReplace(gathering, target);
        if (!ec) break;
        // Both codes mean the name is taken. Anything else would fail for the next number too, so
        // it ends the loop.
        if (ec != std::errc::file_exists && ec != std::errc::directory_not_empty) {
            result.error = "cannot rename " + quoted(gathering) + " to " + quoted(target) + ": " + ec.message();
            return result;
        }
        target = numbered(base, n);
    }
    result.moved = true;
    result.movedTo = target;
    return result;
}

}  // namespace

fs::path damagedName(const fs::path& database, std::chrono::system_clock::time_point when) {
    // Whole seconds only, so two moves within one second get the same name and rely on the
    // numbering.
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    return withSuffix(database, std::string(".damaged-") + stamp);
}

MoveAsideResult moveAside(const fs::path& database, std::chrono::system_clock::time_point now,
                          const MoveAsideStep& afterStep) {
    return moveAside(database, kWriteAheadCompanions, now, afterStep);
}

MoveAsideResult moveAside(const fs::path& database, std::span<const char* const> companions,
                          std::chrono::system_clock::time_point now, const MoveAsideStep& afterStep) {
    MoveAsideResult result;
    // A missing database is an error even if companions exist; they stay where they are.
    if (!present(database)) {
        result.error = "cannot move " + quoted(database) + ": it does not exist";
        return result;
    }
    const fs::path base = damagedName(database, now);
    fs::path gathering;
    for (int n = 1;; ++n) {
        const fs::path candidate = n == 1 ? base : numbered(base, n);
        if (present(candidate)) continue;
        gathering = withSuffix(candidate, kGathering);
        std::error_code ec;
        // False without an error means the folder already exists, perhaps from an interrupted
        // move, so the next number is tried. With base taken and base-2.moving present, the files
        // gather in base-3.moving.
        if (fs::create_directory(gathering, ec)) break;
        if (ec) {
            result.error = "cannot create " + quoted(gathering) + ": " + ec.message();
            return result;
        }
    }
    if (afterStep) afterStep("gathering");
    // On failure the folder keeps its suffix and whatever it has received, so
    // finishInterruptedMoves can still complete it.
    if (std::string error = gatherInto(database, companions, gathering, afterStep); !error.empty()) {
        result.error = error;
        return result;
    }
    const std::string gatheringName = gathering.string();
    // Cutting off the suffix gives back the candidate chosen above. If that has been taken since,
    // name numbers onward from it.
    result = name(gathering, fs::path(gatheringName.substr(0, gatheringName.size() - kGathering.size())));
    if (result.moved && afterStep) afterStep("named");
    return result;
}

std::vector<MoveAsideResult> finishInterruptedMoves(const fs::path& database, std::span<const char* const> companions) {
    const std::string prefix = database.filename().string() + ".damaged-";
    std::vector<fs::path> found;
    std::error_code ec;
    for (fs::directory_iterator it(database.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        std::error_code typeEc;
        if (entry.starts_with(prefix) && entry.ends_with(kGathering) && it->is_directory(typeEc)) {
            found.push_back(it->path());
        }
    }
    // Directory order is unspecified. The stamp has a fixed width and runs from year down to
    // second, so for moves in different seconds name order is time order.
    std::sort(found.begin(), found.end());

    std::vector<MoveAsideResult> results;
    for (std::size_t i = 0; i < found.size(); ++i) {
        // Only one move can have been under way: the files left behind belong to the earliest.
        if (i == 0) {
            if (std::string error = gatherInto(database, companions, found[i], {}); !error.empty()) {
                // The folder keeps its suffix and is found again on the next call; the later
                // folders are still named.
                results.push_back({false, {}, error});
                continue;
            }
        }
        const std::string gathering = found[i].string();
        results.push_back(name(found[i], fs::path(gathering.substr(0, gathering.size() - kGathering.size()))));
    }
    return results;
}

}  // namespace br
