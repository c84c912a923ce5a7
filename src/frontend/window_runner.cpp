#include "frontend/window_runner.h"

#include <SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>

#include "frontend/ad_layout.h"
#include "tools/drive/autopilot.h"
#include "session/game_pause.h"
#include "frontend/ad_painter.h"
#include "frontend/gamepads.h"
#include "frontend/input_feed.h"
#include "frontend/pause_panel.h"
#include "frontend/window_placement.h"
#include "render/scene_renderer.h"
#include "render/scene_view.h"
#include "frontend/screenshot.h"
#include "frontend/minimap.h"
#include "frontend/ui_painter.h"
#include "frontend/ui_veil.h"
#include "frontend/ui_view.h"
#include "route/back_on_the_road.h"
#include "screens/driving_hints.h"
#include "engine/flicks.h"

namespace br::app::window {

namespace {

constexpr Uint64 kMaxFramesPerSecond = 120;

// The element a mouse button went down on, by handle, so it stays valid when the element goes.
struct Press {
    Ref<engine::ButtonWidget> button;
    Ref<engine::SliderWidget> slider;
    bool any() const { return button.id().generation != 0 || slider.id().generation != 0; }
};

bool sameElement(const UiItem& item, const Press& press) {
    return (press.button.id().generation != 0 && item.button == press.button) ||
           (press.slider.id().generation != 0 && item.slider == press.slider);
}

std::optional<int> itemOf(const UiFrame& frame, const Press& press) {
    if (!press.any()) return std::nullopt;
    for (int i = 0; i < static_cast<int>(frame.items.size()); ++i)
        if (sameElement(frame.items[i], press)) return i;
    return std::nullopt;
}

class FrontEnd {
public:
    // `pauseOnFocusLoss` is off in a counted run, whose frames must not depend on the desktop; so is
    // `placement` (null), since its picture is compared at the size it asked for.
    FrontEnd(GlWindow& window, GameSession& session, bool pauseOnFocusLoss, WindowPlacement* placement)
        : window_(window),
          world_(session.world()),
          ads_(session.ads()),
          renderer_(session.config().contentDir, session.log()),
          keys_(placement ? placement->keys() : ownKeys_),
          pause_(world_, soundHolder(session.audio())),
          panel_(pause_, session.audio(), session.prefs(), keys_, panelHooks(placement)),
          pauseOnFocusLoss_(pauseOnFocusLoss),
          placement_(placement),
          pads_(session.config().dataDir / "gamecontrollerdb.txt", session.log()) {
        world_.setDrawHook([this] { draw(); });
    }
    ~FrontEnd() { world_.setDrawHook(nullptr); }

    bool paused() const { return pause_.paused(); }

