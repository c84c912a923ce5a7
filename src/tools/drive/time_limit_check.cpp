/*
 * Drives the levels one by one with the first bus and turns each drive into at most one line of
 * problem text. The first drive also tells how many levels there are, so it runs before the loop
 * knows its end. A level passes when it was finished and its limit is at least the set factor
 * times the time taken; otherwise the file that wrote the level is looked up, so that the line can
 * name it. A game that cannot start, or an empty bus list, adds its own line and ends the check.
 */
#include "tools/drive/time_limit_check.h"

#include <cmath>
#include <cstdio>
#include <algorithm>
#include <optional>

#include "engine/scene_file/scene_file_source.h"
#include "session/game_classes.h"
#include "tools/drive/drive_check.h"
#include "tools/drive/written_in.h"

namespace br::app {

namespace {

std::string seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", s);
    return text;
}

// The file that wrote the level's object, as problems name it, from the first scene that has the
// path; the scenes' maps are made when a first problem needs one.
class LevelFiles {
public:
    explicit LevelFiles(engine::SceneFileSource& source) : source_(source) {}
    // The first call goes through the whole scene list and later calls reuse its maps. A scene
    // that yields no model is left out, and a path that no kept scene knows gives nullopt.
    std::optional<engine::scene_file::ModelFile> of(const std::string& path) {
        if (!made_) {
            made_ = true;
            for (const auto& entry : source_.list().scenes) {
                std::vector<std::string> ignored;  // the scene check has reported them
                if (const auto model = source_.model(entry.index, ignored)) scenes_.emplace_back(*model, entry.file);
            }
        }
        // `knows` has to be asked first: `file` answers an unknown path with the scene's own file,
        // so the first scene would otherwise claim every path.
        for (const WrittenIn& scene : scenes_)
            if (scene.knows(path)) return scene.file(path);
        return std::nullopt;
    }

private:
    engine::SceneFileSource& source_;
    bool made_ = false;
    std::vector<WrittenIn> scenes_;
};

// What to edit: the plan a generated level is made from ("levels/level03.scene.json" from
// "levels/plans/level03.json"), or the level's own field.
std::string whatToRaise(const std::filesystem::path& contentDir, const std::string& levelFile) {
    const std::filesystem::path file(levelFile);
    std::string stem = file.filename().string();
    const std::string generated = ".scene.json";
    // Strictly longer, so a file named just ".scene.json" is not cut down to an empty stem.
    if (stem.size() > generated.size() && stem.ends_with(generated)) {
        stem.resize(stem.size() - generated.size());
        const auto plan = contentDir / file.parent_path() / "plans" / (stem + ".json");
        std::error_code ec;
        // With the error code, a lookup that fails counts as no plan instead of throwing.
        if (std::filesystem::is_regular_file(plan, ec))
            return "raise `time` in " + plan.generic_string() + " and run tools/levels/make_levels.py";
    }
    return "raise LevelProperties.timedata in " + levelFile;
}

}  // namespace

std::vector<std::string> checkTimeLimits(const std::filesystem::path& contentDir, const engine::SceneFileLimits& limits,
                                         int levels) {
    registerGameClasses();
    std::vector<std::string> problems;
    DriveCheckOptions options;
    options.contentDir = contentDir;
    options.sceneFiles = limits;
    engine::SceneFileSource source(contentDir, limits);
    LevelFiles files(source);
    // One, so that level 0 is driven; that drive then sets the real count. With `levels` 3 and ten
    // in the scene it becomes 3; with none in the scene it becomes 0 and the loop breaks before
    // judging anything.
    int count = 1;
    for (int index = 0; index < count; ++index) {
        const auto drive = driveUntimed(options, index, kSlowestBus);
        if (!drive) {
            problems.push_back("the time limits could not be checked: the game could not be started from " +
                               contentDir.string());
            return problems;
        }
        if (!drive->gameReached) return problems;  // no game, so no levels to hold
        count = levels > 0 ? std::min(levels, drive->levelsInScene) : drive->levelsInScene;
        if (index >= count) break;
        if (drive->busesInScene == 0) {
            problems.push_back(
                "the time limits could not be checked: the game's list of vehicles (GameManager.VehicleModels) is "
                "empty");
            return problems;
        }
        const std::string level = drive->level.empty() ? "level " + std::to_string(index) : drive->level;
        // A drive of 50 s needs 62.5 s: a limit of 62.5 passes, one of 60 is reported.
        if (drive->completed && drive->limit >= kLeastLimitOverAutopilot * drive->taken) continue;
        const auto file = files.of(drive->levelPath);
        const std::string where =
            (file ? file->shown() + ": " : std::string()) + (drive->levelPath.empty() ? level : drive->levelPath);
        if (!drive->completed) {
            problems.push_back(where + ": the autopilot does not finish the level with " + drive->bus + " (" +
                               drive->whyNot +
                               "), so its time limit cannot be held to its drive; `busroute check --drive` plays it");
            continue;
        }
        // For a drive of 50.1 s this is 62.625, which one decimal would show as 62.6, too little
        // to pass; the ceiling below makes it 62.7.
        const double least = kLeastLimitOverAutopilot * drive->taken;
        char factor[16];
        std::snprintf(factor, sizeof factor, "%g", kLeastLimitOverAutopilot);
        // Rounded up, so the figure given is one that passes.
        const double shownLeast = std::ceil(least * 10) / 10;
        problems.push_back(where + " [LevelProperties.timedata]: time limit " + seconds(drive->limit) + " is below " +
                           factor + " x the autopilot's " + seconds(drive->taken) + " with " + drive->bus + " (" +
                           seconds(shownLeast) + "); " +
                           whatToRaise(contentDir, file ? file->name : std::string("the level's file")));
    }
    return problems;
}

}  // namespace br::app
