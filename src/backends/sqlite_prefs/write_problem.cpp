/*
 * Explains a failed write by inspecting the database path, its two companions and their folder,
 * and turns to the SQLite result code only when those show nothing wrong. Each finding adds one
 * entry to a list of reasons and one to a list of fixes at the same position, so the joined
 * sentences answer each other in order.
 */
#include "backends/sqlite_prefs/write_problem.h"

#include <sqlite3.h>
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
    for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? " and " : "") + parts[i];
    return out;
}

// Any failure of access(), a missing path included, reads as not writable, so files are tested for
// existence before this is asked about them.
bool writable(const fs::path& path) { return ::access(path.c_str(), W_OK) == 0; }

}  // namespace

std::string fixForResultCode(int code) {
    // Extended SQLite codes keep the primary code in their low byte: 1032 & 0xff is 8,
    // SQLITE_READONLY, so every variant gets the same advice.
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
        // Does not follow a symbolic link, so a dangling one counts as present; the following
        // status() below then reports it as not a file.
        const fs::file_status status = fs::symlink_status(file, ec);
        if (!fs::exists(status)) {
            somethingToCreate = true;
        } else if (!fs::is_regular_file(fs::status(file, ec))) {
            reasons.push_back(quoted(file) + " is not a file");
            fixes.push_back("move " + quoted(file) + " out of the way");
        } else if (!writable(file)) {
            reasons.push_back(quoted(file) + " is read-only");
            fixes.push_back("make the file " + quoted(file) + " writable");
        }
    }
    // An unwritable folder matters only if one of the three files is absent and must be created.
    // It goes to the front of both lists, which keeps them paired.
    if (somethingToCreate && !writable(folder)) {
        reasons.insert(reasons.begin(), "the data directory " + quoted(folder) + " is not writable");
        fixes.insert(fixes.begin(), "make the directory " + quoted(folder) + " writable");
    }
    if (!reasons.empty()) return {joined(reasons), joined(fixes)};

    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return {"another process holds it locked", fixForResultCode(code)};
        case SQLITE_FULL: return {"the disk is full", fixForResultCode(code)};
        default: return {message, fixForResultCode(code)};
    }
}

}  // namespace br
