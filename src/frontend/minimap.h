// The small map of the route in the window's top-left corner, below the level's captions: the
// level's driving line, its checkpoints still to pass (the next one ringed), the finish and the bus
// with its heading, north (+Z) up. Plain data built from a world in the draw phase, painted by
// paintMinimap; shown only with the HUD, while a bus drives a level that has a checkpoint or a finish
// to reach.
#pragma once

#include <vector>

#include "frontend/window_layout.h"
#include "engine/world.h"

struct ImDrawList;

namespace br::app::window {

struct MapPoint {
    float x = 0, y = 0;  // window pixels
    friend bool operator==(MapPoint, MapPoint) = default;
};

struct MapMark {
    // MissedCheckpoint: the next checkpoint, left behind the bus (the HUD says "turn back").
    enum class Kind { Checkpoint, NextCheckpoint, MissedCheckpoint, Finish, Bus };
    Kind kind = Kind::Checkpoint;
    float x = 0, y = 0;  // window pixels
    float heading = 0;   // the bus's, radians clockwise from up on the map
};

struct MinimapView {
    bool shown = false;
    ScreenRect plate;             // window pixels
    std::vector<MapPoint> route;  // the driving line, window pixels
    std::vector<MapMark> marks;   // in drawing order: checkpoints, the finish, the bus last
};

// Its size and place in reference pixels (1280x720), scaled as the UI is.
inline constexpr float kMinimapSize = 190;
inline constexpr float kMinimapLeft = 16, kMinimapTop = 150;

MinimapView collectMinimap(const engine::World& world, float windowWidth, float windowHeight);
// Placed in `area`, the part of the window the ads leave free, as the rest of the HUD is.
MinimapView collectMinimap(const engine::World& world, const ScreenRect& area);
void paintMinimap(const MinimapView& view, ImDrawList& list);

}  // namespace br::app::window
