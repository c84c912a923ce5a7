// The name a level goes by for the player ("Harbour Loop"), on its root beside LevelProperties. The
// HUD's level-name line shows the title of the level being played; the level's number line keeps
// its own rule.
#pragma once

#include <string>

#include "platform/describe.h"
#include "platform/scene.h"

namespace br {

class LevelTitle final : public Component {
public:
    BR_COMPONENT_TYPE("LevelTitle")
    void describe(Describer& d) override {
        d.field("title", title, FieldRule::note("the level's name as the player reads it"));
    }

    std::string title;
};

}  // namespace br
