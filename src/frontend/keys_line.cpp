/*
 * Builds the line of driving keys from the current bindings and writes it into the scene's text
 * labels. `update` compares the wanted text with each label every frame, so a rebinding shows up
 * without any notice being sent.
 */
#include "frontend/keys_line.h"

#include "engine/builtin_components.h"

namespace br::app::window {

namespace {

// Joins the names with a slash, as in "Up/W", passing over codes of zero or less and keys without
// a name. An empty result tells the callers to leave the action out.
std::string keysOf(const ControlBindings& keys, DrivingAction action) {
    std::string out;
    for (int code : keys.of(action)) {
        if (code <= 0) continue;
        const std::string name = keyName(code);
        if (name.empty()) continue;
        if (!out.empty()) out += '/';
        out += name;
    }
    return out;
}

}  // namespace

std::string drivingKeysLine(const ControlBindings& keys) {
    std::string line = "Keys:";
    bool first = true;
    auto add = [&](const std::string& what) {
        if (what.empty()) return;
        line += (first ? " " : "   ") + what;
        first = false;
    };
    auto one = [&](DrivingAction action, const char* does) {
        const std::string k = keysOf(keys, action);
        return k.empty() ? std::string() : k + " " + does;
    };
    add(one(DrivingAction::Throttle, "go"));
    add(one(DrivingAction::Brake, "brake"));
    // Steering shares one entry when both sides have keys; otherwise the bound side is named
    // alone.
    const std::string left = keysOf(keys, DrivingAction::Left), right = keysOf(keys, DrivingAction::Right);
    if (!left.empty() && !right.empty())
        add(left + ", " + right + " steer");
    else if (!left.empty())
        add(left + " left");
    else if (!right.empty())
        add(right + " right");
    add(one(DrivingAction::Handbrake, "hand brake"));
    return line;
}

void KeysLine::update(engine::World& world, const ControlBindings& keys) {
    for (auto* line : world.componentsOnActiveObjects<engine::DrivingKeysLine>()) {
        // `seen_` is never cleared, so the first line met stays the shown one and any other gets
        // an empty text.
        if (!seen_) {
            seen_ = true;
            shown_ = Ref<engine::DrivingKeysLine>(line);
        }
        auto* text = line->gameObject().GetComponent<engine::TextLabel>();
        if (!text) continue;
        const std::string want = shown_.get() == line ? drivingKeysLine(keys) : std::string();
        if (text->text() != want) text->setText(want);
    }
}

}  // namespace br::app::window