    // False once the player has asked to quit.
    bool handleEvents() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            ImGui_ImplSDL2_ProcessEvent(&e);
            // The UI layer presses a focused item with Space; players reach for Enter too.
            if (pause_.paused() && (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) &&
                (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)) {
                SDL_Event space = e;
                space.key.keysym.sym = SDLK_SPACE;
                space.key.keysym.scancode = SDL_SCANCODE_SPACE;
                ImGui_ImplSDL2_ProcessEvent(&space);
            }
            // A key being rebound takes the next key pressed, whatever it does otherwise.
            if (e.type == SDL_KEYDOWN && !e.key.repeat && panel_.capturingKey()) {
                if (e.key.keysym.sym == SDLK_ESCAPE)
                    panel_.cancelCapture();
                else
                    panel_.captureKey(e.key.keysym.scancode);
                continue;
            }
            // So does a pad control being rebound: the next button pressed, or stick or trigger
            // pushed well past its dead zone; B or Start keeps the one there.
            if (panel_.capturingPad() && capturePadControl(e)) continue;
            input_.handle(e);
            if (placement_) placement_->follow(e);
            if (const auto press = pads_.handle(e)) padPress(*press);
            if (e.type == SDL_KEYDOWN && !e.key.repeat && !pause_.paused()) keyNavigation(e.key.keysym);
            switch (e.type) {
                case SDL_QUIT:
                    quit_ = true;
                    break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
                    // In the menu there is nothing to stop; a level in progress waits for the player.
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && pauseOnFocusLoss_ && !pause_.inMenu())
                        pause();
                    break;
                case SDL_KEYDOWN:
                    // Escape pauses rather than quits, so a level in progress is never lost by it.
                    if (e.key.keysym.sym == SDLK_ESCAPE && !e.key.repeat) pause_.paused() ? panel_.back() : pause();
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    // While paused the panel (drawn by the UI layer) takes the pointer.
                    if (e.button.button == SDL_BUTTON_LEFT && !pause_.paused()) {
                        focusShown_ = false;
                        pointerDown(e.button.x, e.button.y);
                    }
                    break;
                case SDL_MOUSEMOTION:
                    mouseX_ = static_cast<float>(e.motion.x);
                    mouseY_ = static_cast<float>(e.motion.y);
                    if (press_.slider) dragSlider(mouseX_);
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.button == SDL_BUTTON_LEFT) pointerUp(e.button.x, e.button.y);
                    break;
                default:
                    break;
            }
        }
        const PixelSize size = window_.drawableSize();
        input_.beforeFrame(size.width, size.height);
        return !quit_;
    }

    // The player's keys (arrows or WASD and Space unless rebound) press and release the scene's
    // driving buttons (throttle, brake, left, right, hand brake), so a key acts as the on-screen
    // button does, feedback included. A scene without driving buttons has its active vehicle's
    // inputs set from the keys directly.
    void driveFromKeyboard() {
        if (pause_.paused()) return;
        const Uint8* keys = SDL_GetKeyboardState(nullptr);
        // The player's keys, in the order of the driving buttons.
        bool now[kDrivingKeys] = {};
        for (int i = 0; i < kDrivingKeys; ++i)
            for (int code : keys_.of(static_cast<DrivingAction>(i))) now[i] = now[i] || (code > 0 && keys[code]);
        // A gamepad presses the same buttons as the keys: either holds them.
        const PadDriving pad = drivingFrom(pads_.reading(), keys_);
        for (int i = 0; i < kDrivingKeys; ++i) now[i] = now[i] || pad.held[i];
        liftOnPress(keys, pad);
        engine::DrivingInputs* controls = nullptr;
        for (engine::DrivingInputs* c : world_.componentsOf<engine::DrivingInputs>()) {
            controls = c;
            break;
        }
        if (controls) {
            const Ref<Button> buttons[kDrivingKeys] = {controls->throttle, controls->brake, controls->left,
                                                       controls->right, controls->handbrake};
            for (int i = 0; i < kDrivingKeys; ++i) {
                if (now[i] == keysHeld_[i]) continue;
                keysHeld_[i] = now[i];
                world_.queuePointerEvent([button = buttons[i], down = now[i]] {
                    if (Button* b = button.get()) down ? b->pointerDown() : b->pointerUp();
                });
            }
            padAnalog(keys, pad);
            return;
        }
        VehicleController* vehicle = render::activeVehicle(world_);
        if (!vehicle) return;
        // Driven directly, the pad's triggers and stick keep their in-between values.
        auto amount = [](bool key, float analog) { return std::max(key ? 1.0f : 0.0f, analog); };
        const float steer = std::clamp((now[3] ? 1.0f : 0.0f) - (now[2] ? 1.0f : 0.0f) + pad.steer, -1.0f, 1.0f);
        vehicle->setDriverControls({amount(now[0], pad.throttle), amount(now[1], pad.brake), now[4] ? 1.0f : 0.0f,
                                    steer});
    }

    // The lift key or pad button, on its press: the bus back on the road, as the HUD's Lift does.
    void liftOnPress(const Uint8* keys, const PadDriving& pad) {
        bool held = pad.held[static_cast<int>(DrivingAction::Lift)];
        for (int code : keys_.of(DrivingAction::Lift)) held = held || (code > 0 && keys[code]);
        const bool pressed = held && !liftHeld_;
        liftHeld_ = held;
        DrivingHints::liftKeyName = keyName(keys_.of(DrivingAction::Lift)[0]);
        if (DrivingHints::liftKeyName.empty()) DrivingHints::liftKeyName = padInputName(keys_.padOf(DrivingAction::Lift));
        if (!pressed) return;
        world_.queuePointerEvent([] {
            if (BackOnTheRoad* road = BackOnTheRoad::instance.get()) road->Lift();
        });
    }

    // Past the press the buttons make, a pad's triggers and stick keep their in-between values:
    // the vehicle eases toward them as it eases toward a key's. A key held for the same action
    // gives it fully.
    void padAnalog(const Uint8* keys, const PadDriving& pad) {
        auto keyHeld = [&](DrivingAction a) {
            for (int code : keys_.of(a))
                if (code > 0 && keys[code]) return true;
            return false;
        };
        const bool throttle = !keyHeld(DrivingAction::Throttle);
        const bool brake = !keyHeld(DrivingAction::Brake);
        const bool steer = !keyHeld(DrivingAction::Left) && !keyHeld(DrivingAction::Right);
        const bool analog = pad.throttle > 0 || pad.brake > 0 || pad.steer != 0;
        // Once more after the pad is let go, so what it gave last is let go too.
        if (!analog && !padAnalog_) return;
        padAnalog_ = analog;
        world_.queuePointerEvent([this, pad, throttle, brake, steer] {
            VehicleController* vehicle = render::activeVehicle(world_);
            if (!vehicle || !vehicle->canControl()) return;
            VehicleController::DriverControls c = vehicle->driverControls();
            if (throttle) c.throttle = pad.throttle;
            if (brake) c.brake = pad.brake;
            if (steer) c.steer = pad.steer;
            vehicle->setDriverControls(c);
        });
    }

