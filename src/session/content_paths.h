// Where the game's content folder is.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace br::app {

// The running executable, read from the kernel (so a game started by name from $PATH or from the
// desktop's menu knows where it lives), else `argv0` made absolute.
std::filesystem::path executablePath(const char* argv0);

// The folder given on the command line; else $BUSROUTE_CONTENT; else, relative to the executable,
// the installed content (<prefix>/share/busroute/content beside <prefix>/bin), then content/ beside
// the executable's folder (build/../content); else the source tree's content/ this binary was
// built from. Never the current directory's, so the game plays the same wherever it is started.
std::filesystem::path resolveContentDir(const std::optional<std::string>& fromCommandLine,
                                        const std::filesystem::path& executable);

}  // namespace br::app
