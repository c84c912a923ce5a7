/*
 * Builds the scenes of a content folder one at a time in a single world and holds each level found
 * in them against its own driving line and ground. The helpers walk the object tree from parent to
 * children to collect levels, the line, the ground boxes and the stops. A level's check measures
 * both ways: waypoints against the path through the gates, then gates against the path through the
 * waypoints. Findings are appended as text to one shared list, so nothing in it depends on a
 * scene's objects, which are discarded before the next scene is built.
 */
#include "tools/drive/driving_line_check.h"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "tools/drive/driving_line_geometry.h"
#include "tools/drive/written_in.h"
#include "session/game_classes.h"
#include "engine/scene_file/scene_file_source.h"
#include "progress/level_properties.h"
#include "route/driving_line.h"
#include "route/pickup_properties.h"

namespace br::app {

namespace {

// Rounded to one decimal, so a miss of 3.04 m is reported as "3.0 m" though it is over a limit of
// 3.
std::string metres(float m) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f m", m);
    return text;
}

void findLevels(GameObject& o, std::vector<LevelProperties*>& found) {
    if (auto* level = o.GetComponent<LevelProperties>()) found.push_back(level);
    for (int i = 0; i < o.childCount(); ++i) findLevels(*o.child(i), found);
}

// The first line met wins, an object before its children and earlier children before later ones; a
// second line in the same level is not looked at.
DrivingLine* findLine(const GameObject& o) {
    if (auto* line = o.GetComponent<DrivingLine>()) return line;
    for (int i = 0; i < o.childCount(); ++i)
        if (DrivingLine* line = findLine(*o.child(i))) return line;
    return nullptr;
}

// A box of the level's ground seen from above. The ground is read by name as the level generator
// writes it: the boxes named "Road", and those whose names start with "Pavement".
struct Patch {
    Vec3 centre;
    Quat turn;
    // Taken from the object's own scale, which assumes a box of unit size; a scale set on a parent
    // is not counted.
    float halfX, halfZ;
    // The point is turned into the box's own axes, so a turned box needs no special case: with a
    // scale of 8 by 40 and a quarter turn about the vertical, a point 15 m along world x lands at
    // 15 on the local z axis, within the half length of 20. Edges count as inside, and local
    // height is not compared.
    bool under(Vec3 at) const {
        const Vec3 local = turn.conjugate().rotate(at - centre);
        return std::abs(local.x) <= halfX && std::abs(local.z) <= halfZ;
    }
};

void findGround(GameObject& o, std::vector<Patch>& roads, std::vector<Patch>& pavements) {
    const std::string_view name = o.name();
    // "Road" must match in full, while any ending after "Pavement" is accepted.
    const bool road = name == "Road", pavement = name.starts_with("Pavement");
    if (road || pavement) {
        const Vec3 size = o.transform().localScale();
        (road ? roads : pavements)
            .push_back({o.transform().position(), o.transform().rotation(), size.x / 2, size.z / 2});
    }
    for (int i = 0; i < o.childCount(); ++i) findGround(*o.child(i), roads, pavements);
}

// False for an empty list, so callers must first rule out a level that has no such ground.
bool onAny(const std::vector<Patch>& patches, Vec3 at) {
    for (const Patch& p : patches)
        if (p.under(at)) return true;
    return false;
}

void findStops(GameObject& o, std::vector<PickupProperties*>& found) {
    if (auto* stop = o.GetComponent<PickupProperties>()) found.push_back(stop);
    for (int i = 0; i < o.childCount(); ++i) findStops(*o.child(i), found);
}

// The driving line keeps to the road and a stop's passengers wait on a pavement, so a route is
// not drivable only by the autopilot's grace. A level without roads of that name (a test's, a
// hand-made one) has no ground to hold them to.
void checkGround(const WrittenIn& written, LevelProperties& level, const DrivingLine& line,
                 std::vector<std::string>& problems) {
    std::vector<Patch> roads, pavements;
    findGround(level.gameObject(), roads, pavements);
    if (!roads.empty())
        for (GameObject* w : line.waypoints())
            if (!onAny(roads, w->transform().position()))
                problems.push_back(
                    written.shown(w->path()) + ": " + w->path() +
                    ": the waypoint lies off the road (the driving line keeps to the level's Road boxes)");
    // Roads and pavements are judged separately: a level with roads but no pavements still has its
    // waypoints checked.
    if (pavements.empty()) return;
    std::vector<PickupProperties*> stops;
    findStops(level.gameObject(), stops);
    for (PickupProperties* stop : stops)
        for (const auto& passenger : stop->busPassangers)
            if (Animator* waiting = passenger.get(); waiting && !onAny(pavements, waiting->transform().position()))
                problems.push_back(written.shown(waiting->gameObject().path()) + ": " + waiting->gameObject().path() +
                                   ": the passenger waits off the pavement (a stop's passengers stand on a "
                                   "Pavement box beside the road)");
}

void checkLevel(const WrittenIn& written, LevelProperties& level, std::vector<std::string>& problems) {
    const auto at = [&written](const GameObject& o) { return written.shown(o.path()) + ": " + o.path(); };
    const std::string where = at(level.gameObject());
    DrivingLine* line = findLine(level.gameObject());
    if (!line) {
        problems.push_back(where + ": the level has no DrivingLine (waypoint objects the autopilot drives along)");
        return;
    }
    const std::string lineAt = at(line->gameObject());
    std::vector<Vec3> points;
    for (GameObject* w : line->waypoints()) points.push_back(w->transform().position());
    // Two points are the fewest that give the line a stretch to measure along.
    if (points.size() < 2) {
        problems.push_back(lineAt + ": a DrivingLine needs at least 2 waypoints (children), it has " +
                           std::to_string(points.size()));
        return;
    }

    // The way a driver must take: spawn, each checkpoint, the finish.
    std::vector<Vec3> gates;
    // The spawn is left out here: it shapes the way the waypoints are held to, but the line need
    // not pass close to it.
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
                problems.push_back(at(*w) + ": the waypoint is " + metres(near.offset) +
                                   " from the way through the level's checkpoints (at most " +
                                   metres(kMostWaypointStray) + ")");
        }

