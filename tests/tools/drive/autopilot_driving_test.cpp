// The autopilot drives a physics bus by its controls along a driving line: it keeps to the line
// through bends, comes to a stop where the line ends, and creeps into a pick-up point whose marker
// still shows instead of driving through it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/null/recording_log.h"
#include "tools/drive/autopilot.h"
#include "tools/drive/driving_line_geometry.h"
#include "session/game_classes.h"
#include "backends/bullet_physics/bullet_physics_step.h"
#include "backends/bullet_physics/bullet_vehicle_controller.h"
#include "engine/builtin_components.h"
#include "engine/world.h"
#include "route/driving_line.h"
#include "route/pickup_properties.h"

namespace br::app {
namespace {

using engine::BoxColliderComponent;
using engine::RigidbodyComponent;
using engine::SceneObject;

// A bus of 8 t on a flat ground, and the line it is to drive.
struct Track {
    Track() {
        registerGameClasses();
        world.setPhysics(&physics);
        SceneObject& ground = world.createObject("Ground");
        ground.transform().setPosition({0, -0.5f, 0});
        world.addComponent<BoxColliderComponent>(ground).setSize({600, 1, 600});
        SceneObject& o = world.createObject("Bus");
        o.transform().setPosition({0, 0.3f, 0});
        o.setLayer(8);
        auto& box = world.addComponent<BoxColliderComponent>(o);
        box.setSize({2.5f, 3.2f, 11});
        box.setCenter({0, 1.6f, 0});
        world.addComponent<RigidbodyComponent>(o).setMass(8000);
        bus = &world.addComponent<BulletVehicleController>(o);
        bus->maxSpeed = 60;
        bus->engineTorque = 3000;
        busObject = &o;
    }

    void line(const std::vector<Vec3>& points) {
        SceneObject& l = world.createObject("DrivingLine");
        world.addComponent<DrivingLine>(l);
        for (std::size_t i = 0; i < points.size(); ++i)
            world.createObject("W" + std::to_string(i + 1), &l).transform().setPosition(points[i]);
        waypoints = points;
    }

    // Runs the autopilot frame by frame until `done` or `seconds` of game time have passed.
    template <class Done>
    void driveUntil(float seconds, Done done) {
        if (!awake) world.awaken(rootsOnce());
        awake = true;
        for (long long f = 0; f < static_cast<long long>(seconds * 60); ++f) {
            autopilot.act();
            world.step();
            const Vec3 at = busObject->transform().position();
            worstOffset = std::max(worstOffset, LinePath(waypoints).nearest(at).offset);
            topSpeed = std::max(topSpeed, bus->speed());
            if (done()) return;
        }
    }

    std::vector<SceneObject*> rootsOnce() {
        std::vector<SceneObject*> roots;
        for (const auto& r : world.roots()) roots.push_back(r.get());
        return roots;
    }

    Vec3 busAt() const { return busObject->transform().position(); }

