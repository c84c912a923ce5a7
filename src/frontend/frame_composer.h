// The draw phase of a frame in the window, in this order: the UI and the minimap collected for the
// window's size (and kept as what the player saw), the 3D view under a veil when a panel covers the
// whole window, the minimap, the UI with its pressed and hovered controls, the look stick, the focus
// outline, the ads over all the game's UI, as a phone's ad views are, and the pause panel on top.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "backends/sim_ads/sim_ad_client.h"
#include "engine/world.h"
#include "frontend/gl_window.h"
#include "frontend/input_router.h"
#include "frontend/shown_frame.h"
#include "render/scene_renderer.h"

namespace br::app::window {

class FrameComposer {
public:
    // The 3D view's models and textures come from `contentDir`; throws when its shaders do not build.
    FrameComposer(GlWindow& window, engine::World& world, sim_ads::SimAdClient& ads, ShownFrame& shown,
                  const std::filesystem::path& contentDir, IDeviceLog& log)
        : window_(window), world_(world), ads_(ads), shown_(shown), renderer_(contentDir, log) {}

    // `input` gives the pointer's, the focus's and the pause's state to draw, and the look stick.
    void draw(InputRouter& input, const InputFeed& feed);
    // Asked in each draw phase: the ghost bus to draw, and the time against it to show on the HUD.
    void setGhostSource(std::function<std::optional<render::GhostDraw>()> ghost,
                        std::function<std::optional<std::string>()> difference) {
        ghost_ = std::move(ghost);
        difference_ = std::move(difference);
    }

private:
    void paintDifference(const std::string& text, float windowWidth, float windowHeight);

    GlWindow& window_;
    engine::World& world_;
    sim_ads::SimAdClient& ads_;
    ShownFrame& shown_;
    render::SceneRenderer renderer_;
    std::function<std::optional<render::GhostDraw>()> ghost_;
    std::function<std::optional<std::string>()> difference_;
};

}  // namespace br::app::window
