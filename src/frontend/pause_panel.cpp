#include "frontend/pause_panel.h"

#include <imgui.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "frontend/controls_list.h"
#include "frontend/ui_painter.h"
#include "game_common/prefs_keys.h"
#include "progress/game_manager.h"
#include "screens/game_play_ui_manager.h"
#include "screens/player_volume.h"

namespace br::app::window {

namespace {

constexpr float kPanelWidth = 460;     // reference pixels
constexpr float kSettingsWidth = 900;  // the controls table needs room
constexpr float kTextPixels = 26;      // reference pixels
constexpr float kSettingsTextPixels = 20;

constexpr const char* kEraseQuestion = "Erase all progress? Coins, buses and levels will be lost.";

// The game's own button, laid out by ImGui (so the mouse, the keys and the pad reach it as any of
// its items) and drawn as the scenes' buttons are; `width` 0 takes the row.
// `tall` for a page's own choices; a table's cells take the height of a line of it.
bool gameButton(const char* label, float width = 0, bool tall = true, Color face = kButtonFace) {
    const float w = width > 0 ? width : ImGui::GetContentRegionAvail().x;
    const bool pressed = ImGui::InvisibleButton(label, ImVec2(w, ImGui::GetFrameHeight() * (tall ? 1.3f : 1.0f)));
    const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
    const ScreenRect rect{min.x, min.y, max.x - min.x, max.y - min.y};
    std::string_view caption(label);
    caption = caption.substr(0, caption.find("##"));
    ImDrawList& list = *ImGui::GetWindowDrawList();
    paintButton(list, ImGui::GetFont(), ImGui::GetFontSize(), rect, face, caption,
                {ImGui::IsItemHovered(), ImGui::IsItemActive(), true});
    // The focus of the keys and the pad, outlined as on the game's panels.
    if (ImGui::IsItemFocused() && ImGui::GetIO().NavVisible)
        paintFocusOutline(list, rect, ImGui::GetFontSize() / kTextPixels);
    return pressed;
}

bool wideButton(const char* label) { return gameButton(label); }

// A page's heading, larger and shadowed as the game's panel headings are.
void heading(const char* text) {
    const float pixels = ImGui::GetFontSize() * 1.35f;
    ImGui::Dummy(ImVec2(ImGui::GetContentRegionAvail().x, pixels * 1.2f));
    const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
    paintCaption(*ImGui::GetWindowDrawList(), ImGui::GetFont(), pixels, {min.x, min.y, max.x - min.x, max.y - min.y},
                 Color{1, 1, 1, 1}, text);
}

// The game's colours on ImGui's own widgets (checkboxes, the volume slider, the controls table):
// the panels' dark veil, the sliders' track and blue, the focus outline's yellow.
constexpr int kStyleColours = 17;
void pushGameStyle(float scale) {
    auto colour = [](ImGuiCol what, int r, int g, int b, int a) { ImGui::PushStyleColor(what, IM_COL32(r, g, b, a)); };
    colour(ImGuiCol_WindowBg, 14, 18, 26, 225);
    colour(ImGuiCol_Border, 0, 0, 0, 0);
    colour(ImGuiCol_Text, 255, 255, 255, 255);
    colour(ImGuiCol_FrameBg, 60, 60, 70, 220);
    colour(ImGuiCol_FrameBgHovered, 80, 80, 95, 230);
    colour(ImGuiCol_FrameBgActive, 90, 90, 110, 240);
    colour(ImGuiCol_SliderGrab, 70, 140, 230, 255);
    colour(ImGuiCol_SliderGrabActive, 225, 225, 230, 255);
    colour(ImGuiCol_CheckMark, 255, 220, 60, 255);
    colour(ImGuiCol_Button, 51, 115, 204, 255);
    colour(ImGuiCol_ButtonHovered, 61, 138, 245, 255);
    colour(ImGuiCol_ButtonActive, 38, 86, 153, 255);
    colour(ImGuiCol_Separator, 255, 255, 255, 60);
    colour(ImGuiCol_TableHeaderBg, 0, 0, 0, 0);
    colour(ImGuiCol_TableBorderStrong, 255, 255, 255, 40);
    colour(ImGuiCol_TableBorderLight, 255, 255, 255, 25);
    colour(ImGuiCol_NavHighlight, 255, 220, 60, 255);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 14 * scale);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 6 * scale);
    ImGui::PushStyleVar(ImGuiStyleVar_GrabRounding, 6 * scale);
}
void popGameStyle() {
    ImGui::PopStyleVar(3);
    ImGui::PopStyleColor(kStyleColours);
}

}  // namespace

