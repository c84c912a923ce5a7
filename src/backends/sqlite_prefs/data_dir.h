// Where the game keeps its saved data on this machine.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace br {

// The data directory could not be found or created; the message names the path and the fix.
class DataDirError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The environment values the data directory depends on; unset variables are nullopt.
struct DataDirEnvironment {
    std::optional<std::string> xdgDataHome;
    std::optional<std::string> home;

    static DataDirEnvironment fromProcess();
};

// The directory given with --data-dir if any, else $XDG_DATA_HOME/busroute when XDG_DATA_HOME is set
// to an absolute path (a relative one is ignored, as the XDG base directory rules require), else
// $HOME/.local/share/busroute. Creates the directory and its parents when missing and returns it as
// an absolute path. Throws DataDirError when there is no such directory and none can be made; one
// that exists but is read-only is returned (the preferences store copes with it).
std::filesystem::path resolveDataDir(const std::optional<std::string>& cliDir);
std::filesystem::path resolveDataDir(const std::optional<std::string>& cliDir, const DataDirEnvironment& env);

}  // namespace br
