// Back on the road, on the shipped levels: wherever the bus has ended up, a lift puts it upright and
// at rest on the driving line, facing along it, no farther on than the last point it passed and
// never ahead of the next checkpoint, inside every guarded area that held it and on no checkpoint,
// coin or pick-up volume; it is refused while passengers board, after the finish and after a
// failure. The HUD offers it after 3 s of throttle at a standstill, and says when a checkpoint has
// been left behind.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "backends/bullet_physics/bullet_vehicle_controller.h"
#include "engine/builtin_components.h"
#include "game_common/prefs_keys.h"
#include "game_common/route_layers.h"
#include "progress/game_manager.h"
#include "progress/level_properties.h"
#include "route/back_on_the_road.h"
#include "route/box_checker.h"
#include "route/p_bus_properties.h"
#include "screens/driving_hints.h"
#include "screens/game_play_ui_manager.h"
#include "tools/drive/shipped_bus.h"

namespace br::app {
namespace {

constexpr float kPi = 3.14159265f;

Quat yaw(float degrees) {
    const float r = degrees * kPi / 360;
    return {0, std::sin(r), 0, std::cos(r)};
}

// A shipped level in play, started as a retry starts it, with the first bus.
struct ShippedLevel {
    explicit ShippedLevel(int level) : session(test_drive::shippedConfig(data.path())) {
        engine::World& w = session.world();
        if (!session.scenesReadable()) return;
        session.prefs().SetInt(keys::kLevel, level);
        if (!w.loadSceneNow(1)) return;
        w.runFrames(2);
        GamePlayUIManager* ui = GamePlayUIManager::instance.get();
        if (!ui) return;
        ui->Retry();
        w.runFrames(30);
        gm = GameManager::instance.get();
        bus = gm ? gm->pBusProperties.get() : nullptr;
        road = BackOnTheRoad::instance.get();
    }
    bool ready() const { return bus && road && !road->path().empty(); }

    engine::World& world() { return session.world(); }
    GameObject& busObject() { return bus->gameObject(); }
    Vec3 at() { return busObject().transform().position(); }
    void place(Vec3 p, Quat turn = {}) {
        busObject().transform().setPosition(p);
        busObject().transform().setRotation(turn);
    }
    // Along the line from where the bus is to `to` metres, a few metres a frame, as a drive would,
    // `side` metres to the right of it.
    void driveAlongTo(float to, float side = 0) {
        for (float a = *road->busAlong(); a < to; a += 3) {
            const Vec3 p = road->path().pointAt(a), q = road->path().pointAt(a + 1);
            const float heading = std::atan2(q.x - p.x, q.z - p.z);
            place(p + Vec3{std::cos(heading), 0, -std::sin(heading)} * side, yaw(heading * 180 / kPi));
            world().step();
        }
    }
    GameObject* find(const std::string& path) { return world().findObject(path); }