PausePanel::PausePanel(GamePause& pause, IAudio& audio, IPreferences& prefs, ControlBindings& keys,
                       PausePanelHooks hooks)
    : pause_(pause), audio_(audio), prefs_(prefs), hooks_(std::move(hooks)), keys_(keys) {
    // The panel's items are reached by keys and a gamepad's D-pad as well as the mouse.
    if (ImGui::GetCurrentContext())
        ImGui::GetIO().ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard | ImGuiConfigFlags_NavEnableGamepad;
}

void PausePanel::captureKey(int scancode) {
    if (!capture_) return;
    keys_.bind(capture_->action, capture_->slot, scancode);
    capture_.reset();
    if (hooks_.keysChanged) hooks_.keysChanged();
}

void PausePanel::capturePad(PadInput input) {
    if (!padCapture_) return;
    keys_.bindPad(*padCapture_, input);
    padCapture_.reset();
    padCapturedFrame_ = ImGui::GetCurrentContext() ? ImGui::GetFrameCount() : -1;
    if (hooks_.keysChanged) hooks_.keysChanged();
}

void PausePanel::askToErase(std::function<void()> erase) {
    erase_ = std::move(erase);
    onSettings_ = false;
    focusFirst_ = true;
}

void PausePanel::answer(bool yes) {
    std::function<void()> erase = std::move(erase_);
    erase_ = nullptr;
    pause_.resume();
    if (yes && erase) erase();
}

void PausePanel::back() {
    if (erase_) {
        answer(false);
        return;
    }
    if (capture_ || padCapture_) {
        cancelCapture();
        return;
    }
    if (onSettings_) {
        onSettings_ = false;
        focusFirst_ = true;
        return;
    }
    pause_.resume();
}

void PausePanel::draw(float windowWidth, float windowHeight, float scale, ImFont* font,
                      std::optional<ScreenRect> area) {
    const ScreenRect free = area.value_or(fullWindow(windowWidth, windowHeight));
    if (!pause_.paused()) {
        wasPaused_ = false;
        cancelCapture();
        erase_ = nullptr;
        return;
    }
    if (!wasPaused_) {
        onSettings_ = false;
        focusFirst_ = true;
        wasPaused_ = true;
    }
    // The game stays visible, dimmed, behind the panel.
    ImGui::GetBackgroundDrawList()->AddRectFilled(ImVec2(0, 0), ImVec2(windowWidth, windowHeight),
                                                  IM_COL32(0, 0, 0, 140));
    ImGui::PushFont(font);
    // In the part of the window the banners leave, as the game's own panels are.
    ImGui::SetNextWindowPos(ImVec2(free.x + free.w / 2, free.y + free.h / 2), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSize(ImVec2(std::min((onSettings_ ? kSettingsWidth : kPanelWidth) * scale, free.w), 0),
                             ImGuiCond_Always);
    ImGui::SetNextWindowSizeConstraints(ImVec2(0, 0), ImVec2(free.w, free.h * 0.95f));
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                                   ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings |
                                   ImGuiWindowFlags_AlwaysAutoResize;
    pushGameStyle(scale);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(24 * scale, 20 * scale));
    // The settings page's controls table needs its rows close to fit above a banner.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(10 * scale, (onSettings_ ? 7 : 12) * scale));
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(12 * scale, 8 * scale));
    if (ImGui::Begin("##pause", nullptr, flags)) {
        ImGui::SetWindowFontScale(scale * (onSettings_ ? kSettingsTextPixels : kTextPixels) / font->FontSize);
        if (focusFirst_) ImGui::SetWindowFocus();
        erase_ ? drawQuestion() : onSettings_ ? drawSettings() : drawMain();
    }
    ImGui::End();
    ImGui::PopStyleVar(3);
    popGameStyle();
    ImGui::PopFont();
}

