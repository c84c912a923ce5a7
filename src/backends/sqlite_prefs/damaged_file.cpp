/*
 * Sets a database aside by renaming it together with its companion files. The whole set shares one
 * stem, built from a UTC timestamp and checked to be free, so the files stay recognisable as
 * belonging together. Companions are renamed first and the database last, and the first error ends
 * the work with a message.
 */
#include "backends/sqlite_prefs/damaged_file.h"

#include <ctime>
#include <system_error>

namespace br {
namespace {

constexpr const char* kCompanions[] = {"-wal", "-shm"};

std::filesystem::path withSuffix(const std::filesystem::path& path, const std::string& suffix) {
    return std::filesystem::path(path.string() + suffix);
}

// A stem counts as taken when even one companion name exists, since a POSIX rename silently
// replaces its target and would destroy part of an earlier set.
bool nameTaken(const std::filesystem::path& stem) {
    std::error_code ec;
    if (std::filesystem::exists(stem, ec)) return true;
    for (const char* companion : kCompanions) {
        if (std::filesystem::exists(withSuffix(stem, companion), ec)) return true;
    }
    return false;
}

}  // namespace

std::filesystem::path damagedName(const std::filesystem::path& database, std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    return withSuffix(database, std::string(".damaged-") + stamp);
}

MoveAsideResult moveAside(const std::filesystem::path& database, std::chrono::system_clock::time_point now) {
    MoveAsideResult result;
    const std::filesystem::path base = damagedName(database, now);
    std::filesystem::path target = base;
    // Each try appends to base, not to the previous try, so a second move within the same second
    // ends in "Z-2" and a third in "Z-3".
    for (int n = 2; nameTaken(target); ++n) target = withSuffix(withSuffix(base, "-"), std::to_string(n));

    std::error_code ec;
    for (const char* companion : kCompanions) {
        const std::filesystem::path from = withSuffix(database, companion);
        if (!std::filesystem::exists(from, ec)) continue;
        std::filesystem::rename(from, withSuffix(target, companion), ec);
        if (ec) {
            result.error = "cannot rename \"" + from.string() + "\": " + ec.message();
            return result;
        }
    }
    std::filesystem::rename(database, target, ec);
    if (ec) {
        result.error = "cannot rename \"" + database.string() + "\": " + ec.message();
        return result;
    }
    result.moved = true;
    result.movedTo = target;
    return result;
}

}  // namespace br
