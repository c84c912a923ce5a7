// Runs the game without a window for a number of frames at a fixed frame time, printing the
// device log to standard output.
#pragma once

#include <filesystem>
#include <optional>

namespace br::app {

struct HeadlessOptions {
    std::filesystem::path contentDir;
    std::filesystem::path dataDir;
    unsigned seed = 1;
    int scene = 1;
    long long frames = 60 * 60;
    bool autopilot = true;
};

int runHeadless(const HeadlessOptions& options);

}  // namespace br::app