    checkGround(written, level, *line, problems);

    const LinePath path(points);
    // Below any distance along the line, so the first gate reached cannot count as out of order
    // and `passed` is set before its path is read.
    float passedAt = -1;
    const GameObject* passed = nullptr;
    for (GameObject* gate : gateObjects) {
        // Searched over the whole line, not onward from the last gate, so that a gate placed out
        // of order shows up as a smaller distance.
        const LinePlace through = path.nearest(gate->transform().position());
        if (through.offset > kMostGateMiss) {
            problems.push_back(lineAt + ": the line passes " + metres(through.offset) + " from " + gate->path() +
                               " (at most " + metres(kMostGateMiss) + ")");
            // A missed gate leaves `passedAt` alone; the next one is compared with the last gate
            // the line did go through.
            continue;
        }
        if (through.along < passedAt)
            problems.push_back(lineAt + ": the line reaches " + gate->path() + " before " + passed->path() +
                               ", which the level puts first");
        // Moved on even after an order problem, so one misplaced gate is not blamed on those after
        // it: at 50, 120, 80 and 100 m only the third is reported.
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
        if (!roots) continue;                                  // its own problems are reported by the scene check
        const auto model = source.model(entry.index, errors);  // the one just built from, kept
        // Without a model the problems are still reported, under the scene's file name.
        const WrittenIn written = model ? WrittenIn(*model, entry.file) : WrittenIn({}, entry.file);
        std::vector<LevelProperties*> levels;
        for (engine::SceneObject* root : *roots) findLevels(*root, levels);
        for (LevelProperties* level : levels) checkLevel(written, *level, problems);
        // The level pointers gathered above must not be used past this point.
        world.discard(*roots);
    }
    return problems;
}

}  // namespace br::app