    RecordingLog log;
    BulletPhysicsStep physics;  // outlives the world, whose teardown still runs steps
    engine::World world{Services{.log = &log}};
    Autopilot autopilot{world};  // one driver throughout, as in a run
    bool awake = false;
    BulletVehicleController* bus = nullptr;
    SceneObject* busObject = nullptr;
    std::vector<Vec3> waypoints;
    float worstOffset = 0;
    float topSpeed = 0;
};

struct LineCase {
    const char* name;
    std::vector<Vec3> points;
    float mostOffset;  // metres off the line at worst, corners cut included
};

class AutopilotFollowsLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(AutopilotFollowsLines, KeepsToTheLineAndStopsWhereItEnds) {
    const LineCase& c = GetParam();
    Track t;
    t.line(c.points);
    const Vec3 end = c.points.back();
    float stoppedFor = 0;
    t.driveUntil(90, [&] {
        const Vec3 d = t.busAt() - end;
        stoppedFor = std::hypot(d.x, d.z) < 6 && std::fabs(t.bus->speed()) < 0.5f ? stoppedFor + 1 / 60.0f : 0;
        return stoppedFor > 1;
    });
    const Vec3 d = t.busAt() - end;
    EXPECT_LT(std::hypot(d.x, d.z), 6) << c.name << ": the bus ended at " << t.busAt().x << ", " << t.busAt().z;
    EXPECT_GT(stoppedFor, 1) << c.name << ": the bus did not come to rest at the end";
    EXPECT_LT(t.worstOffset, c.mostOffset) << c.name;
    EXPECT_GT(t.topSpeed, 25) << c.name << ": the bus never got going";
}

INSTANTIATE_TEST_SUITE_P(
    Lines, AutopilotFollowsLines,
    ::testing::Values(LineCase{"straight", {{0, 0, 0}, {0, 0, 150}}, 1.0f},
                      LineCase{"right angle to the left", {{0, 0, 0}, {0, 0, 80}, {-80, 0, 80}}, 4.0f},
                      LineCase{"right angle to the right", {{0, 0, 0}, {0, 0, 80}, {80, 0, 80}}, 4.0f},
                      LineCase{
                          "s-bend", {{0, 0, 0}, {0, 0, 40}, {15, 0, 60}, {15, 0, 90}, {0, 0, 110}, {0, 0, 150}}, 3.0f},
                      LineCase{"hairpin", {{0, 0, 0}, {0, 0, 70}, {20, 0, 90}, {40, 0, 70}, {40, 0, 0}}, 4.5f}),
    [](const auto& info) {
        std::string n = info.param.name;
        std::replace_if(
            n.begin(), n.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
        return n;
    });

// A loop that ends beside its start, driven to the end; the bus is then put back at the start, as a
// retry does, and must drive the loop again rather than take itself to be at the end already.
TEST(AutopilotDriving, TakesUpALoopFromItsStartWhenPutBackThere) {
    Track t;
    t.line({{0, 0, 0}, {0, 0, 70}, {40, 0, 70}, {40, 0, -10}, {8, 0, -10}});
    const auto nearEnd = [&] {
        return std::hypot(t.busAt().x - 8, t.busAt().z + 10) < 4 && std::fabs(t.bus->speed()) < 0.5f;
    };
    t.driveUntil(120, nearEnd);
    ASSERT_TRUE(nearEnd()) << "the first lap did not end at the line's end";

    t.busObject->transform().setPosition({0, 0.3f, 0});
    t.busObject->transform().setRotation({});
    t.bus->setSpeed(0);
    float farthest = 0;
    t.driveUntil(60, [&] {
        farthest = std::max(farthest, t.busAt().z);
        return farthest > 60;
    });
    EXPECT_GT(farthest, 60) << "the bus stayed at " << t.busAt().x << ", " << t.busAt().z;
}

// A pick-up point's volume on the line: the game stops the bus there when it enters; the autopilot
// must arrive slowly enough to stop in it while its marker shows, and pass at speed once it is gone.
TEST(AutopilotDriving, CreepsIntoAPickUpPointOnlyWhileItsMarkerShows) {
    for (bool markerShown : {true, false}) {
        SCOPED_TRACE(markerShown ? "marker shown" : "marker hidden");
        Track fresh;
        fresh.line({{0, 0, 0}, {0, 0, 160}});
        SceneObject& point = fresh.world.createObject("Pickup");
        point.setLayer(11);
        point.transform().setPosition({0, 0, 90});
        auto& volume = fresh.world.addComponent<BoxColliderComponent>(point);
        volume.setSize({6, 4, 4});
        volume.setTrigger(true);
        SceneObject& marker = fresh.world.createObject("Marker", &point);
        marker.setActiveFlag(markerShown);
        fresh.world.addComponent<PickupProperties>(point).pickupPoint = marker.ref();

        float speedAtVolume = -1;
        fresh.driveUntil(60, [&] {
            // The bus's nose (5.5 m ahead of its centre) reaches the volume's near face.
            if (speedAtVolume < 0 && fresh.busAt().z + 5.5f >= 88) speedAtVolume = fresh.bus->speed();
            return speedAtVolume >= 0;
        });
        ASSERT_GE(speedAtVolume, 0) << "the bus never reached the pick-up point";
        if (markerShown)
            EXPECT_LT(speedAtVolume, 9);
        else
            EXPECT_GT(speedAtVolume, 30);
    }
}

// A bus caught where driving on cannot free it must back out and find the line again: nose against a
// wall across its way, and turned round on a road too narrow to turn on in one go.
struct StuckCase {
    const char* name;
    Vec3 busAt;
    float busHeadingDegrees;                   // about +Y; 0 faces +Z, along the line
    std::vector<std::pair<Vec3, Vec3>> walls;  // centre and size
    friend void PrintTo(const StuckCase& c, std::ostream* os) { *os << c.name; }
};

class AutopilotGetsUnstuck : public ::testing::TestWithParam<StuckCase> {};

TEST_P(AutopilotGetsUnstuck, BacksOutAndDrivesOnAlongTheLine) {
    const StuckCase& c = GetParam();
    Track t;
    t.line({{0, 0, 0}, {0, 0, 200}});
    for (std::size_t i = 0; i < c.walls.size(); ++i) {
        SceneObject& wall = t.world.createObject("Wall" + std::to_string(i));
        wall.transform().setPosition(c.walls[i].first);
        t.world.addComponent<BoxColliderComponent>(wall).setSize(c.walls[i].second);
    }
    t.busObject->transform().setPosition(c.busAt);
    t.busObject->transform().setRotation(Quat::fromEulerDegrees({0, c.busHeadingDegrees, 0}));
    t.driveUntil(90, [&] { return t.busAt().z > 120; });
    EXPECT_GT(t.busAt().z, 120) << c.name << ": the bus is held at " << t.busAt().x << ", " << t.busAt().z;
}

INSTANTIATE_TEST_SUITE_P(
    Blocked, AutopilotGetsUnstuck,
    ::testing::Values(
        // Square across the line, a metre ahead of the nose: too close to steer round.
        StuckCase{"nose against a wall across the line", {0, 0.3f, 10}, 90, {{{7.5f, 2, 10}, {1, 4, 30}}}},
        // Facing back down a road walled on both sides, too narrow to turn round on in one go.
        StuckCase{"turned round on a narrow road",
                  {0, 0.3f, 40},
                  180,
                  {{{-7, 2, 100}, {1, 4, 300}}, {{7, 2, 100}, {1, 4, 300}}}}),
    [](const auto& info) {
        std::string n = info.param.name;
        std::replace_if(
            n.begin(), n.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
        return n;
    });

}  // namespace
}  // namespace br::app
