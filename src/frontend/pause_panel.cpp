#include "frontend/pause_panel.h"

#include <imgui.h>

#include <algorithm>
#include <string>
#include <utility>

#include "frontend/controls_list.h"
#include "game_common/prefs_keys.h"
#include "progress/game_manager.h"
#include "screens/game_play_ui_manager.h"
#include "screens/player_volume.h"

namespace br::app::window {

namespace {

constexpr float kPanelWidth = 460;     // reference pixels
constexpr float kSettingsWidth = 900;  // the controls table needs room
constexpr float kTextPixels = 26;   // reference pixels
constexpr float kSettingsTextPixels = 20;

bool wideButton(const char* label) { return ImGui::Button(label, ImVec2(-1, 0)); }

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

void PausePanel::back() {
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

void PausePanel::draw(float windowWidth, float windowHeight, float scale, ImFont* font) {
    if (!pause_.paused()) {
        wasPaused_ = false;
        cancelCapture();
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
    ImGui::SetNextWindowPos(ImVec2(windowWidth / 2, windowHeight / 2), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSize(ImVec2((onSettings_ ? kSettingsWidth : kPanelWidth) * scale, 0), ImGuiCond_Always);
    ImGui::SetNextWindowSizeConstraints(ImVec2(0, 0), ImVec2(windowWidth, windowHeight * 0.95f));
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                                   ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_AlwaysAutoResize;
    ImGui::PushStyleColor(ImGuiCol_WindowBg, IM_COL32(24, 28, 34, 250));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(24 * scale, 20 * scale));
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(10 * scale, 12 * scale));
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(12 * scale, 8 * scale));
    if (ImGui::Begin("##pause", nullptr, flags)) {
        ImGui::SetWindowFontScale(scale * (onSettings_ ? kSettingsTextPixels : kTextPixels) / font->FontSize);
        if (focusFirst_) ImGui::SetWindowFocus();
        onSettings_ ? drawSettings() : drawMain();
    }
    ImGui::End();
    ImGui::PopStyleVar(3);
    ImGui::PopStyleColor();
    ImGui::PopFont();
}

void PausePanel::drawMain() {
    ImGui::TextUnformatted("Paused");
    ImGui::Separator();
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

void PausePanel::drawSettings() {
    ImGui::TextUnformatted("Settings");
    ImGui::Separator();
    if (focusFirst_) {
        ImGui::SetKeyboardFocusHere();
        focusFirst_ = false;
    }
    bool sound = !GamePlayUIManager::audioCheck;
    if (ImGui::Checkbox("Sound", &sound)) setSound(sound);
    bool vibration = !GamePlayUIManager::vibrationCheck;
    if (ImGui::Checkbox("Vibration", &vibration)) setVibration(vibration);
    float volume = audio_.playerVolume();
    ImGui::SetNextItemWidth(-1);
    if (ImGui::SliderFloat("##volume", &volume, 0.0f, 1.0f, "Volume %.2f")) audio_.setPlayerVolume(volume);
    // Stored once the slider is let go, as the menu's slider does, so a drag is one write.
    if (ImGui::IsItemDeactivatedAfterEdit()) {
        const float kept = std::clamp(volume, kQuietestStoredVolume, 1.0f);
        audio_.setPlayerVolume(kept);
        prefs_.SetFloat(keys::kVolume, kept);
    }
    if (hooks_.fullscreen && hooks_.setFullscreen) {
        bool fullscreen = hooks_.fullscreen();
        if (ImGui::Checkbox("Fullscreen (F11)", &fullscreen)) hooks_.setFullscreen(fullscreen);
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
            ImGui::TextUnformatted(actionName(action));
            for (int slot = 0; slot < kKeysPerAction; ++slot) {
                ImGui::TableNextColumn();
                const bool waiting = capture_ && capture_->action == action && capture_->slot == slot;
                const std::string name = keyName(keys_.of(action)[slot]);
                const std::string label = (waiting ? std::string("...") : name.empty() ? std::string("-") : name) +
                                          "##key" + std::to_string(i) + "_" + std::to_string(slot);
                if (ImGui::Button(label.c_str(), ImVec2(-1, 0))) {
                    padCapture_.reset();
                    capture_ = KeyPlace{action, slot};
                }
            }
            ImGui::TableNextColumn();
            const bool waiting = padCapture_ == action;
            const std::string label =
                (waiting ? std::string("...") : padInputName(keys_.padOf(action))) + "##pad" + std::to_string(i);
            const bool justTaken = ImGui::GetFrameCount() <= padCapturedFrame_ + 1;
            if (ImGui::Button(label.c_str(), ImVec2(-1, 0)) && !justTaken) {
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
    if (wideButton("Reset the controls")) {
        keys_ = ControlBindings::defaults();
        cancelCapture();
        if (hooks_.keysChanged) hooks_.keysChanged();
    }
    if (wideButton("Back")) back();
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