    test::TempDir data;
    GameSession session;
    GameManager* gm = nullptr;
    pBusProperties* bus = nullptr;
    BackOnTheRoad* road = nullptr;
};

struct GroundRect {
    Vec3 centre;
    Vec3 right, forward;  // unit, on the ground
    float halfWidth = 0, halfLength = 0;
};

GroundRect rectOf(GameObject& o, const BoxCollider& c) {
    const Transform& t = o.transform();
    const Vec3 s = t.localScale();
    GroundRect r;
    r.centre = t.position() + t.rotation().rotate({c.center().x * s.x, 0, c.center().z * s.z});
    r.right = t.rotation().rotate({1, 0, 0});
    r.forward = t.rotation().rotate({0, 0, 1});
    r.right.y = r.forward.y = 0;
    r.right = r.right * (1 / r.right.length());
    r.forward = r.forward * (1 / r.forward.length());
    r.halfWidth = std::fabs(c.size().x * s.x) / 2;
    r.halfLength = std::fabs(c.size().z * s.z) / 2;
    return r;
}

std::vector<Vec3> cornersOf(const GroundRect& r) {
    std::vector<Vec3> out;
    for (float a : {-1.0f, 1.0f})
        for (float b : {-1.0f, 1.0f})
            out.push_back(r.centre + r.right * (a * r.halfWidth) + r.forward * (b * r.halfLength));
    return out;
}

bool inside(const GroundRect& r, Vec3 p) {
    const Vec3 d = p - r.centre;
    return std::fabs(d.x * r.right.x + d.z * r.right.z) <= r.halfWidth + 1e-3f &&
           std::fabs(d.x * r.forward.x + d.z * r.forward.z) <= r.halfLength + 1e-3f;
}

// Two rectangles on the ground overlap unless an edge of one separates them.
bool overlaps(const GroundRect& a, const GroundRect& b) {
    for (const GroundRect* r : {&a, &b})
        for (Vec3 axis : {r->right, r->forward}) {
            auto span = [&](const GroundRect& x) {
                float lo = 1e9f, hi = -1e9f;
                for (Vec3 c : cornersOf(x)) {
                    const float v = c.x * axis.x + c.z * axis.z;
                    lo = std::min(lo, v);
                    hi = std::max(hi, v);
                }
                return std::pair{lo, hi};
            };
            const auto [alo, ahi] = span(a);
            const auto [blo, bhi] = span(b);
            if (ahi < blo || bhi < alo) return false;
        }
    return true;
}

template <class C>
void collect(GameObject& o, std::vector<C*>& out) {
    if (!o.activeInHierarchy()) return;
    for (int i = 0; i < o.componentCount(); ++i)
        if (auto* c = dynamic_cast<C*>(o.component(i))) out.push_back(c);
    for (int i = 0; i < o.childCount(); ++i) collect(*o.child(i), out);
}

struct LiftCase {
    const char* name;
    int level;
    std::function<void(ShippedLevel&)> before;
    bool lifted;
};

class BackOnTheRoadPlacement : public ::testing::TestWithParam<LiftCase> {};

TEST_P(BackOnTheRoadPlacement, TheBusIsPutOnTheLineWhereTheRulesAllowOrTheLiftIsRefused) {
    const LiftCase& c = GetParam();
    ShippedLevel game(c.level);
    ASSERT_TRUE(game.ready());
    c.before(game);
    game.world().runFrames(3);
    const Vec3 before = game.at();
    const float passed = game.road->passedAlong().value_or(0);
    LevelProperties* level = game.gm->levels[static_cast<std::size_t>(c.level)].get();
    // The guards that hold the bus now, by its centre.
    std::vector<BoxChecker*> checkers;
    collect(level->gameObject(), checkers);
    std::vector<GroundRect> holding;
    for (BoxChecker* g : checkers)
        if (auto* box = g->gameObject().GetComponent<BoxCollider>()) {
            const GroundRect r = rectOf(g->gameObject(), *box);
            if (inside(r, before)) holding.push_back(r);
        }

    EXPECT_EQ(game.road->tryLift(), c.lifted) << game.road->refusal();
    if (!c.lifted) {
        EXPECT_FALSE(game.road->refusal().empty());
        EXPECT_LT((game.at() - before).length(), 0.01f) << "a refused lift leaves the bus where it is";
        return;
    }
    const Vec3 at = game.at();
    const LinePlace place = game.road->path().nearest(at);
    EXPECT_LT(place.offset, 0.3f) << "on the driving line";
    EXPECT_LE(place.along, passed + 0.5f) << "no farther on than the last point passed";
    const Vec3 ahead = game.road->path().pointAt(place.along + 1) - game.road->path().pointAt(place.along - 1);
    const Vec3 forward = game.busObject().transform().rotation().rotate({0, 0, 1});
    EXPECT_NEAR(std::atan2(forward.x, forward.z), std::atan2(ahead.x, ahead.z), 0.05f) << "facing along the route";
    EXPECT_GT(game.busObject().transform().rotation().rotate({0, 1, 0}).y, 0.999f) << "upright";

    const auto* chassis = game.busObject().GetComponent<BoxCollider>();
    ASSERT_NE(chassis, nullptr);
    const GroundRect footprint = rectOf(game.busObject(), *chassis);
    for (const GroundRect& g : holding)
        for (Vec3 corner : cornersOf(footprint)) EXPECT_TRUE(inside(g, corner)) << "carried out of a guarded area";
    std::vector<BoxCollider*> volumes;
    collect(level->gameObject(), volumes);
    for (BoxCollider* v : volumes) {
        GameObject& o = v->gameObject();
        const bool kept =
            o.tag() == "Checkpoint" || o.tag() == "finish" || o.layer() == kCoinLayer || o.layer() == kPickupLayer;
        if (kept && v->isTrigger()) {
            EXPECT_FALSE(overlaps(rectOf(o, *v), footprint)) << "put down on " << o.name();
        }
    }
    const int next = game.bus->_currentCheckpointNumber;
    if (next < static_cast<int>(level->checkPoint.size())) {
        const float cp =
            game.road->path().nearest(level->checkPoint[static_cast<std::size_t>(next)]->transform().position()).along;
        EXPECT_LT(place.along + footprint.halfLength, cp) << "never ahead of the next checkpoint";
    }
    // At rest, and staying on the road: nothing fails.
    game.world().runFrames(60);
    EXPECT_LT(std::fabs(game.bus->vehicleController->speed()), 1.0f);
    EXPECT_FALSE(game.gm->levelFailed);
}

INSTANTIATE_TEST_SUITE_P(Table, BackOnTheRoadPlacement,
                         ::testing::Values(
                             // Driven 60 m, then off the road nose first into a building's face.
                             LiftCase{"AgainstAWall", 0,
                                      [](ShippedLevel& g) {
                                          g.driveAlongTo(60);
                                          g.place({14, 0, 62}, yaw(90));
                                      },
                                      true},
                             LiftCase{"OnItsSide", 0,
                                      [](ShippedLevel& g) {
                                          g.driveAlongTo(70);
                                          g.place(g.at() + Vec3{3, 1, 0}, Quat::fromEulerDegrees({0, 20, 90}));
                                      },
                                      true},
                             // On Level3's bridge, past the last checkpoint's place without having passed it: the lift
                             // goes back before that checkpoint and stays on the bridge.
                             LiftCase{"OnTheBridgeInsideItsGuardedArea", 2,
                                      [](ShippedLevel& g) {
                                          g.bus->_currentCheckpointNumber = 4;
                                          g.place({40, 0, 380}, yaw(90));
                                          g.world().runFrames(3);
                                      },
                                      true},
                             // Just past the first checkpoint without touching it: put back short of it.
                             LiftCase{"JustPastACheckpoint", 0,
                                      [](ShippedLevel& g) {
                                          g.driveAlongTo(80);
                                          g.place({0, 0, 97});
                                          g.world().runFrames(3);
                                      },
                                      true},
                             // Driven beside the coins, missing them: the last point passed lies over a coin's trigger,
                             // and the bus is put down clear of it.
                             LiftCase{"OverACoinsTrigger", 0,
                                      [](ShippedLevel& g) {
                                          g.driveAlongTo(50, 4.5f);
                                          ASSERT_NE(g.find("Levels/Level1/Coins/Coin4"), nullptr);
                                          g.place({6, 0, 50}, yaw(40));
                                      },
                                      true},
                             LiftCase{"DuringAPickUp", 0, [](ShippedLevel& g) { g.bus->isCheck = true; }, false},
                             LiftCase{"AfterTheFinish", 0, [](ShippedLevel& g) { g.bus->isLevelComplete = true; },
                                      false},
                             LiftCase{"AfterAFailure", 0, [](ShippedLevel& g) { g.gm->levelFailed = true; }, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BackOnTheRoad, TheClockKeepsRunningThroughALift) {
    ShippedLevel game(0);
    ASSERT_TRUE(game.ready());
    game.driveAlongTo(40);
    LevelProperties* level = game.gm->levels[0].get();
    const float before = level->_starttime;
    ASSERT_TRUE(game.road->tryLift());
    game.world().runFrames(60);
    EXPECT_NEAR(level->_starttime - before, 1.0f, 0.1f);
}

TEST(BackOnTheRoadHints, ThrottleAtAStandstillForThreeSecondsOffersTheLiftNamingItsKey) {
    ShippedLevel game(0);
    ASSERT_TRUE(game.ready());
    GameObject* hint = game.find("Canvas/HUD/LiftHint");
    ASSERT_NE(hint, nullptr);
    // Nose against a wall: the bus stands whatever the throttle does.
    engine::SceneObject& wall = game.world().createObject("TestWall");
    wall.transform().setPosition(game.at() + game.busObject().transform().rotation().rotate({0, 1, 6.3f}));
    wall.transform().setRotation(game.busObject().transform().rotation());
    game.world().addComponent<engine::BoxColliderComponent>(wall).setSize({12, 4, 1});
    game.world().awaken({&wall});
    game.bus->vehicleController->setDriverControls({.throttle = 1});
    // Into the wall, until it stands against it.
    int frames = 0;
    for (; frames < 600; ++frames) {
        game.world().step();
        if (frames > 30 && std::fabs(game.bus->vehicleController->speed()) < 0.2f) break;
    }
    ASSERT_LT(frames, 600) << "the bus never stood against the wall";
    game.world().runFrames(60 * 2 + 40);
    EXPECT_FALSE(hint->activeSelf()) << "not yet before 3 s";
    game.world().runFrames(40);
    ASSERT_TRUE(hint->activeSelf()) << "after 3 s";
    EXPECT_EQ(hint->GetComponent<Text>()->text(), "Stuck? Press R or Lift to get back on the road");
    game.bus->vehicleController->setDriverControls({});
    game.world().runFrames(2);
    EXPECT_FALSE(hint->activeSelf()) << "let go of the throttle, the line goes";
}

TEST(BackOnTheRoadHints, ACheckpointLeftMoreThanFifteenMetresBehindIsSaidUntilItIsPassed) {
    ShippedLevel game(0);
    ASSERT_TRUE(game.ready());
    GameObject* line = game.find("Canvas/HUD/MissedCheckpoint");
    ASSERT_NE(line, nullptr);
    // CP1 stands 90 m along: 100 m along is only 10 m past it.
    game.driveAlongTo(60);
    game.place({-3, 0, 100});
    game.world().runFrames(3);
    EXPECT_FALSE(line->activeSelf());
    game.place({-3, 0, 108});
    game.world().runFrames(3);
    ASSERT_TRUE(line->activeSelf());
    EXPECT_EQ(line->GetComponent<Text>()->text(), "Missed a checkpoint: turn back");
    // The finish touched early still does nothing.
    game.bus->OnTriggerEnter(*game.find("Levels/Level1/Finish"));
    game.world().runFrames(3);
    EXPECT_FALSE(game.gm->levelComplete);
    game.bus->OnTriggerEnter(*game.find("Levels/Level1/Checkpoints/CP1"));
    game.world().runFrames(3);
    EXPECT_FALSE(line->activeSelf()) << "passed: the line goes";
}

}  // namespace
}  // namespace br::app
