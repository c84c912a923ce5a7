// The driving line's path is kept while its waypoints stand still and is built again the moment one
// moves (or the holder itself does); the nearest place to a fixed point follows the point and the
// path, never an older one of either.
#include "route/line_path_cache.h"

#include <gtest/gtest.h>

#include "engine/world.h"
#include "platform/null/recording_log.h"
#include "route/driving_line.h"

namespace br {
namespace {

using engine::SceneObject;

class LinePathCacheTest : public ::testing::Test {
protected:
    LinePathCacheTest() {
        holder = &world.createObject("Line");
        line = &world.addComponent<DrivingLine>(*holder);
        for (float z : {0.0f, 40.0f, 80.0f}) {
            waypoints.push_back(&world.createObject("Waypoint", holder));
            waypoints.back()->transform().setLocalPosition({0, 0, z});
        }
        world.awaken({holder});
    }
    RecordingLog log;
    engine::World world{Services{.log = &log}};
    SceneObject* holder = nullptr;
    DrivingLine* line = nullptr;
    std::vector<SceneObject*> waypoints;
    LinePathCache cache;
};

TEST_F(LinePathCacheTest, ThePathFollowsAWaypointOrTheHolderMovedAndIsKeptOtherwise) {
    const LinePath& first = cache.pathOf(*line);
    EXPECT_FLOAT_EQ(first.length(), 80);
    const LinePath* kept = &cache.pathOf(*line);
    EXPECT_EQ(kept, cache.last());
    EXPECT_FLOAT_EQ(kept->length(), 80);

    waypoints[2]->transform().setLocalPosition({30, 0, 40});  // the last leg turns right
    EXPECT_FLOAT_EQ(cache.pathOf(*line).length(), 70) << "a moved waypoint is read at once";
    EXPECT_FLOAT_EQ(cache.pathOf(*line).points()[2].x, 30);

    holder->transform().setPosition({100, 0, 0});
    EXPECT_FLOAT_EQ(cache.pathOf(*line).points()[0].x, 100) << "so is a moved holder";
}

TEST_F(LinePathCacheTest, TheNearestPlaceToAPointFollowsThePointAndThePath) {
    cache.pathOf(*line);
    const SlotId stop = line->slot();  // any fixed point's key
    EXPECT_FLOAT_EQ(cache.nearestTo(stop, {3, 0, 20}).along, 20);
    EXPECT_FLOAT_EQ(cache.nearestTo(stop, {3, 0, 20}).offset, 3);
    EXPECT_FLOAT_EQ(cache.nearestTo(stop, {3, 0, 60}).along, 60) << "the point moved";

    waypoints[0]->transform().setLocalPosition({0, 0, 20});  // the line now starts 20 m on
    cache.pathOf(*line);
    EXPECT_FLOAT_EQ(cache.nearestTo(stop, {3, 0, 60}).along, 40) << "the path moved under the point";
}

}  // namespace
}  // namespace br
