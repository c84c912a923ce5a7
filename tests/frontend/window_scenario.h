// Scenarios played on the shipped game by the real executable under Xvfb, for window tests that
// check its pictures: the pictures go to the build folder's screenshots/, for a person to see too.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/temp_dir.h"

namespace br::app::window::test {

namespace scenario_files = std::filesystem;

inline bool haveXvfbRun() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }
inline std::string quoted(const scenario_files::path& p) { return "'" + p.string() + "'"; }
inline scenario_files::path picture(const std::string& name) {
    return scenario_files::path(BR_BINARY_DIR) / "screenshots" / (name + ".png");
}
// The step that saves the picture `name`.
inline std::string shot(const std::string& name) { return "screenshot \"" + picture(name).string() + "\"\n"; }

// Plays `steps` in the shipped game under Xvfb at 1280 x 720; fails with the run's output when a
// step fails.
inline void play(const std::string& steps) {
    br::test::TempDir dir;
    scenario_files::create_directories(picture("x").parent_path());
    const scenario_files::path scenario = dir.path() / "pictures.scenario";
    std::ofstream(scenario) << steps;
    const scenario_files::path out = dir.path() / "out.txt";
    // The bound only stops a hung run: a sanitized build on a loaded machine takes a minute or more.
    const std::string command =
        "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\" timeout 280 xvfb-run -a -s "
        "'-screen 0 1280x720x24' " +
        quoted(scenario_files::path(BR_BINARY_DIR) / "busroute") + " scenario --content " +
        quoted(scenario_files::path(BR_SOURCE_DIR) / "content") + " " + quoted(scenario) + " >" + quoted(out) + " 2>&1";
    const int status = std::system(command.c_str());
    std::stringstream log;
    log << std::ifstream(out).rdbuf();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log.str();
}

}  // namespace br::app::window::test
