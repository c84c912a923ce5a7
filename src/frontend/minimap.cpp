/*
 * Turns the running level into a flat list of window-pixel marks, then draws that list.
 * collectMinimap reads the world, gathers the points that matter, fits them into one square plate
 * and returns a MinimapView; paintMinimap takes that view alone and never touches the world. A
 * view returned early keeps shown false, and the painter then draws nothing. Sizes are in
 * reference pixels, scaled once when the plate is placed.
 */
#include "frontend/minimap.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "render/scene_view.h"
#include "platform/physics.h"
#include "route/back_on_the_road.h"
#include "route/driving_line.h"
#include "route/p_bus_properties.h"
#include "screens/game_play_ui_manager.h"

namespace br::app::window {
namespace {

// A checkpoint counts while its gate can still be touched: passed ones are hidden, and those past
// the level's count keep their colliders off.
bool reachable(const GameObject& o) {
    // A checkpoint with no BoxCollider is judged by being active alone.
    const auto* c = o.GetComponent<BoxCollider>();
    return o.activeInHierarchy() && (!c || c->isActiveAndEnabled());
}

// Starts inside out, so the first add sets all four sides. With no point added the sides stay
// infinite, so at least one add must come before they are read. Height (y) plays no part.
struct Bounds {
    float minX = INFINITY, maxX = -INFINITY, minZ = INFINITY, maxZ = -INFINITY;
    void add(Vec3 p) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.z);
        maxZ = std::max(maxZ, p.z);
    }
};

constexpr float kLeastSpan = 40;  // metres across, so a short level is not drawn as a blur of dots
constexpr float kMargin = 0.1f;   // of the plate, on each side

}  // namespace

MinimapView collectMinimap(const engine::World& world, float windowWidth, float windowHeight) {
    return collectMinimap(world, fullWindow(windowWidth, windowHeight));
}

MinimapView collectMinimap(const engine::World& world, const ScreenRect& area) {
    MinimapView view;
    VehicleController* bus = render::activeVehicle(world);
    if (!bus) return view;
    const auto* props = bus->GetComponent<pBusProperties>();
    if (props && props->isLevelComplete) return view;
    // The map belongs to the HUD: hidden with it (an outcome screen, the pre-game panels).
    if (const GamePlayUIManager* screen = GamePlayUIManager::instance.get())
        if (const GameObject* hud = screen->gamePanel.get(); hud && !hud->activeInHierarchy()) return view;

    // Passed gates are dropped here, so the map refits to what is left as the level goes on.
    std::vector<GameObject*> gates;
    for (GameObject* o : world.objectsWithTag("Checkpoint"))
        if (reachable(*o)) gates.push_back(o);
    std::vector<GameObject*> finishes;
    for (GameObject* o : world.objectsWithTag("finish"))
        if (o->activeInHierarchy()) finishes.push_back(o);
    if (gates.empty() && finishes.empty()) return view;

    std::vector<Vec3> line;
    if (const DrivingLine* l = world.componentsOnActiveObjects<DrivingLine>().front())
        for (GameObject* w : l->waypoints()) line.push_back(w->transform().position());

    Bounds b;
    const Vec3 busAt = bus->transform().position();
    // The bus counts towards the fit, so it stays on the plate even when driven far off the route;
    // the rest shrinks to make room.
    b.add(busAt);
    for (GameObject* g : gates) b.add(g->transform().position());
    for (GameObject* f : finishes) b.add(f->transform().position());
    for (Vec3 p : line) b.add(p);
    // One span serves both axes, so the route keeps its proportions: 200 by 100 metres gives 200.
    // The 40 metre floor also keeps toMap from dividing by zero when all points coincide.
    const float span = std::max({kLeastSpan, b.maxX - b.minX, b.maxZ - b.minZ});
    const float midX = (b.minX + b.maxX) / 2, midZ = (b.minZ + b.maxZ) / 2;

    const float scale = uiScale(area.w, area.h);
    view.shown = true;
    view.plate = {area.x + kMinimapLeft * scale, area.y + kMinimapTop * scale, kMinimapSize * scale,
                  kMinimapSize * scale};
    const float inner = view.plate.w * (1 - 2 * kMargin);
    // At scale 1 in an area starting at 0, the plate runs from x 16 to 206 and inner is 152. A
    // point half a span east of the middle lands at 16 + 95 + 76 = 187, 19 pixels inside the edge.
    // The z term is subtracted because window y grows downward while north is up.
    auto toMap = [&](Vec3 p) {
        return MapPoint{view.plate.x + view.plate.w / 2 + (p.x - midX) / span * inner,
                        view.plate.y + view.plate.h / 2 - (p.z - midZ) / span * inner};
    };

    for (Vec3 p : line) view.route.push_back(toMap(p));
    // Stays null without bus properties; no gate then matches it and all are drawn as plain
    // checkpoints.
    const GameObject* next = props ? props->_checkpoint.get() : nullptr;
    const BackOnTheRoad* road = BackOnTheRoad::instance.get();
    const auto nextKind =
        road && road->missedCheckpoint() ? MapMark::Kind::MissedCheckpoint : MapMark::Kind::NextCheckpoint;
    for (GameObject* g : gates) {
        const MapPoint at = toMap(g->transform().position());
        view.marks.push_back({g == next ? nextKind : MapMark::Kind::Checkpoint, at.x, at.y});
    }
    for (GameObject* f : finishes) {
        const MapPoint at = toMap(f->transform().position());
        view.marks.push_back({MapMark::Kind::Finish, at.x, at.y});
    }
    // The bus's forward axis turned into the world. Taking atan2 of x over z measures from north,
    // clockwise: facing +X gives a quarter turn, pointing right on the map.
    const Vec3 ahead = bus->transform().rotation().rotate({0, 0, 1});
    const MapPoint at = toMap(busAt);
    view.marks.push_back({MapMark::Kind::Bus, at.x, at.y, std::atan2(ahead.x, ahead.z)});
    return view;
}

