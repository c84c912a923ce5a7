#include "frontend/window_settings.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <limits>
#include <system_error>

#include "backends/damaged_files/damaged_file.h"
#include "engine/scene_file/bounded_read.h"

namespace br::app::window {

namespace {

using nlohmann::json;

// A whole number as written, or nullopt for anything else. A number too large for a signed 64-bit
// integer is kept as unsigned by the parser and would wrap (18446744073709551615 to -1) if read as
// one: it is out of every range here, so it reads as none.
std::optional<long long> wholeNumber(const json& value) {
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<long long>::max())) return std::nullopt;
        return static_cast<long long>(u);
    }
    if (value.is_number_integer()) return value.get<long long>();
    return std::nullopt;
}

// Reads one whole number in [low, high] into `out`; anything else is named in `bad`.
void readInt(const json& doc, const char* key, int low, int high, int& out, std::vector<std::string>& bad) {
    const auto it = doc.find(key);
    if (it == doc.end()) return;
    if (const auto n = wholeNumber(*it); n && *n >= low && *n <= high) {
        out = static_cast<int>(*n);
        return;
    }
    bad.push_back(std::string(key) + " " + it->dump() + " (a whole number from " + std::to_string(low) + " to " +
                  std::to_string(high) + ")");
}

void readPosition(const json& doc, const char* key, std::optional<int>& out, std::vector<std::string>& bad) {
    if (!doc.contains(key)) return;
    int value = 0;
    const std::size_t before = bad.size();
    readInt(doc, key, -kFarthestWindowPosition, kFarthestWindowPosition, value, bad);
    if (bad.size() == before) out = value;
}

// "keys": {"throttle": ["Up", "W"], ...}: an action whose entry is not one or two key names (""
// for none) keeps its default keys.
void readKeys(const json& doc, ControlBindings& out, std::vector<std::string>& bad) {
    const auto it = doc.find("keys");
    if (it == doc.end()) return;
    if (!it->is_object()) {
        bad.push_back("keys " + it->dump() + " (an object of actions)");
        return;
    }
    ControlBindings read = ControlBindings::defaults();
    for (const auto& [name, entry] : it->items()) {
        const auto action = actionFromKey(name);
        if (!action) {
            bad.push_back("keys." + name + " (no such action)");
            continue;
        }
        std::array<int, kKeysPerAction> codes{};
        bool usable = entry.is_array() && !entry.empty() && entry.size() <= kKeysPerAction;
        for (std::size_t i = 0; usable && i < entry.size(); ++i) {
            usable = entry[i].is_string();
            if (!usable) break;
            const std::string key = entry[i].get<std::string>();
            codes[i] = keyFromName(key);
            usable = key.empty() || codes[i] != 0;
        }
        if (!usable) {
            bad.push_back("keys." + name + " " + entry.dump() + " (one or two key names)");
            continue;
        }
        for (int slot = 0; slot < kKeysPerAction; ++slot) read.bind(*action, slot, codes[slot]);
    }
    out = read;
}

// "pad": {"throttle": "righttrigger+", "handbrake": "x", ...}: an action whose entry is not one
// pad control's name ("" for none) keeps its default control.
void readPad(const json& doc, ControlBindings& out, std::vector<std::string>& bad) {
    const auto it = doc.find("pad");
    if (it == doc.end()) return;
    if (!it->is_object()) {
        bad.push_back("pad " + it->dump() + " (an object of actions)");
        return;
    }
    std::array<PadInput, kDrivingActions> read = out.pad;
    std::array<bool, kDrivingActions> named{};
    for (const auto& [name, entry] : it->items()) {
        const auto action = actionFromKey(name);
        if (!action) {
            bad.push_back("pad." + name + " (no such action)");
            continue;
        }
        const auto input = entry.is_string() ? padInputFromKey(entry.get<std::string>()) : std::nullopt;
        if (!input) {
            bad.push_back("pad." + name + " " + entry.dump() + " (a pad button or axis name, as \"x\" or \"leftx-\")");
            continue;
        }
        read[static_cast<int>(*action)] = *input;
        named[static_cast<int>(*action)] = true;
    }
    // Two actions on one control would drive both at once: each control goes to the action named
    // last, as rebinding does, and the one that lost it keeps no control. A default the file does
    // not name gives way to one it does (a file from before an action was added names a control
    // that action now has by default).
    ControlBindings bound = out;
    bound.pad = {};
    for (bool file : {false, true})
        for (int i = 0; i < kDrivingActions; ++i)
            if (named[i] == file) bound.bindPad(static_cast<DrivingAction>(i), read[i]);
    out.pad = bound.pad;
}

