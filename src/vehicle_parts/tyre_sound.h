// The tyres and brakes of a vehicle as the player hears them: a looped screech that swells as the
// wheels on the road slide (their grip as the physics vehicle reports it) at speed, and a hiss of
// air each time the brakes or the hand brake are put on while moving. Heard from where the picture
// is taken, as the engine is. It sits on the vehicle's object.
#pragma once

#include <string>

#include "vehicle_parts/heard_loop.h"
#include "engine/listener.h"
#include "engine/scene_file/content_path.h"
#include "platform/describe.h"
#include "platform/scene.h"
#include "platform/vehicle.h"
#include "platform/vehicle_wheels.h"
#include "vehicle_parts/found_component.h"

namespace br::vehicle {

class TyreSound final : public Component {
public:
    BR_COMPONENT_TYPE("TyreSound")
    void describe(Describer& d) override {
        d.contentPath("skidClip", skidClip, engine::kSoundClips);
        d.contentPath("brakeClip", brakeClip, engine::kSoundClips);
        d.field("volume", volume, FieldRule::between(0, 1));
        d.field("hearingDistance", hearingDistance);
    }
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    std::string skidClip = "skid";
    std::string brakeClip = "brake";
    float volume = 0.6f;
    float hearingDistance = engine::kHearingDistance;  // metres at which both have faded away

private:
    FoundComponent<VehicleController> vehicle_;
    const VehicleController* castFrom_ = nullptr;  // the vehicle `wheels_` was cast from
    const VehicleWheels* wheels_ = nullptr;
    HeardLoop loop_;
    bool braking_ = false;
};

}  // namespace br::vehicle
