// The scenario runner: plays scenario files against the real game and checks what it shows, logs
// and saves. The file format is documented in docs/scenarios.md.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/scene_file/bounded_read.h"

namespace br::app {
class GameSession;
}

namespace br::app {

// A picture's size in pixels.
struct PictureSize {
    int width = 0, height = 0;
};

struct ScenarioOptions {
    std::filesystem::path contentDir;  // scene list used until a file's own `content` step
    engine::SceneFileLimits sceneFiles;
    std::ostream* out = nullptr;  // device log, failures and the summary go here
    // A file's latest level attempt is recorded as it is played, to `<file>.replay` beside the
    // scenario file (or in this folder when set): a failed expectation or a crash leaves it there
    // to replay, a file that passes removes it.
    std::optional<std::filesystem::path> replayDir;
    std::string gameVersion;
    // Draws the session's world as the window would, in a window of `size` (none: the window's first
    // size), and saves the picture as a PNG file; false, with the reason, when it cannot. Given by a
    // front end that can draw; without it the `screenshot` step fails, saying so.
    std::function<bool(GameSession&, const std::filesystem::path&, std::optional<PictureSize> size, std::string& error)>
        picture;
};

struct ScenarioResult {
    int passed = 0;
    int failed = 0;
};

// Runs one file from a fresh process state and a fresh data directory.
ScenarioResult runScenarioFile(const std::filesystem::path& file, const ScenarioOptions& options);

// Runs every file, then prints "N passed, N failed". Returns the process exit code: 0 when nothing failed.
int runScenarioFiles(const std::vector<std::filesystem::path>& files, const ScenarioOptions& options);

}  // namespace br::app
