/*
 * Picks the directory for saved data, then makes sure it exists. The choice works on plain values,
 * so the two-argument overload can run with a made-up environment while the other reads the real
 * one. The path is made absolute and normalised before the disk is checked, so later messages show
 * it in full. A failed step ends in a DataDirError.
 */
#include "backends/sqlite_prefs/data_dir.h"

#include <cstdlib>
#include <system_error>

namespace br {
namespace {

constexpr const char* kFix = "pass --data-dir DIR to use another directory";

std::optional<std::string> variable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

// An empty --data-dir is an error rather than a fall-through, while an empty variable counts as
// unset.
std::filesystem::path chooseDir(const std::optional<std::string>& cliDir, const DataDirEnvironment& env) {
    if (cliDir) {
        if (cliDir->empty()) {
            throw DataDirError("--data-dir was given an empty path; pass the directory to keep saved data in");
        }
        return *cliDir;
    }
    if (env.xdgDataHome && !env.xdgDataHome->empty() && std::filesystem::path(*env.xdgDataHome).is_absolute()) {
        return std::filesystem::path(*env.xdgDataHome) / "busroute";
    }
    if (env.home && !env.home->empty()) {
        return std::filesystem::path(*env.home) / ".local" / "share" / "busroute";
    }
    throw DataDirError(std::string("cannot find a data directory: HOME is not set and XDG_DATA_HOME is not an "
                                   "absolute path; set HOME, or ") +
                       kFix);
}

std::string quoted(const std::filesystem::path& path) {
    std::string out = "\"";
    out += path.string();
    out += '"';
    return out;
}

}  // namespace

DataDirEnvironment DataDirEnvironment::fromProcess() {
    return DataDirEnvironment{variable("XDG_DATA_HOME"), variable("HOME")};
}

std::filesystem::path resolveDataDir(const std::optional<std::string>& cliDir) {
    return resolveDataDir(cliDir, DataDirEnvironment::fromProcess());
}

std::filesystem::path resolveDataDir(const std::optional<std::string>& cliDir, const DataDirEnvironment& env) {
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::absolute(chooseDir(cliDir, env), ec);
    if (ec) {
        throw DataDirError("cannot make the data directory path absolute: " + ec.message() + "; " + kFix);
    }
    dir = dir.lexically_normal();
    // Normalising "/data/game/" keeps the slash, which leaves the filename empty; parent_path then
    // gives "/data/game". The root "/" has no relative part and stays as it is.
    if (!dir.has_filename() && dir.has_relative_path()) dir = dir.parent_path();  // drop a trailing '/'

    // Tested before creation so that a plain file in the way gets its own message. A symbolic link
    // to a directory passes, as is_directory follows links.
    if (std::filesystem::exists(dir, ec) && !std::filesystem::is_directory(dir, ec)) {
        throw DataDirError("the data directory " + quoted(dir) +
                           " exists but is not a directory; move that "
                           "file away or " +
                           kFix);
    }
    // For an existing directory this returns false without an error, so ec decides, not the
    // result.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        throw DataDirError("cannot create the data directory " + quoted(dir) + ": " + ec.message() +
                           "; create it by hand or " + kFix);
    }
    // A directory that exists but cannot be written is no reason to refuse: the preferences store
    // reads what it holds and keeps changes in memory, saying so.
    return dir;
}

}  // namespace br
