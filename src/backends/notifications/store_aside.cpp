/*
 * Renames a database and its companion files to a shared new name that carries a UTC time. It
 * first settles on a name under which neither the database nor a companion exists, then renames
 * the companions and finally the database. The first failure ends the work with its reason in the
 * result.
 */
#include "backends/notifications/store_aside.h"

#include <ctime>
#include <system_error>

namespace br {

namespace {

namespace fs = std::filesystem;

constexpr const char* kCompanions[] = {"-journal", "-wal", "-shm"};

std::string utcStamp(std::chrono::system_clock::time_point when) {
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// Companion names count too, or a rename could replace a file kept from earlier. symlink_status
// does not follow links, so a dangling link also counts as taken.
bool taken(const fs::path& base) {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(base, ec))) return true;
    for (const char* suffix : kCompanions)
        if (fs::exists(fs::symlink_status(base.string() + suffix, ec))) return true;
    return false;
}

}  // namespace

AsideResult moveStoreAside(const fs::path& database, std::chrono::system_clock::time_point now) {
    AsideResult result;
    const std::string stem = database.string() + ".damaged-" + utcStamp(now);
    fs::path target = stem;
    for (int n = 2; taken(target); ++n) target = stem + "-" + std::to_string(n);

    std::error_code ec;
    for (const char* suffix : kCompanions) {
        const fs::path companion = database.string() + suffix;
        if (!fs::exists(fs::symlink_status(companion, ec))) continue;
        fs::rename(companion, target.string() + suffix, ec);
        // Returning here leaves the database under its old name, and `moved` stays false.
        if (ec) {
            result.error = "cannot rename " + companion.string() + ": " + ec.message();
            return result;
        }
    }
    fs::rename(database, target, ec);
    if (ec) {
        result.error = "cannot rename " + database.string() + ": " + ec.message();
        return result;
    }
    result.moved = true;
    result.movedTo = target;
    return result;
}

}  // namespace br
