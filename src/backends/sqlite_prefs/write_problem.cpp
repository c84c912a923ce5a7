/*
 * Turns a failed SQLite write into a reason and a matching fix. The database path and its two
 * companions are inspected first, then their folder, and whatever stands in the way there is the
 * answer. The result code decides only when that search finds nothing, helped by a free-space
 * test. Files are only looked at, not changed, and no state is kept between calls.
 */
#include "backends/sqlite_prefs/write_problem.h"

#include <sqlite3.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <system_error>
#include <vector>

namespace br {
namespace {

namespace fs = std::filesystem;

// Built by appending: GCC 12 warns falsely about a chain of + here.
std::string quoted(const fs::path& path) {
    std::string out = "\"";
    out += path.string();
    out += '"';
    return out;
}

std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    // The separator goes before each part except the first, so one part stays as it is and an
    // empty list gives an empty string.
    for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? " and " : "") + parts[i];
    return out;
}

bool writable(const fs::path& path) { return ::access(path.c_str(), W_OK) == 0; }
bool readable(const fs::path& path) { return ::access(path.c_str(), R_OK) == 0; }

// SQLite reports a disk that is already full when it opens a file as an I/O error (it cannot make
// the log's index there), not as SQLITE_FULL: the free space tells. Less than this is full for a
// database that needs a page or an index file to go on.
constexpr unsigned long long kFullBelowBytes = 1024 * 1024;

bool diskFull(const fs::path& folder) {
    struct statvfs space {};
    // If the free space cannot be read, the disk does not count as full and the caller keeps
    // SQLite's own message.
    if (::statvfs(folder.c_str(), &space) != 0) return false;
    // f_bavail counts blocks of f_frsize bytes open to unprivileged users: 200 blocks of 4096
    // bytes are 819200, below the limit, so full. Widening before the multiplication keeps the
    // product from overflowing a narrower type.
    return static_cast<unsigned long long>(space.f_bavail) * space.f_frsize < kFullBelowBytes;
}

}  // namespace

std::string fixForResultCode(int code) {
    // The low byte is the primary code; extended codes add detail above it. SQLITE_IOERR_WRITE is
    // 778, and 778 & 0xff is 10, SQLITE_IOERR.
    switch (code & 0xff) {
        case SQLITE_FULL: return "free some disk space";
        case SQLITE_READONLY:
        case SQLITE_PERM: return "make the data directory and the files in it writable";
        case SQLITE_CANTOPEN: return "make sure the data directory is writable and nothing else sits under that name";
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return "close any other busroute that uses the same data directory";
        case SQLITE_IOERR: return "check the disk that holds the data directory";
        default: return "pass --data-dir DIR to use another directory";
    }
}

WriteProblem whyNotWritable(const fs::path& database, int code, const std::string& message) {
    std::vector<std::string> reasons, fixes;
    const fs::path folder = database.parent_path();
    bool somethingToCreate = false;
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const fs::path file(database.string() + suffix);
        std::error_code ec;
        // The link itself is examined, so a dangling symlink counts as something in the way, not
        // as a missing file.
        const fs::file_status status = fs::symlink_status(file, ec);
        if (!fs::exists(status)) {
            somethingToCreate = true;
        } else if (!fs::is_regular_file(fs::status(file, ec))) {
            reasons.push_back(quoted(file) + " is not a file");
            fixes.push_back("move " + quoted(file) + " out of the way");
        } else if (!readable(file)) {
            reasons.push_back(quoted(file) + " is unreadable");
            fixes.push_back("make the file " + quoted(file) + " readable and writable");
        } else if (!writable(file)) {
            reasons.push_back(quoted(file) + " is read-only");
            fixes.push_back("make the file " + quoted(file) + " writable");
        }
    }
    // Folder permission matters only if one of the three files is absent. It goes to the front of
    // both lists, which must stay in the same order.
    if (somethingToCreate && !writable(folder)) {
        reasons.insert(reasons.begin(), "the data directory " + quoted(folder) + " is not writable");
        fixes.insert(fixes.begin(), "make the directory " + quoted(folder) + " writable");
    }
    if (!reasons.empty()) return {joined(reasons), joined(fixes)};

    const int primary = code & 0xff;
    if (primary == SQLITE_FULL || (primary == SQLITE_IOERR && diskFull(folder)))
        return {"the disk that holds " + quoted(folder) + " is full", fixForResultCode(SQLITE_FULL)};
    switch (primary) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return {"another process holds it locked", fixForResultCode(code)};
        default: return {message, fixForResultCode(code)};
    }
}

}  // namespace br
