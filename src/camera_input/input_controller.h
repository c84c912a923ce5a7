// The receiver the touch poller reports every touch to: began, held (moved or stationary), ended.
// It finds the current level's LevelProperties when it starts; the handlers themselves act on
// nothing yet, so a scene can hang behaviour on them later without changing the poller.
#pragma once

#include "platform/input.h"
#include "platform/scene.h"
#include "progress/level_properties.h"

namespace br {

class InputController : public Component {
public:
    BR_COMPONENT_TYPE("InputController")

    void Start() override;
    virtual void OnTapBegan(Vec2 pos) { (void)pos; }
    virtual void OnTapHold(Vec2 pos) { (void)pos; }
    virtual void OnTapEnd() {}
    void describe(Describer& d) override { d.op("OnTapEnd", this, &InputController::OnTapEnd); }

    LevelProperties* levelProperties() const { return _levelProperties.get(); }

private:
    Ref<LevelProperties> _levelProperties;
};

}  // namespace br
