#include "route/back_on_the_road.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game_common/route_layers.h"
#include "platform/physics.h"
#include "platform/runtime.h"
#include "platform/vehicle.h"
#include "progress/game_manager.h"
#include "progress/level_properties.h"
#include "route/box_checker.h"
#include "route/driving_line.h"
#include "route/p_bus_properties.h"

namespace br {

Ref<BackOnTheRoad> BackOnTheRoad::instance;

namespace {

// Segments searched ahead of the last place each step; farther than kLost from them, the whole
// line is searched.
constexpr std::size_t kSegmentsAhead = 3;
constexpr float kLost = 15;
// Farther than this between two steps, the bus was placed rather than driven.
constexpr float kJump = 5;
// Farther from the line than this, the bus is not on the road and passes nothing.
constexpr float kOnRoad = 10;
// Throttle counts as held past this.
constexpr float kPedalDown = 0.1f;
// A lift is tried this often along the line, going back from the last point passed, and no
// farther back than kFarthestBack.
constexpr float kTryEvery = 1;
constexpr float kFarthestBack = 300;
// Room kept between the bus and a volume it must not overlap, and inside a guard's walls.
constexpr float kClearance = 0.5f;

// A box on the ground: centre, its two unit axes, half its extent along each.
struct GroundBox {
    float x = 0, z = 0;
    float ux = 1, uz = 0;  // the box's first axis; the second is (-uz, ux)
    float halfA = 0, halfB = 0;
};

Vec3 scaled(Vec3 v, Vec3 s) { return {v.x * s.x, v.y * s.y, v.z * s.z}; }

// The collider's box on the ground, in the world, as the physics step builds it.
GroundBox groundBoxOf(const BoxCollider& c, float grow = 0) {
    const Transform& t = c.transform();
    const Vec3 scale = t.localScale();
    const Vec3 centre = t.position() + t.rotation().rotate(scaled(c.center(), scale));
    const Vec3 right = t.rotation().rotate({1, 0, 0});
    const float flat = std::hypot(right.x, right.z);
    GroundBox b;
    b.x = centre.x;
    b.z = centre.z;
    if (flat > 1e-4f) {
        b.ux = right.x / flat;
        b.uz = right.z / flat;
    }
    b.halfA = std::fabs(c.size().x * scale.x) / 2 + grow;
    b.halfB = std::fabs(c.size().z * scale.z) / 2 + grow;
    return b;
}

float projectedHalf(const GroundBox& b, float ax, float az) {
    return b.halfA * std::fabs(b.ux * ax + b.uz * az) + b.halfB * std::fabs(-b.uz * ax + b.ux * az);
}

// Separating axes of two boxes on the ground.
bool overlap(const GroundBox& a, const GroundBox& b) {
    const float dx = b.x - a.x, dz = b.z - a.z;
    for (const GroundBox* box : {&a, &b})
        for (int k = 0; k < 2; ++k) {
            const float ax = k == 0 ? box->ux : -box->uz;
            const float az = k == 0 ? box->uz : box->ux;
            if (std::fabs(dx * ax + dz * az) > projectedHalf(a, ax, az) + projectedHalf(b, ax, az)) return false;
        }
    return true;
}

bool contains(const GroundBox& outer, float x, float z) {
    const float dx = x - outer.x, dz = z - outer.z;
    return std::fabs(dx * outer.ux + dz * outer.uz) <= outer.halfA &&
           std::fabs(-dx * outer.uz + dz * outer.ux) <= outer.halfB;
}

bool containsBox(const GroundBox& outer, const GroundBox& inner) {
    for (float sa : {-1.0f, 1.0f})
        for (float sb : {-1.0f, 1.0f}) {
            const float x = inner.x + sa * inner.halfA * inner.ux - sb * inner.halfB * inner.uz;
            const float z = inner.z + sa * inner.halfA * inner.uz + sb * inner.halfB * inner.ux;
            if (!contains(outer, x, z)) return false;
        }
    return true;
}

template <class C>
void collect(GameObject& o, std::vector<C*>& out) {
    if (!o.activeInHierarchy()) return;
    for (int i = 0; i < o.componentCount(); ++i)
        if (auto* c = dynamic_cast<C*>(o.component(i)); c && c->enabled()) out.push_back(c);
    for (int i = 0; i < o.childCount(); ++i) collect(*o.child(i), out);
}

const DrivingLine* lineOf(GameObject& level) {
    std::vector<DrivingLine*> lines;
    collect(level, lines);
    return lines.empty() ? nullptr : lines.front();
}

LevelProperties* levelPlayed(const GameManager& gm) {
    const int n = GameManager::LevelNumber;
    if (n < 0 || n >= static_cast<int>(gm.levels.size())) return nullptr;
    LevelProperties* level = gm.levels[static_cast<std::size_t>(n)].get();
    return level && level->gameObject().activeInHierarchy() ? level : nullptr;
}

const BoxCollider* solidBoxOf(GameObject& o) {
    for (int i = 0; i < o.componentCount(); ++i)
        if (auto* c = dynamic_cast<BoxCollider*>(o.component(i)); c && c->enabled() && !c->isTrigger()) return c;
    return nullptr;
}

// A volume the bus may not be put down on: a checkpoint, the finish, a coin, a pick-up point.
bool keptClear(const GameObject& o) {
    return o.tag() == "Checkpoint" || o.tag() == "finish" || o.layer() == kCoinLayer || o.layer() == kPickupLayer;
}

Quat yawTurn(float radians) { return {0, std::sin(radians / 2), 0, std::cos(radians / 2)}; }

}  // namespace

void BackOnTheRoad::describe(Describer& d) {
    d.field("missedBehind", missedBehind);
    d.field("stuckSeconds", stuckSeconds);
    d.field("standingKmh", standingKmh);
    d.op("Lift", this, &BackOnTheRoad::Lift);
}

void BackOnTheRoad::Awake() {
    if (!instance) instance = Ref<BackOnTheRoad>(this);
}

pBusProperties* BackOnTheRoad::spawnedBus() const {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return nullptr;
    pBusProperties* bus = gm->pBusProperties.get();
    return bus && bus->gameObject().activeInHierarchy() ? bus : nullptr;
}

std::optional<float> BackOnTheRoad::passedAlong() const {
    if (path().empty() || !onLine_) return std::nullopt;
    return passed_;
}

std::optional<float> BackOnTheRoad::busAlong() const {
    if (path().empty() || !onLine_) return std::nullopt;
    return along_;
}

void BackOnTheRoad::FixedUpdate() {
    pBusProperties* bus = spawnedBus();
    if (!bus) {
        onLine_ = missed_ = false;
        stuckFor_ = 0;
        return;
    }
    follow(*bus);
    // The next checkpoint left behind: the route's rules still want it, so the HUD says so.
    missed_ = false;
    if (auto cp = nextCheckpointAlong(*bus); cp && onLine_) missed_ = along_ - *cp > missedBehind;

    const VehicleController* vehicle = bus->vehicleController.get();
    const bool pushing = vehicle && vehicle->canControl() && vehicle->driverControls().throttle > kPedalDown &&
                         std::fabs(vehicle->speed()) < standingKmh;
    stuckFor_ = pushing ? stuckFor_ + runtime().time().fixedDeltaTime() : 0;
}

void BackOnTheRoad::follow(pBusProperties& bus) {
    GameManager* gm = GameManager::instance.get();
    LevelProperties* level = gm ? levelPlayed(*gm) : nullptr;
    // The line found for this level last step, while it is still there: looking for it again walks
    // the whole level, every coin of it, at every step.
    const DrivingLine* line = nullptr;
    if (level && level->slot() == level_)
        if (auto* kept = dynamic_cast<const DrivingLine*>(resolveComponent(line_));
            kept && kept->enabled() && kept->gameObject().activeInHierarchy())
            line = kept;
    if (!line && level) line = lineOf(level->gameObject());
    if (!line) {
        lined_ = false;
        onLine_ = false;
        return;
    }
    const bool fresh = level->slot() != level_ || bus.slot() != bus_ || line->slot() != line_;
    const LinePath& path = lines_.pathOf(*line);
    lined_ = true;
    if (fresh) {
        level_ = level->slot();
        bus_ = bus.slot();
        line_ = line->slot();
        segment_ = 0;
        passed_ = 0;
    }
    if (path.empty()) {
        onLine_ = false;
        return;
    }
    const Vec3 at = bus.transform().position();
    const bool placed = fresh || (at - lastAt_).length() > kJump;
    lastAt_ = at;
    LinePlace place =
        placed ? path.nearest(at) : path.nearest(at, segment_ == 0 ? 0 : segment_ - 1, segment_ + kSegmentsAhead);
    if (place.offset > kLost) place = path.nearest(at);
    segment_ = place.segment;
    along_ = place.along;
    onLine_ = true;
    if (fresh) passed_ = place.along;
    if (place.offset <= kOnRoad) passed_ = std::max(passed_, place.along);
}

std::optional<float> BackOnTheRoad::nextCheckpointAlong(pBusProperties& bus) const {
    if (path().empty()) return std::nullopt;
    LevelProperties* level = bus._levelProperties.get();
    if (!level) return std::nullopt;
    const int next = bus._currentCheckpointNumber;
    if (next < 0 || next >= static_cast<int>(level->checkPoint.size())) return std::nullopt;
    GameObject* cp = level->checkPoint[static_cast<std::size_t>(next)].get();
    if (!cp) return std::nullopt;
    // Checkpoints stand on the line (the content check holds them to it).
    return path().nearest(cp->transform().position()).along;
}

std::string BackOnTheRoad::refuse(pBusProperties* bus) const {
    GameManager* gm = GameManager::instance.get();
    if (!bus || !gm) return "no bus is being driven";
    if (gm->levelFailed) return "the level has failed";
    if (gm->levelComplete || bus->isLevelComplete) return "the level is complete";
    if (bus->isCheck) return "passengers are boarding";
    const VehicleController* vehicle = bus->vehicleController.get();
    if (!vehicle || !vehicle->canControl()) return "the game holds the bus";
    if (path().empty()) return "the level has no driving line";
    return "";
}

bool BackOnTheRoad::tryLift() {
    pBusProperties* bus = spawnedBus();
    if (bus) follow(*bus);
    refusal_ = refuse(bus);
    if (!refusal_.empty()) {
        Log("BackOnTheRoad: not lifted, " + refusal_);
        return false;
    }
    GameManager* gm = GameManager::instance.get();
    LevelProperties* level = levelPlayed(*gm);
    GameObject& busObject = bus->gameObject();
    const BoxCollider* chassis = solidBoxOf(busObject);
    const Vec3 size = chassis ? scaled(chassis->size(), busObject.transform().localScale()) : Vec3{2.5f, 3, 12};
    const float offset = chassis ? chassis->center().z * busObject.transform().localScale().z : 0;

    // What the new place must keep clear of, and the guards that hold the bus now.
    std::vector<BoxCollider*> boxes;
    if (level) collect(level->gameObject(), boxes);
    std::vector<GroundBox> clear, guards;
    const Vec3 at = busObject.transform().position();
    for (BoxCollider* c : boxes) {
        if (!c->isTrigger()) continue;
        GameObject& o = c->gameObject();
        if (o.GetComponent<BoxChecker>()) {
            GroundBox g = groundBoxOf(*c, -kClearance);
            if (contains(groundBoxOf(*c), at.x, at.z)) guards.push_back(g);
        } else if (keptClear(o)) {
            clear.push_back(groundBoxOf(*c, kClearance));
        }
    }

    float from = passed_;
    // Never ahead of the next checkpoint: the bus's front stays short of it.
    if (auto cp = nextCheckpointAlong(*bus)) from = std::min(from, *cp - size.z / 2 - kClearance);
    for (float a = std::max(0.0f, from); a >= 0 && a >= from - kFarthestBack; a -= kTryEvery) {
        const Vec3 p = path().pointAt(a);
        const Vec3 ahead = path().pointAt(a + 2) - path().pointAt(std::max(0.0f, a - 2));
        const float heading = std::atan2(ahead.x, ahead.z);
        GroundBox footprint;
        footprint.ux = std::cos(heading);
        footprint.uz = -std::sin(heading);
        footprint.x = p.x + std::sin(heading) * offset;
        footprint.z = p.z + std::cos(heading) * offset;
        footprint.halfA = std::fabs(size.x) / 2;
        footprint.halfB = std::fabs(size.z) / 2;
        const bool inGuards =
            std::all_of(guards.begin(), guards.end(), [&](const GroundBox& g) { return containsBox(g, footprint); });
        const bool onNothing =
            std::none_of(clear.begin(), clear.end(), [&](const GroundBox& v) { return overlap(v, footprint); });
        if (!inGuards || !onNothing) continue;
        busObject.transform().setPosition(p);
        busObject.transform().setRotation(yawTurn(heading));
        if (VehicleController* vehicle = bus->vehicleController.get()) vehicle->setSpeed(0);
        if (Rigidbody* body = bus->vehicleBody.get()) body->setVelocity({});
        lastAt_ = p;
        stuckFor_ = 0;
        Log("BackOnTheRoad: the bus is back on the road");
        return true;
    }
    refusal_ = "no place on the line behind the bus is clear";
    Log("BackOnTheRoad: not lifted, " + refusal_);
    return false;
}

}  // namespace br
