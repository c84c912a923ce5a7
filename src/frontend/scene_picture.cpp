#include "frontend/scene_picture.h"

#include <SDL.h>
#include <imgui.h>

#include <exception>
#include <string>

#include "render/scene_renderer.h"
#include "frontend/frame_layout.h"
#include "frontend/ad_layout.h"
#include "frontend/ad_painter.h"
#include "frontend/minimap.h"
#include "frontend/screenshot.h"
#include "frontend/ui_painter.h"
#include "frontend/ui_veil.h"
#include "frontend/ui_view.h"
#include "frontend/window_layout.h"
#include "backends/system/build_settings.h"

namespace br::app::window {

namespace {
bool sameSize(PixelSize a, PixelSize b) { return a.width == b.width && a.height == b.height; }
}  // namespace

ScenePicture::ScenePicture() = default;
ScenePicture::~ScenePicture() = default;

bool ScenePicture::take(GameSession& session, const std::filesystem::path& file, PixelSize size, std::string& error) {
    if (!window_) {
        std::string whyNot;
        window_ = GlWindow::open(BuildSettings().productName(), size, whyNot);
        if (!window_) {
            error = "no window could be opened (" + whyNot + ")";
            return false;
        }
    }
    if (!sameSize(window_->windowSize(), size)) SDL_SetWindowSize(window_->sdl(), size.width, size.height);
    // A window manager or a small display may keep the window smaller than asked; a picture of
    // another size would be read as the asked one.
    if (const PixelSize got = window_->windowSize(); !sameSize(got, size)) {
        error = "the window is " + std::to_string(got.width) + "x" + std::to_string(got.height) + ", not the " +
                std::to_string(size.width) + "x" + std::to_string(size.height) + " asked for";
        return false;
    }
    engine::World& world = session.world();
    const float w = static_cast<float>(size.width), h = static_cast<float>(size.height);
    window_->fitFontTo(uiScale(w, h));
    try {
        // A renderer of the session's own content and log: each scenario file may name another.
        render::SceneRenderer renderer(session.config().contentDir, session.log());
        window_->beginFrame();
        // Drawn as the window draws a frame, a full-window panel mixed into the 3D view included.
        // Laid out around the session's banners, as the window lays it out.
        ShownFrame shown;
        layoutFrame(world, session.ads().banners(), session.ads().shownAd(), w, h, shown);
        UiFrame& ui = shown.ui;
        const MinimapView map = collectMinimap(world, uiArea(shown.ads, w, h));
        renderer.draw(world, window_->drawableSize(), map.shown ? Color{0, 0, 0, 0} : takeVeil(ui, w, h));
        ImDrawList& list = *ImGui::GetBackgroundDrawList();
        paintMinimap(map, list);
        paintUi(ui, list, window_->font(), PaintState{});
        // The ads over all of it, as the window lays them over the game's UI: a picture without the
        // banner would show controls the banner hides.
        AdFrame ads;
        layoutAds(session.ads().banners(), session.ads().shownAd(), w, h, uiScale(w, h), ads);
        paintAds(ads, w, h, uiScale(w, h), list, window_->font());
        window_->endFrame();
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    const bool written = writeScreenshot(file, window_->drawableSize(), error);
    window_->swap();
    return written;
}

}  // namespace br::app::window
