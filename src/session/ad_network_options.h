// The command line's say over the simulated ad network: a settings file, single settings given as
// NAME=VALUE, and the network state taken as up or down.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "session/game_session.h"

namespace br::app {

struct AdNetworkArguments {
    std::optional<std::string> settingsFile;
    std::vector<std::string> settings;  // NAME=VALUE, applied after the file, in order
    bool online = false;
    bool offline = false;
};

// The ad network of a run, or nullopt with `error` naming the file or the setting that is wrong.
std::optional<AdNetworkConfig> adNetworkFrom(const AdNetworkArguments& arguments, std::string& error);

}  // namespace br::app
