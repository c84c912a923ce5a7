// The window's input routing on a game session of the input fixtures (tests/frontend/fixtures/input),
// fed synthetic SDL events and keyboard states, with no window or GL: a menu of buttons laid out for
// Tab (scene 0) and the driving buttons of a level (scene 1). What the player saw is the UI collected
// for a 1280x720 window, as the frame composer keeps it.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/null/recording_log.h"
#include "frontend/frame_layout.h"
#include "frontend/input_router.h"
#include "session/game_classes.h"
#include "session/game_session.h"
#include "support/temp_dir.h"

namespace br::app::window::test {

inline const std::filesystem::path kInputFixtures =
    std::filesystem::path(BR_SOURCE_DIR) / "tests" / "frontend" / "fixtures" / "input";

inline constexpr int kMenuScene = 0;
inline constexpr int kDrivingScene = 1;
inline constexpr float kWindowWidth = 1280, kWindowHeight = 720;

class InputFixture : public ::testing::Test {
protected:
    void load(int buildIndex, bool pauseOnFocusLoss = true, const std::filesystem::path& content = kInputFixtures) {
        registerGameClasses();
        resetProcessState();
        SessionConfig config;
        config.contentDir = content;
        config.dataDir = dataDir_.path();
        session_ = std::make_unique<GameSession>(config);
        ASSERT_TRUE(session_->scenesReadable());
        ASSERT_TRUE(session_->world().loadSceneNow(buildIndex));
        feed_ = std::make_unique<InputFeed>(world(), nullptr);
        pads_ = std::make_unique<Gamepads>(dataDir_.path() / "gamecontrollerdb.txt", padLog_);
        router_ = std::make_unique<InputRouter>(InputRouter::Parts{.world = world(),
                                                                   .ads = ads_,
                                                                   .shown = shown_,
                                                                   .feed = *feed_,
                                                                   .pads = *pads_,
                                                                   .keys = keys_,
                                                                   .pause = {.audio = session_->audio(),
                                                                             .prefs = session_->prefs(),
                                                                             .keys = keys_,
                                                                             .hooks = {},
                                                                             .pauseOnFocusLoss = pauseOnFocusLoss}});
        see();
    }
    void TearDown() override {
        router_.reset();
        pads_.reset();
        feed_.reset();
        session_.reset();
    }

    engine::World& world() { return session_->world(); }
    GameSession& session() { return *session_; }
    InputRouter& router() { return *router_; }
    // What the player sees now becomes what clicks and the focus go by, as after a frame drawn.
    void see() {
        layoutFrame(world(), ads_.banners(), ads_.shownAd(), kWindowWidth, kWindowHeight, shown_,
                    router().touchControlsShown());
        router().followPanels();
    }
    // One frame: the keys held drive, the world steps (its queued pointer events among the first
    // things it does), and what it shows is seen.
    void frame() {
        router().drive(keyboard_);
        world().step();
        see();
    }

    void key(Uint32 type, SDL_Keycode sym, SDL_Scancode code = SDL_SCANCODE_UNKNOWN, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = type;
        e.key.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = code;
        e.key.keysym.mod = mod;
        router().handle(e);
    }
    void tap(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
        key(SDL_KEYDOWN, sym, SDL_SCANCODE_UNKNOWN, mod);
        key(SDL_KEYUP, sym, SDL_SCANCODE_UNKNOWN, mod);
    }
    void hold(SDL_Scancode code, bool down) { keyboard_[code] = down ? 1 : 0; }
    void mouse(Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.button.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(x);
        e.button.y = static_cast<int>(y);
        router().handle(e);
    }
    void click(float x, float y) {
        mouse(SDL_MOUSEBUTTONDOWN, x, y);
        mouse(SDL_MOUSEBUTTONUP, x, y);
    }
    void windowEvent(SDL_WindowEventID what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        router().handle(e);
    }

    engine::SceneObject& object(std::string_view path) {
        engine::SceneObject* o = world().findObject(path);
        if (!o) throw std::runtime_error("no object " + std::string(path));
        return *o;
    }
    engine::ButtonWidget& button(std::string_view path) { return *object(path).GetComponent<engine::ButtonWidget>(); }
    // Where the player saw the element at `path`: the centre of its rectangle, in window pixels.
    ScreenRect shownRect(std::string_view path) {
        engine::SceneObject& o = object(path);
        for (const UiItem& item : shown_.ui.items)
            if ((item.button && &item.button->gameObject() == &o) || (item.slider && &item.slider->gameObject() == &o))
                return item.rect;
        throw std::runtime_error("not shown: " + std::string(path));
    }
    // The name of the object the focus outline is on, or "" when none is shown.
    std::string outlined() {
        const auto rect = router().focus().outline();
        if (!rect) return "";
        for (const UiItem& item : shown_.ui.items)
            if (item.rect == *rect && (item.button || item.slider))
                return std::string(item.button ? item.button->gameObject().name() : item.slider->gameObject().name());
        return "?";
    }
    bool clicked(std::string_view name) { return object("Clicked/" + std::string(name)).activeSelf(); }

    // The ad network the router's clicks reach, stepped on a clock the test moves.
    sim_ads::Ticks now_{0};
    RecordingLog adLog_;
    sim_ads::SimAdClient ads_{{}, adLog_, [this] { return now_; }};
    void advanceAds(std::chrono::milliseconds by) {
        now_ += std::chrono::duration_cast<sim_ads::Ticks>(by);
        ads_.deliverDue();
    }

    ControlBindings keys_ = ControlBindings::defaults();
    std::array<std::uint8_t, SDL_NUM_SCANCODES> keyboard_{};
    ShownFrame shown_;

private:
    br::test::TempDir dataDir_;
    RecordingLog padLog_;
    std::unique_ptr<GameSession> session_;
    std::unique_ptr<InputFeed> feed_;
    std::unique_ptr<Gamepads> pads_;
    std::unique_ptr<InputRouter> router_;
};

}  // namespace br::app::window::test
