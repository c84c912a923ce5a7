// The scenario runner: plays scenario files against the real game and checks what it shows, logs
// and saves. The file format is documented in docs/scenarios.md.
#pragma once

#include <filesystem>
#include <ostream>
#include <vector>

#include "engine/scene_file/bounded_read.h"

namespace br::app {

struct ScenarioOptions {
    std::filesystem::path contentDir;  // scene list used until a file's own `content` step
    engine::SceneFileLimits sceneFiles;
    std::ostream* out = nullptr;       // device log, failures and the summary go here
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