private:
    // The draw phase of the frame: the 3D view, then the UI over it.
    void draw() {
        const PixelSize size = window_.windowSize();
        shown_ = collectUi(world_, static_cast<float>(size.width), static_cast<float>(size.height));
        const MinimapView map = collectMinimap(world_, static_cast<float>(size.width), static_cast<float>(size.height));
        // A panel over the whole window dims the 3D view as it is drawn, unless the map lies
        // between the two.
        const Color veil = map.shown ? Color{0, 0, 0, 0}
                                     : takeVeil(shown_, static_cast<float>(size.width), static_cast<float>(size.height));
        renderer_.draw(world_, window_.drawableSize(), veil);
        // The map lies under the UI, so a panel opened over play covers it as it covers the HUD.
        paintMinimap(map, *ImGui::GetBackgroundDrawList());
        PaintState state;
        state.pressed = itemOf(shown_, press_);
        state.hovered = targetAt(shown_.targets, mouseX_, mouseY_);
        paintUi(shown_, *ImGui::GetBackgroundDrawList(), window_.font(), state);
        input_.drawStick(*ImGui::GetBackgroundDrawList());
        paintFocus();
        // Ads lie over the game's UI, as a phone's ad views do.
        const float w = static_cast<float>(size.width), h = static_cast<float>(size.height);
        layoutAds(ads_.banners(), ads_.shownAd(), w, h, uiScale(w, h), adsShown_);
        paintAds(adsShown_, w, h, uiScale(w, h), *ImGui::GetBackgroundDrawList(), window_.font());
        panel_.draw(w, h, uiScale(w, h), window_.font());
    }

    // True when the event was taken by the pad control being rebound.
    bool capturePadControl(const SDL_Event& e) {
        if (e.type == SDL_CONTROLLERBUTTONDOWN) {
            const int button = e.cbutton.button;
            if (button == SDL_CONTROLLER_BUTTON_B || button == SDL_CONTROLLER_BUTTON_START ||
                button == SDL_CONTROLLER_BUTTON_GUIDE)
                panel_.cancelCapture();
            else
                panel_.capturePad(PadInput::button(button));
            return true;
        }
        if (e.type == SDL_CONTROLLERAXISMOTION && std::abs(e.caxis.value) >= kPressAt * 32767) {
            panel_.capturePad(PadInput::axis(e.caxis.axis, e.caxis.value > 0));
            return true;
        }
        return false;
    }

    // A gamepad's Start pauses and resumes; while paused its D-pad, A and B reach the panel through
    // the UI layer. In play the D-pad moves the focus between the controls on screen, A presses
    // the one in focus, B presses a shown "Back".
    void padPress(PadPress press) {
        switch (press) {
            case PadPress::Start:
                pause_.paused() ? pause_.resume() : pause();
                return;
            case PadPress::Disconnected:
                // The player's controller went: a level in progress waits for them.
                if (pauseOnFocusLoss_ && !pause_.inMenu()) pause();
                return;
            default:
                break;
        }
        if (pause_.paused()) {
            // The UI layer moves through the panel with the D-pad and A; B steps back out of it.
            if (press == PadPress::Back) panel_.back();
            return;
        }
        switch (press) {
            case PadPress::Up: moveFocus(FocusMove::Up); break;
            case PadPress::Down: moveFocus(FocusMove::Down); break;
            case PadPress::Left: moveFocus(FocusMove::Left); break;
            case PadPress::Right: moveFocus(FocusMove::Right); break;
            case PadPress::Confirm: pressFocused(); break;
            case PadPress::Back: pressBack(); break;
            default: break;
        }
    }

    // Tab and Shift+Tab move the focus through every control in reading order, Enter presses what
    // has it; the arrows stay the driving keys.
    void keyNavigation(const SDL_Keysym& key) {
        if (key.sym == SDLK_TAB) tabFocus(!(key.mod & KMOD_SHIFT));
        if (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER) pressFocused();
    }

    // The controls a player can reach now: shown, interactable and not covered.
    std::vector<int> reachable() const {
        std::vector<int> out;
        for (const PointerTarget& t : shown_.targets) {
            if (!t.target || !shown_.items[*t.target].interactable) continue;
            const ScreenRect& r = shown_.items[*t.target].rect;
            if (targetAt(shown_.targets, r.x + r.w / 2, r.y + r.h / 2) == t.target) out.push_back(*t.target);
        }
        return out;
    }

    // The controls the focus can reach, their rectangles, and which of them holds the focus now.
    struct FocusCandidates {
        std::vector<int> items;
        std::vector<ScreenRect> rects;
        std::optional<int> current;
    };
    FocusCandidates focusCandidates() const {
        FocusCandidates c{reachable(), {}, std::nullopt};
        const auto focused = itemOf(shown_, focus_);
        for (int i = 0; i < static_cast<int>(c.items.size()); ++i) {
            c.rects.push_back(shown_.items[c.items[i]].rect);
            if (focused == c.items[i]) c.current = i;
        }
        return c;
    }

    void moveFocus(FocusMove move) {
        const auto [items, rects, current] = focusCandidates();
        // A focused slider takes left and right as its value, a tenth of its range a press.
        if (current && focus_.slider && (move == FocusMove::Left || move == FocusMove::Right) && focusShown_) {
            const float step = move == FocusMove::Right ? 0.1f : -0.1f;
            world_.queuePointerEvent([slider = focus_.slider, step] {
                if (auto* s = slider.get()) {
                    s->setValue(std::clamp(s->value() + step * (s->maxValue - s->minValue), s->minValue, s->maxValue));
                    s->endDrag();
                }
            });
            return;
        }
        // The first press shows where the focus is before moving it.
        const auto next = (focusShown_ && current) ? nextFocus(rects, current, move) : nextFocus(rects, std::nullopt, move);
        focusShown_ = true;
        if (!next) return;
        const UiItem& item = shown_.items[items[*next]];
        focus_ = {};
        focus_.button = item.button;
        focus_.slider = item.slider;
    }

    void tabFocus(bool forward) {
        auto [items, rects, current] = focusCandidates();
        if (!focusShown_) current.reset();  // a focus not yet shown starts at the first control (the last, going back)
        focusShown_ = true;
        const auto next = nextInReadingOrder(rects, current, forward);
        if (!next) return;
        focus_ = {};
        focus_.button = shown_.items[items[*next]].button;
        focus_.slider = shown_.items[items[*next]].slider;
    }

    void pressFocused() {
        if (!focusShown_ || !focus_.button) return;
        const auto i = itemOf(shown_, focus_);
        if (!i) return;
        pressButton(focus_.button);
    }

    void pressBack() {
        for (int i : reachable())
            if (shown_.items[i].button && shown_.items[i].text == "Back") return pressButton(shown_.items[i].button);
    }

    void pressButton(Ref<engine::ButtonWidget> button) {
        world_.queuePointerEvent([button] {
            if (auto* b = button.get()) {
                b->pointerDown();
                b->pointerUp();
                b->click();
            }
        });
    }

    void paintFocus() {
        if (!focusShown_ || pause_.paused()) return;
        const auto i = itemOf(shown_, focus_);
        if (!i) return;
        const ScreenRect& r = shown_.items[*i].rect;
        const float s = std::max(2.0f, 3 * uiScale(window_.windowSize().width, window_.windowSize().height));
        ImGui::GetBackgroundDrawList()->AddRect(ImVec2(r.x - s, r.y - s), ImVec2(r.x + r.w + s, r.y + r.h + s),
                                                IM_COL32(255, 220, 60, 255), 4 * s, 0, s);
    }

    PausePanelHooks panelHooks(WindowPlacement* placement) {
        PausePanelHooks hooks;
        hooks.quitGame = [this] { quit_ = true; };
        if (placement) {
            hooks.keysChanged = [placement] { placement->save(); };
            hooks.fullscreen = [placement] { return placement->fullscreen(); };
            hooks.setFullscreen = [placement](bool on) { placement->setFullscreen(on); };
        }
        return hooks;
    }

    // Whatever is held lets go first, so nothing drives on by itself when play resumes.
    void pause() {
        if (pause_.paused()) return;
        releaseHeld();
        pause_.pause();
    }

    void releaseHeld() {
        input_.releaseAll();
        if (press_.any()) pointerUp(-1, -1);
        for (engine::DrivingInputs* c : world_.componentsOf<engine::DrivingInputs>()) {
            const Ref<Button> buttons[kDrivingKeys] = {c->throttle, c->brake, c->left, c->right, c->handbrake};
            for (int i = 0; i < kDrivingKeys; ++i) {
                if (!keysHeld_[i]) continue;
                world_.queuePointerEvent([button = buttons[i]] {
                    if (Button* b = button.get()) b->pointerUp();
                });
            }
            break;
        }
        for (bool& held : keysHeld_) held = false;
        if (VehicleController* vehicle = render::activeVehicle(world_)) vehicle->setDriverControls({});
    }

    // A full-screen ad takes every click (its close button closes it); a banner takes its own and
    // opens its ad, as a tap on a phone's banner does.
    bool adTakes(int x, int y) {
        const float px = static_cast<float>(x), py = static_cast<float>(y);
        if (adsShown_.fullScreen) {
            if (adsShown_.fullScreen->closeButton.contains(px, py)) ads_.closeShownAd();
            return true;
        }
        for (const auto& b : adsShown_.banners) {
            if (!b.rect.contains(px, py)) continue;
            ads_.tapBanner(b.id);
            return true;
        }
        return false;
    }

    // Clicks go to what the player saw: the UI drawn in the last frame.
    std::optional<int> itemAt(int x, int y) const {
        return targetAt(shown_.targets, static_cast<float>(x), static_cast<float>(y));
    }

    void pointerDown(int x, int y) {
        press_ = {};
        if (adTakes(x, y)) return;
        const auto i = itemAt(x, y);
        if (!i) return;
        const UiItem& item = shown_.items[*i];
        if (item.kind == UiItem::Kind::Button && item.interactable) {
            press_.button = item.button;
            // Held from here until the pointer comes up, wherever it is then.
            world_.queuePointerEvent([button = press_.button] {
                if (auto* b = button.get()) b->pointerDown();
            });
        }
        if (item.kind == UiItem::Kind::Slider && item.interactable) {
            press_.slider = item.slider;
            dragSlider(static_cast<float>(x));
        }
    }

    void pointerUp(int x, int y) {
        if (press_.slider)
            world_.queuePointerEvent([slider = press_.slider] {
                if (auto* s = slider.get()) s->endDrag();
            });
        if (press_.button)
            world_.queuePointerEvent([button = press_.button] {
                if (auto* b = button.get()) b->pointerUp();
            });
        const auto i = itemAt(x, y);
        if (press_.button && i && shown_.items[*i].button == press_.button) {
            world_.queuePointerEvent([button = press_.button] {
                if (auto* b = button.get()) b->click();
            });
        }
        press_ = {};
    }

    void dragSlider(float x) {
        const auto i = itemOf(shown_, press_);
        if (!i) return;
        const ScreenRect r = shown_.items[*i].rect;
        const float fraction = r.w > 0 ? std::clamp((x - r.x) / r.w, 0.0f, 1.0f) : 0.0f;
        world_.queuePointerEvent([slider = press_.slider, fraction] {
            if (auto* s = slider.get()) s->setValue(s->minValue + fraction * (s->maxValue - s->minValue));
        });
    }

    GlWindow& window_;
    engine::World& world_;
    sim_ads::SimAdClient& ads_;
    AdFrame adsShown_;
    render::SceneRenderer renderer_;
    UiFrame shown_;
    Press press_;
    static constexpr int kDrivingKeys = 5;  // throttle, brake, left, right, hand brake
    bool keysHeld_[kDrivingKeys] = {};
    bool liftHeld_ = false;
    bool padAnalog_ = false;  // the pad gave in-between values last frame
    float mouseX_ = -1, mouseY_ = -1;
    InputFeed input_{world_, window_.sdl()};
    bool quit_ = false;
    ControlBindings ownKeys_ = ControlBindings::defaults();  // a counted run's, kept nowhere
    ControlBindings& keys_;
    GamePause pause_;
    PausePanel panel_;
    bool pauseOnFocusLoss_;
    WindowPlacement* placement_;
    Gamepads pads_;
    Press focus_;  // the control the D-pad or Tab moved to, shown once they are used
    bool focusShown_ = false;
};

}  // namespace