void PausePanel::drawMain() {
    heading("Paused");
    if (focusFirst_) {
        ImGui::SetKeyboardFocusHere();
        focusFirst_ = false;
    }
    if (wideButton("Resume")) pause_.resume();
    if (!pause_.inMenu()) {
        if (wideButton("Restart the level")) pause_.restartLevel();
    }
    if (wideButton("Settings")) {
        onSettings_ = true;
        focusFirst_ = true;
    }
    if (!pause_.inMenu()) {
        if (wideButton("Quit to the menu")) pause_.quitToMenu();
    }
    if (wideButton("Quit the game") && hooks_.quitGame) hooks_.quitGame();
}

void PausePanel::drawQuestion() {
    ImGui::PushTextWrapPos(0);
    ImGui::TextUnformatted(kEraseQuestion);
    ImGui::PopTextWrapPos();
    ImGui::Separator();
    const float half = (ImGui::GetContentRegionAvail().x - ImGui::GetStyle().ItemSpacing.x) / 2;
    // The game's red, as its Brake: the one that stops everything.
    const bool yes = gameButton("Yes, erase", half, true, Color{0.8f, 0.22f, 0.18f, 1});
    ImGui::SameLine();
    // No is where the focus starts: a stray Enter keeps the progress.
    if (focusFirst_) {
        ImGui::SetKeyboardFocusHere();
        focusFirst_ = false;
    }
    const bool no = gameButton("No", half);
    if (yes)
        answer(true);
    else if (no)
        answer(false);
}