void paintMinimap(const MinimapView& view, ImDrawList& list) {
    if (!view.shown) return;
    const ScreenRect& p = view.plate;
    // Recovers the UI scale from the plate itself: a plate 285 pixels wide gives 1.5.
    const float unit = p.w / kMinimapSize;  // one reference pixel
    const float rounding = 10 * unit;
    list.AddRectFilled({p.x, p.y}, {p.x + p.w, p.y + p.h}, IM_COL32(16, 22, 30, 190), rounding);
    list.AddRect({p.x, p.y}, {p.x + p.w, p.y + p.h}, IM_COL32(255, 255, 255, 120), rounding, 0, 2 * unit);
    // Must be matched by the PopClipRect at the end, or whatever is drawn into this list
    // afterwards stays cut to the plate.
    list.PushClipRect({p.x, p.y}, {p.x + p.w, p.y + p.h}, true);

    // A line needs two points; a shorter route leaves just the marks.
    if (view.route.size() >= 2) {
        std::vector<ImVec2> points;
        for (const MapPoint& r : view.route) points.emplace_back(r.x, r.y);
        list.AddPolyline(points.data(), static_cast<int>(points.size()), IM_COL32(150, 160, 175, 230), 0, 5 * unit);
    }
    for (const MapMark& m : view.marks) {
        const ImVec2 c(m.x, m.y);
        switch (m.kind) {
            case MapMark::Kind::Checkpoint: list.AddCircleFilled(c, 5 * unit, IM_COL32(60, 220, 100, 255)); break;
            case MapMark::Kind::NextCheckpoint:
                list.AddCircleFilled(c, 6 * unit, IM_COL32(60, 220, 100, 255));
                list.AddCircle(c, 10 * unit, IM_COL32(255, 255, 255, 255), 0, 2 * unit);
                break;
            case MapMark::Kind::MissedCheckpoint:
                // Behind the bus: ringed twice in the HUD's warning colour, so it reads at a glance.
                list.AddCircleFilled(c, 6 * unit, IM_COL32(255, 140, 70, 255));
                list.AddCircle(c, 10 * unit, IM_COL32(255, 140, 70, 255), 0, 3 * unit);
                list.AddCircle(c, 14 * unit, IM_COL32(255, 255, 255, 200), 0, 2 * unit);
                break;
            case MapMark::Kind::Finish:
                list.AddRectFilled({c.x - 7 * unit, c.y - 7 * unit}, {c.x + 7 * unit, c.y + 7 * unit},
                                   IM_COL32(255, 200, 30, 255), 2 * unit);
                break;
            case MapMark::Kind::Bus: {
                // A triangle pointing where the bus heads; map up is north, angles run clockwise.
                const float s = std::sin(m.heading), co = std::cos(m.heading);
                // Turns an offset around the mark's centre. With a heading of a quarter turn the
                // nose (0, -r) becomes (r, 0), to the right.
                auto turned = [&](float x, float y) { return ImVec2(c.x + x * co - y * s, c.y + x * s + y * co); };
                const float r = 9 * unit;
                list.AddTriangleFilled(turned(0, -r), turned(r * 0.7f, r * 0.8f), turned(-r * 0.7f, r * 0.8f),
                                       IM_COL32(255, 120, 20, 255));
                list.AddTriangle(turned(0, -r), turned(r * 0.7f, r * 0.8f), turned(-r * 0.7f, r * 0.8f),
                                 IM_COL32(255, 255, 255, 255), 1.5f * unit);
                break;
            }
        }
    }
    list.PopClipRect();
}

}  // namespace br::app::window
