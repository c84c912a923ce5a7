// The route's small map: where its marks land for the bus, the gates still to pass and the finish,
// which gates it leaves out, and when it is not shown at all.
#include "frontend/minimap.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/builtin_components.h"
#include "platform/null/kinematic_vehicle.h"
#include "engine/world.h"
#include "platform/null/recording_log.h"
#include "route/driving_line.h"

namespace br::app::window::test {
namespace {

using engine::SceneObject;
using Kind = MapMark::Kind;

// Objects made by the helpers wait in `roots` until map() wakes them and collects the view, so a
// test can set tags, colliders and active flags first. In the world +Z is north and +X is east.
// The log is declared before the world that points to it.
class WindowMinimap : public ::testing::Test {
protected:
    SceneObject& tagged(const std::string& name, const std::string& tag, Vec3 at, bool collider = true) {
        SceneObject& o = world.createObject(name);
        o.setTag(tag);
        o.transform().setPosition(at);
        if (collider) world.addComponent<engine::BoxColliderComponent>(o).setTrigger(true);
        roots.push_back(&o);
        return o;
    }
    SceneObject& bus(Vec3 at, float yaw = 0) {
        SceneObject& o = world.createObject("Bus");
        o.transform().setPosition(at);
        o.transform().setRotation(Quat::fromEulerDegrees({0, yaw, 0}));
        world.addComponent<null::KinematicVehicle>(o);
        roots.push_back(&o);
        return o;
    }
    MinimapView map(float w = 1280, float h = 720) {
        world.awaken(roots);
        // Cleared so that a second map() in the same test wakes just the objects added since.
        roots.clear();
        return collectMinimap(world, w, h);
    }
    // The pointers go into v.marks, so the view has to be kept in a variable for as long as they
    // are used; with a temporary they would dangle.
    static std::vector<const MapMark*> of(const MinimapView& v, Kind k) {
        std::vector<const MapMark*> out;
        for (const auto& m : v.marks)
            if (m.kind == k) out.push_back(&m);
        return out;
    }

    RecordingLog log;
    engine::World world{Services{.log = &log}};
    std::vector<SceneObject*> roots;
};

TEST_F(WindowMinimap, MarksLieNorthUpAroundTheBusInsideThePlate) {
    // Facing east matters here: on a map that turned with the bus, the northern gate would lie to
    // its left instead of straight up.
    bus({0, 0, 0}, 90);
    tagged("North", "Checkpoint", {0, 0, 100});
    tagged("East", "Checkpoint", {60, 0, 0});
    tagged("Finish", "finish", {-40, 0, -20});
    const MinimapView v = map();
    ASSERT_TRUE(v.shown);
    EXPECT_EQ(v.plate, (ScreenRect{kMinimapLeft, kMinimapTop, kMinimapSize, kMinimapSize}));

    const auto gates = of(v, Kind::Checkpoint);
    ASSERT_EQ(gates.size(), 2u);
    const MapMark& bus = v.marks.back();
    ASSERT_EQ(bus.kind, Kind::Bus) << "the bus is drawn last, over everything";
    EXPECT_LT(gates[0]->y, bus.y) << "north is up";
    EXPECT_NEAR(gates[0]->x, bus.x, 1e-3f);
    EXPECT_GT(gates[1]->x, bus.x) << "east is right";
    const auto finish = of(v, Kind::Finish);
    ASSERT_EQ(finish.size(), 1u);
    EXPECT_LT(finish[0]->x, bus.x);
    EXPECT_GT(finish[0]->y, bus.y);
    EXPECT_NEAR(bus.heading, 3.14159265f / 2, 1e-4f) << "facing east turns the arrow a quarter clockwise";
    for (const auto& m : v.marks) {
        EXPECT_TRUE(v.plate.contains(m.x, m.y)) << "every mark within the plate";
    }
}

TEST_F(WindowMinimap, GatesThatCannotBeTouchedAreLeftOutAndTheRouteIsDrawn) {
    bus({0, 0, 0});
    tagged("Open", "Checkpoint", {0, 0, 50});
    tagged("Hidden", "Checkpoint", {0, 0, 60}).SetActive(false);
    // This gate is active but its collider is off, so the bus could not trigger it; the one above
    // is left out for being inactive.
    tagged("Later", "Checkpoint", {0, 0, 70}).GetComponent<engine::BoxColliderComponent>()->setEnabled(false);
    SceneObject& line = world.createObject("Line");
    world.addComponent<DrivingLine>(line);
    for (float z : {0.0f, 40.0f, 80.0f}) world.createObject("Waypoint", &line).transform().setLocalPosition({0, 0, z});
    // Just the parent is handed over to be woken. The waypoints are its children, and their order
    // gives route[0] at z 0 and route[2] at z 80.
    roots.push_back(&line);
    const MinimapView v = map();
    EXPECT_EQ(of(v, Kind::Checkpoint).size(), 1u) << "only the gate the bus can still pass";
    ASSERT_EQ(v.route.size(), 3u);
    EXPECT_GT(v.route[0].y, v.route[2].y) << "the line runs north, up the map";
}

TEST_F(WindowMinimap, ScalesWithTheWindowAsTheUiDoes) {
    bus({0, 0, 0});
    tagged("Gate", "Checkpoint", {0, 0, 50});
    const MinimapView v = map(1920, 1080);
    // Both ratios, 1920 / 1280 and 1080 / 720, are 1.5, and the plate's distance from the corner
    // grows along with its size.
    EXPECT_EQ(v.plate, (ScreenRect{kMinimapLeft * 1.5f, kMinimapTop * 1.5f, kMinimapSize * 1.5f, kMinimapSize * 1.5f}));
}

TEST_F(WindowMinimap, NotShownWithoutABusOrWithoutAnywhereToDrive) {
    tagged("Gate", "Checkpoint", {0, 0, 50});
    EXPECT_FALSE(map().shown) << "no bus";
    bus({0, 0, 0});
    // The first map() has already woken the gate, so it is looked up and switched off, and the
    // next call wakes the bus alone.
    world.findObject("Gate")->SetActive(false);
    EXPECT_FALSE(map().shown) << "no gate and no finish";
}

}  // namespace
}  // namespace br::app::window::test
