// Where the game's content folder is.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace br::app {

// The folder given on the command line; else $BUSROUTE_CONTENT; else content/ beside the
// executable's folder (build/../content); else the source tree's content/ this binary was built from.
std::filesystem::path resolveContentDir(const std::optional<std::string>& fromCommandLine, const char* argv0);

}  // namespace br::app