std::string problemLine(const std::filesystem::path& file, const std::string& what) {
    return "window settings " + file.string() + ": " + what;
}

// A file that exists but cannot be used at all is renamed out of the way rather than left to be
// overwritten at exit: what is in it may be the player's and readable again once its cause is mended.
void setAside(const std::filesystem::path& file, std::chrono::system_clock::time_point now, const std::string& why,
              LoadedWindowSettings& out) {
    const std::filesystem::path stem = damagedName(file, now);
    std::filesystem::path target = stem;
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(target, ec)); ++n)
        target = stem.string() + "-" + std::to_string(n);
    std::filesystem::rename(file, target, ec);
    if (ec) {
        out.maySave = false;
        out.problem = problemLine(file, why + " and cannot be set aside (" + ec.message() +
                                            "); the window opens as at first start, and the file is left as it is "
                                            "(nothing is saved over it)");
        return;
    }
    out.setAside = target;
    out.problem =
        problemLine(file, why + "; set it aside as " + target.string() + " and the window opens as at first start");
}

}  // namespace

LoadedWindowSettings loadWindowSettings(const std::filesystem::path& file, std::chrono::system_clock::time_point now) {
    LoadedWindowSettings out;
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return out;
    std::string text, problem;
    if (engine::readCappedFile(file, kMostWindowSettingsBytes, "window settings", text, problem) !=
        engine::ReadResult::Read) {
        setAside(file, now, problem, out);
        return out;
    }
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        setAside(file, now, "is not a JSON object", out);
        return out;
    }
    WindowSettings s;
    std::vector<std::string> bad;
    readInt(doc, "width", kSmallestWindowSide, kLargestWindowSide, s.width, bad);
    readInt(doc, "height", kSmallestWindowSide, kLargestWindowSide, s.height, bad);
    readPosition(doc, "x", s.x, bad);
    readPosition(doc, "y", s.y, bad);
    // A position is one place: half of one is no place at all.
    if (s.x.has_value() != s.y.has_value()) {
        s.x.reset();
        s.y.reset();
        bad.push_back("x and y (both or neither)");
    }
    if (const auto it = doc.find("fullscreen"); it != doc.end()) {
        if (it->is_boolean())
            s.fullscreen = it->get<bool>();
        else
            bad.push_back("fullscreen " + it->dump() + " (true or false)");
    }
    if (const auto it = doc.find("ghost"); it != doc.end()) {
        if (it->is_boolean())
            s.ghost = it->get<bool>();
        else
            bad.push_back("ghost " + it->dump() + " (true or false)");
    }
    readKeys(doc, s.keys, bad);
    readPad(doc, s.keys, bad);
    out.settings = s;
    if (!bad.empty()) {
        std::string list;
        for (const auto& b : bad) list += (list.empty() ? "" : ", ") + b;
        out.problem = problemLine(file, "unusable " + list + "; the default taken for each");
    }
    return out;
}

bool saveWindowSettings(const std::filesystem::path& file, const WindowSettings& settings, std::string& error) {
    json doc = {{"width", settings.width},
                {"height", settings.height},
                {"fullscreen", settings.fullscreen},
                {"ghost", settings.ghost}};
    json keys = json::object();
    for (int i = 0; i < kDrivingActions; ++i) {
        const auto action = static_cast<DrivingAction>(i);
        json names = json::array();
        for (int code : settings.keys.of(action)) names.push_back(keyName(code));
        keys[actionKey(action)] = names;
    }
    doc["keys"] = keys;
    json pad = json::object();
    for (int i = 0; i < kDrivingActions; ++i) {
        const auto action = static_cast<DrivingAction>(i);
        pad[actionKey(action)] = padInputKey(settings.keys.padOf(action));
    }
    doc["pad"] = pad;
    if (settings.x && settings.y) {
        doc["x"] = *settings.x;
        doc["y"] = *settings.y;
    }
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    const std::filesystem::path temporary = file.string() + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << doc.dump(2) << '\n';
        out.flush();
        if (!out) {
            error = "window settings " + file.string() + ": cannot be written";
            return false;
        }
    }
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        error = "window settings " + file.string() + ": cannot be written (" + ec.message() + ")";
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace br::app::window
