// A container of levels that activates the current one from its own list when it is enabled.
#pragma once

#include <vector>

#include "platform/scene.h"

namespace br {

class LevelProperties;

class ModeProperties final : public Component {
public:
    BR_COMPONENT_TYPE("ModeProperties")

    std::vector<Ref<LevelProperties>> Levels;

    void describe(Describer& d) override;
    // Activates Levels[GameManager.LevelNumber] and nothing else.
    void OnEnable() override;
};

}  // namespace br
