// The loading screens: each waits three seconds from when it is first shown, then loads the game
// scene (build index 1). Whatever the scene holds shows meanwhile.
#pragma once

#include "platform/scene.h"
#include "platform/sequence.h"

namespace br {

inline constexpr int kGameSceneBuildIndex = 1;

class Loading final : public Component {
public:
    BR_COMPONENT_TYPE("Loading")
    void Start() override;

private:
    Sequence OnLoading();
};

class AdsLoading final : public Component {
public:
    BR_COMPONENT_TYPE("AdsLoading")
    void Start() override;

private:
    Sequence LoadScene();
};

}  // namespace br
