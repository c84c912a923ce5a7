// An object that hides itself: unless `isAutoOff`, each enabling starts a countdown of `_time`
// seconds of game time after which it deactivates; OffIt hides it at once unless `isVerdictP`.
#pragma once

#include "platform/scene.h"

namespace br {

class OffMe final : public Component {
public:
    BR_COMPONENT_TYPE("OffMe")

    bool isAutoOff = false;
    bool isVerdictP = false;
    float _time = 4;

    void OnEnable() override;
    void OffIt();
    void describe(Describer& d) override {
        d.field("isAutoOff", isAutoOff);
        d.field("isVerdictP", isVerdictP);
        d.field("_time", _time, FieldRule::atLeast(0).about("seconds"));
        d.op("OffIt", this, &OffMe::OffIt);
    }

private:
    Sequence countdown(unsigned enabling);
    // Only the countdown of the latest enabling may hide the object: switching the component off
    // and on again leaves an older one running, which must not cut the new one short.
    unsigned enablings_ = 0;
};

}  // namespace br
