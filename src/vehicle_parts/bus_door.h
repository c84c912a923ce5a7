// A door on a vehicle that opens while another object is shown and closes when it goes: pointed at
// the vehicle's boarding camera, which the game shows exactly while passengers board, the door
// stands open for them. It swings about its own up axis and slides along its parent's axes from the
// pose the scene gives it (the closed one), over `seconds`, easing in and out.
#pragma once

#include <string>

#include "engine/scene_file/content_path.h"
#include "platform/describe.h"
#include "platform/handle.h"
#include "platform/scene.h"
#include "platform/types.h"

namespace br::vehicle {

class BusDoor final : public Component {
public:
    BR_COMPONENT_TYPE("BusDoor")
    void describe(Describer& d) override {
        d.field("openWhile", openWhile);
        d.field("openDegrees", openDegrees);
        d.field("openSlide", openSlide);
        d.field("seconds", seconds, FieldRule::atLeast(0).about("to open or close; 0 at once"));
        d.contentPath("sound", sound, engine::kSoundClips);
    }
    void Awake() override;
    void LateUpdate() override;

    ObjectRef openWhile;  // open while this object is active in the hierarchy; none: always closed
    float openDegrees = 0;
    Vec3 openSlide;  // in the parent's frame, metres
    float seconds = 0.6f;
    std::string sound;  // played as the door starts to open or to close; empty: none

    // 0 closed .. 1 open.
    float openness() const { return openness_; }

private:
    Vec3 restPosition_;
    Quat restRotation_;
    float openness_ = 0;
    float heading_ = 0;  // where it was last going: 1 open, 0 shut
};

}  // namespace br::vehicle
