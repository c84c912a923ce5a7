// The hum of a vehicle's engine: one looped clip whose pitch rises with the vehicle's speed and
// whose volume swells with the throttle, heard from where the picture is taken (the camera drawn
// through, else the follow camera), so it fades with distance and pans as the vehicle passes.
// It sits on the vehicle's object and falls silent while the engine is off.
#pragma once

#include <string>

#include "vehicle_parts/heard_loop.h"
#include "engine/listener.h"
#include "engine/scene_file/content_path.h"
#include "platform/describe.h"
#include "platform/scene.h"
#include "platform/vehicle.h"
#include "vehicle_parts/found_component.h"

namespace br::vehicle {

class EngineSound final : public Component {
public:
    BR_COMPONENT_TYPE("EngineSound")
    void describe(Describer& d) override {
        d.contentPath("clip", clip, engine::kSoundClips);
        d.field("volume", volume, FieldRule::between(0, 1).about("at full throttle, heard from close by"));
        d.field("idlePitch", idlePitch);
        d.field("topPitch", topPitch);
        d.field("topSpeed", topSpeed);
        d.field("hearingDistance", hearingDistance);
    }
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    std::string clip = "engine";
    float volume = 0.5f;                               // at full throttle, heard from close by
    float idlePitch = 0.7f;                            // standing
    float topPitch = 1.9f;                             // at topSpeed and above
    float topSpeed = 90;                               // km/h
    float hearingDistance = engine::kHearingDistance;  // metres at which it has faded away

    // As last given to the audio.
    float pitch() const { return pitch_; }
    float pan() const { return pan_; }

private:
    FoundComponent<VehicleController> vehicle_;
    HeardLoop loop_;
    float pitch_ = 0, pan_ = 0;
};

}  // namespace br::vehicle
