// The HUD's line with the name of the level being played (its LevelTitle): the level the game
// manager's index points at, so it names the level about to start as well as the one under way. A
// level without a title shows an empty line; the number line ("Level N") keeps its own rule.
#pragma once

#include "platform/scene.h"
#include "platform/ui.h"

namespace br {

class LevelNameLine final : public Component {
public:
    BR_COMPONENT_TYPE("LevelNameLine")

    Ref<Text> label;

    void describe(Describer& d) override {
        d.field("label", label);
        d.fieldRule("label", FieldRule::note("the HUD line that shows the title of the level being played"));
    }
    void OnEnable() override { show(); }
    void Update() override { show(); }

private:
    void show();
};

}  // namespace br