void PausePanel::drawSettings() {
    heading("Settings");
    // Without a sound device the switch would change nothing a player hears: a line says so, and
    // the focus starts on the first thing that does something.
    const bool soundHeard = audio_.available();
    if (!soundHeard) ImGui::TextDisabled("Sound: unavailable (no sound device)");
    if (focusFirst_) {
        ImGui::SetKeyboardFocusHere();
        focusFirst_ = false;
    }
    bool sound = !GamePlayUIManager::audioCheck;
    if (soundHeard) {
        if (ImGui::Checkbox("Sound", &sound)) setSound(sound);
        // The switches share a row, so the page fits above a banner.
        ImGui::SameLine(0, 40 * ImGui::GetFontSize() / kSettingsTextPixels);
    }
    bool vibration = !GamePlayUIManager::vibrationCheck;
    if (ImGui::Checkbox("Vibration", &vibration)) setVibration(vibration);
    const bool fullscreenSwitch = hooks_.fullscreen && hooks_.setFullscreen;
    if (fullscreenSwitch) {
        ImGui::SameLine(0, 40 * ImGui::GetFontSize() / kSettingsTextPixels);
        bool fullscreen = hooks_.fullscreen();
        if (ImGui::Checkbox("Fullscreen (F11)", &fullscreen)) hooks_.setFullscreen(fullscreen);
    }
    float volume = audio_.playerVolume();
    ImGui::SetNextItemWidth(-1);
    if (ImGui::SliderFloat("##volume", &volume, 0.0f, 1.0f, "Volume %.2f")) audio_.setPlayerVolume(volume);
    // Stored once the slider is let go, as the menu's slider does, so a drag is one write.
    if (ImGui::IsItemDeactivatedAfterEdit()) {
        const float kept = std::clamp(volume, kQuietestStoredVolume, 1.0f);
        audio_.setPlayerVolume(kept);
        prefs_.SetFloat(keys::kVolume, kept);
    }
    if (hooks_.ghost && hooks_.setGhost) {
        bool ghost = hooks_.ghost();
        if (ImGui::Checkbox("Ghost of your best run", &ghost)) hooks_.setGhost(ghost);
    }
    ImGui::Separator();
    ImGui::TextUnformatted(capture_      ? "Press a key (Escape keeps the one there)"
                           : padCapture_ ? "Press a pad button or push a stick or trigger (B keeps the one there)"
                                         : "Controls: choose a key or a pad control to change it");
    if (ImGui::BeginTable("##controls", 4, ImGuiTableFlags_SizingStretchProp)) {
        ImGui::TableSetupColumn("Action", ImGuiTableColumnFlags_WidthStretch, 1.1f);
        ImGui::TableSetupColumn("Key", ImGuiTableColumnFlags_WidthStretch, 1.0f);
        ImGui::TableSetupColumn("Other key", ImGuiTableColumnFlags_WidthStretch, 1.0f);
        ImGui::TableSetupColumn("Gamepad", ImGuiTableColumnFlags_WidthStretch, 1.3f);
        ImGui::TableHeadersRow();
        for (int i = 0; i < kDrivingActions; ++i) {
            const auto action = static_cast<DrivingAction>(i);
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            ImGui::AlignTextToFramePadding();
            ImGui::TextUnformatted(actionName(action));
            for (int slot = 0; slot < kKeysPerAction; ++slot) {
                ImGui::TableNextColumn();
                const bool waiting = capture_ && capture_->action == action && capture_->slot == slot;
                const std::string name = keyName(keys_.of(action)[slot]);
                const std::string label = (waiting        ? std::string("...")
                                           : name.empty() ? std::string("-")
                                                          : name) +
                                          "##key" + std::to_string(i) + "_" + std::to_string(slot);
                if (gameButton(label.c_str(), 0, false)) {
                    padCapture_.reset();
                    capture_ = KeyPlace{action, slot};
                }
            }
            ImGui::TableNextColumn();
            const bool waiting = padCapture_ == action;
            const std::string label =
                (waiting ? std::string("...") : padInputName(keys_.padOf(action))) + "##pad" + std::to_string(i);
            const bool justTaken = ImGui::GetFrameCount() <= padCapturedFrame_ + 1;
            if (gameButton(label.c_str(), 0, false) && !justTaken) {
                capture_.reset();
                padCapture_ = action;
            }
        }
        for (const ControlLine& line : fixedControls()) {
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            ImGui::TextUnformatted(line.action);
            ImGui::TableNextColumn();
            ImGui::TextUnformatted(line.keyboard);
            ImGui::TableNextColumn();
            ImGui::TableNextColumn();
            ImGui::TextUnformatted(line.gamepad);
        }
        ImGui::EndTable();
    }
    const float half = (ImGui::GetContentRegionAvail().x - ImGui::GetStyle().ItemSpacing.x) / 2;
    if (gameButton("Reset the controls", half)) {
        keys_ = ControlBindings::defaults();
        cancelCapture();
        if (hooks_.keysChanged) hooks_.keysChanged();
    }
    ImGui::SameLine();
    if (gameButton("Back", half)) back();
}

// Through the HUD's own switches when a game scene is up, so its sound and vibration buttons show
// the same state; in the menu the process-wide switches are set as the HUD would set them.
void PausePanel::setSound(bool on) {
    if (GamePlayUIManager* hud = GamePlayUIManager::instance.get()) {
        hud->AudioOnOff(!on);
        return;
    }
    GamePlayUIManager::audioCheck = !on;
    audio_.setMasterVolume(on ? 1.0f : 0.0f);
}

void PausePanel::setVibration(bool on) {
    if (GamePlayUIManager* hud = GamePlayUIManager::instance.get()) {
        hud->VibrationOnOff(!on);
        return;
    }
    GamePlayUIManager::vibrationCheck = !on;
    if (GameManager* gm = GameManager::instance.get()) gm->isVibraion = on;
}

}  // namespace br::app::window
