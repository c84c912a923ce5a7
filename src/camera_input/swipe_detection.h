// Recognises a vertical swipe of the first finger, from where it went down to where it lifted:
// within 30 degrees of straight up it writes "up swipe", of straight down "down swipe" and goes
// idle until Start runs again. Length and speed do not matter; a tap without movement is no swipe.
#pragma once

#include "platform/input.h"
#include "platform/scene.h"
#include "progress/level_properties.h"

namespace br {

class SwipeDetection final : public Component {
public:
    BR_COMPONENT_TYPE("SwipeDetection")

    bool CheckSwipe = false;
    bool NextSwipe = false;
    Ref<LevelProperties> levelProperties;

    // Arms the detector; public so a control or an animation event can re-arm it.
    void Start() override { CheckSwipe = true; }
    void Update() override;
    void describe(Describer& d) override {
        d.field("CheckSwipe", CheckSwipe);
        d.field("NextSwipe", NextSwipe);
        d.field("levelProperties", levelProperties);
        d.op("Start", this, &SwipeDetection::Start);
    }

    Vec2 firstPress() const { return firstPressPos; }

private:
    Vec2 firstPressPos;
    Vec2 secondPressPos;
    Vec2 currentSwipe;
};

}  // namespace br
