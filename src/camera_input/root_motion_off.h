// On the animator's states it is attached to: animation stops moving the object while such a
// state plays, and moves it again once the state is left, whatever it did before.
#pragma once

#include "platform/animation.h"

namespace br {

class RootMotionOff final : public AnimatorStateBehaviour {
public:
    BR_COMPONENT_TYPE("RootMotionOff")

    float ColliderTestTime = 0;

    void OnStateEnter(Animator& animator, const std::string&) override { animator.setApplyRootMotion(false); }
    void OnStateExit(Animator& animator, const std::string&) override { animator.setApplyRootMotion(true); }
    void describe(Describer& d) override {
        describeStates(d);
        d.field("ColliderTestTime", ColliderTestTime);
    }
};

}  // namespace br