int runWindowed(GlWindow& window, const WindowOptions& options) {
    if (options.screenshot && (!options.frames || *options.frames < 1)) {
        std::fprintf(stderr, "--screenshot needs --frames N with N of 1 or more\n");
        return 2;
    }
    const auto session = startGame(options, Devices::Real);
    if (!session) return 2;
    engine::World& world = session->world();
    if (options.frames) SDL_GL_SetSwapInterval(0);  // a counted run goes as fast as it can draw

    std::unique_ptr<WindowPlacement> placement;
    std::unique_ptr<FrontEnd> frontEnd;
    try {
        if (!options.frames)
            placement = std::make_unique<WindowPlacement>(window.sdl(), options.dataDir / kWindowSettingsFile,
                                                          session->log(), options.size);
        frontEnd = std::make_unique<FrontEnd>(window, *session, !options.frames, placement.get());
    } catch (const std::exception& e) {
        session->log().diagnostic(e.what());
        return 2;
    }
    FrontEnd& front = *frontEnd;
    const Uint64 ticksPerSecond = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    bool screenshotTaken = false;
    std::optional<Autopilot> autopilot;
    if (options.autopilot) autopilot.emplace(world);
    OutcomeReporter outcomes;
    for (long long frame = 0; !options.frames || frame < *options.frames; ++frame) {
        if (!front.handleEvents()) break;
        engine::Flicks frameTime = engine::kDefaultFrame;
        if (!options.frames) {
            // Without vertical sync (a virtual display has none) frames would spin a core; a few
            // milliseconds each are plenty.
            const Uint64 minTicks = ticksPerSecond / kMaxFramesPerSecond;
            if (const Uint64 spent = SDL_GetPerformanceCounter() - last; frame > 0 && spent < minTicks)
                SDL_Delay(static_cast<Uint32>((minTicks - spent) * 1000 / ticksPerSecond));
            const Uint64 now = SDL_GetPerformanceCounter();
            if (frame > 0)
                frameTime = engine::secondsToFlicks(static_cast<double>(now - last) /
                                                    static_cast<double>(ticksPerSecond));
            last = now;
        }
        if (!autopilot)
            front.driveFromKeyboard();
        else if (!front.paused())
            autopilot->act();
        const PixelSize size = window.windowSize();
        window.fitFontTo(uiScale(static_cast<float>(size.width), static_cast<float>(size.height)));
        window.beginFrame();
        world.step(frameTime);
        session->deliverAdAnswers();
        session->deliverDueNotifications();
        if (autopilot) outcomes.look(session->log());
        window.endFrame();
        const bool lastFrame = options.frames && frame + 1 == *options.frames;
        if (lastFrame && options.screenshot) {
            std::string error;
            if (!writeScreenshot(*options.screenshot, window.drawableSize(), error)) {
                session->log().diagnostic(error);
                return 2;
            }
            session->log().diagnostic("screenshot written to " + options.screenshot->string());
            screenshotTaken = true;
        }
        window.swap();
    }
    if (placement) placement->save();
    session->log().diagnostic("window closed after " + std::to_string(world.frameCount()) + " frames (" +
                              std::to_string(world.sinceStart()) + " s of game time)");
    if (options.screenshot && !screenshotTaken) {
        session->log().diagnostic("the window was closed before the last frame; no screenshot taken");
        return 2;
    }
    return 0;
}

}  // namespace br::app::window
