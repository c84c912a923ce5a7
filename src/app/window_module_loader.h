// Finds and loads the window module, once a run wants a window, a sound device or the desktop's
// notifications. It is looked for only relative to the executable itself (/proc/self/exe), never in
// the current directory or on a path an environment variable gives: where the game is installed, in
// <prefix>/lib/<multiarch triplet>/busroute/ for <prefix>/bin/busroute (the install's own layout,
// the same relative path whatever the prefix); in a build folder, beside the executable.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "window_api/window_module.h"

namespace br::app {

// The file name of the module.
extern const char* const kWindowModuleFile;

// Where the module is looked for, in order, for the executable at `executable`.
std::vector<std::filesystem::path> windowModulePlaces(const std::filesystem::path& executable);

// The module loaded from the first of `places` that holds a file, or null with `problem` naming the
// file and the fix: none there, one that cannot be loaded, or one from another build of the game.
// A module once loaded stays for the rest of the process (the libraries it brings keep threads).
window::WindowModule* loadWindowModule(const std::vector<std::filesystem::path>& places, std::string& problem);

// The module for this process's own executable, loaded at the first call; the same module, or the
// same problem, at every call after.
window::WindowModule* windowModule(std::string& problem);

}  // namespace br::app
