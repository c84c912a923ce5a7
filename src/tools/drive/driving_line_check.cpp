#include "tools/drive/driving_line_check.h"

#include <cstdio>

#include "tools/drive/driving_line_geometry.h"
#include "session/game_classes.h"
#include "engine/scene_file/scene_file_source.h"
#include "progress/level_properties.h"
#include "route/driving_line.h"

namespace br::app {

namespace {

std::string metres(float m) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f m", m);
    return text;
}

void findLevels(GameObject& o, std::vector<LevelProperties*>& found) {
    if (auto* level = o.GetComponent<LevelProperties>()) found.push_back(level);
    for (int i = 0; i < o.childCount(); ++i) findLevels(*o.child(i), found);
}

DrivingLine* findLine(const GameObject& o) {
    if (auto* line = o.GetComponent<DrivingLine>()) return line;
    for (int i = 0; i < o.childCount(); ++i)
        if (DrivingLine* line = findLine(*o.child(i))) return line;
    return nullptr;
}

void checkLevel(const std::string& file, LevelProperties& level, std::vector<std::string>& problems) {
    const std::string where = file + ": " + level.gameObject().path();
    DrivingLine* line = findLine(level.gameObject());
    if (!line) {
        problems.push_back(where + ": the level has no DrivingLine (waypoint objects the autopilot drives along)");
        return;
    }
    const std::string lineAt = file + ": " + line->gameObject().path();
    std::vector<Vec3> points;
    for (GameObject* w : line->waypoints()) points.push_back(w->transform().position());
    if (points.size() < 2) {
        problems.push_back(lineAt + ": a DrivingLine needs at least 2 waypoints (children), it has " +
                           std::to_string(points.size()));
        return;
    }

    // The way a driver must take: spawn, each checkpoint, the finish.
    std::vector<Vec3> gates;
    std::vector<GameObject*> gateObjects;
    if (GameObject* spawn = level.playerTransform.get()) gates.push_back(spawn->transform().position());
    for (const ObjectRef& cp : level.checkPoint)
        if (GameObject* o = cp.get()) {
            gates.push_back(o->transform().position());
            gateObjects.push_back(o);
        }
    if (GameObject* finish = level.finishLine.get()) {
        gates.push_back(finish->transform().position());
        gateObjects.push_back(finish);
    }
    const LinePath way(gates);
    if (!way.empty())
        for (GameObject* w : line->waypoints()) {
            const LinePlace near = way.nearest(w->transform().position());
            if (near.offset > kMostWaypointStray)
                problems.push_back(file + ": " + w->path() + ": the waypoint is " + metres(near.offset) +
                                   " from the way through the level's checkpoints (at most " +
                                   metres(kMostWaypointStray) + ")");
        }

    const LinePath path(points);
    float passedAt = -1;
    const GameObject* passed = nullptr;
    for (GameObject* gate : gateObjects) {
        const LinePlace through = path.nearest(gate->transform().position());
        if (through.offset > kMostGateMiss) {
            problems.push_back(lineAt + ": the line passes " + metres(through.offset) + " from " + gate->path() +
                               " (at most " + metres(kMostGateMiss) + ")");
            continue;
        }
        if (through.along < passedAt)
            problems.push_back(lineAt + ": the line reaches " + gate->path() + " before " + passed->path() +
                               ", which the level puts first");
        passedAt = through.along;
        passed = gate;
    }
}

}  // namespace

std::vector<std::string> checkDrivingLines(const std::filesystem::path& contentDir,
                                           const engine::SceneFileLimits& limits) {
    registerGameClasses();
    std::vector<std::string> problems;
    engine::SceneFileSource source(contentDir, limits);
    engine::World world{Services{}};
    for (const auto& entry : source.list().scenes) {
        std::vector<std::string> errors;
        auto roots = source.build(entry.index, world, errors);
        if (!roots) continue;  // its own problems are reported by the scene check
        std::vector<LevelProperties*> levels;
        for (engine::SceneObject* root : *roots) findLevels(*root, levels);
        for (LevelProperties* level : levels) checkLevel(entry.file, *level, problems);
        world.discard(*roots);
    }
    return problems;
}

}  // namespace br::app
