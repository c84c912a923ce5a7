// A small picture drawn beside a HUD caption so it is read at a glance: a coin beside the coins, a
// gate beside the checkpoints, a clock beside the time. Laid out as every UI element is; drawn by
// the front end in the element's colour. It takes no clicks.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/builtin_components.h"
#include "platform/describe.h"
#include "platform/runtime.h"
#include "platform/scene.h"

namespace br::engine {

enum class IconShape { Coin, Gate, Clock };

class UiIcon final : public Component {
public:
    BR_COMPONENT_TYPE("UiIcon")
    void describe(Describer& d) override {
        d.field("icon", icon);
        d.field("color", color);
        rect.describe(d);
    }
    void Awake() override {
        if (const auto s = shapeNamed(icon)) {
            shape_ = *s;
            return;
        }
        runtime().services().log->diagnostic("UiIcon on " + gameObject().path() + ": icon \"" + icon +
                                             "\" is none of coin, gate, clock; drawn as a coin");
    }

    std::string icon = "coin";
    Color color{1, 0.8f, 0.1f, 1};
    UiRect rect{{0.5f, 0.5f, 0}, {}, {32, 32, 0}};

    IconShape shape() const { return shape_; }
    static std::optional<IconShape> shapeNamed(std::string_view name) {
        static constexpr std::array<std::pair<std::string_view, IconShape>, 3> kNames{
            {{"coin", IconShape::Coin}, {"gate", IconShape::Gate}, {"clock", IconShape::Clock}}};
        for (const auto& [n, s] : kNames)
            if (n == name) return s;
        return std::nullopt;
    }

private:
    IconShape shape_ = IconShape::Coin;
};

}  // namespace br::engine
