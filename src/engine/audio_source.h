// A sound source on a scene object: plays its clip when asked (or each time it is enabled). A
// source of the world (`spatial`) is heard from a place, faded with its distance from where the
// picture is taken and panned to its side; the others (UI clicks, the stings of a win or a loss)
// are heard in the middle at their volume. A pick-up the bus makes (a coin, a checkpoint) has its
// source with the game manager, away from the road: `heardAtVehicle` places it at the vehicle
// being driven, where the pick-up happens.
#pragma once

#include <string>

#include "engine/listener.h"
#include "engine/scene_file/content_path.h"
#include "platform/audio.h"
#include "platform/describe.h"

namespace br::engine {

class AudioSourceComponent final : public AudioSource {
public:
    const char* typeName() const override { return kTypeName; }
    void Play() override;
    const std::string& clipName() const override { return clip; }
    void OnEnable() override {
        if (playOnEnable) Play();
    }
    void describe(Describer& d) override {
        d.contentPath("clip", clip, kSoundClips);
        d.field("volume", volume, FieldRule::between(0, 1));
        d.field("playOnEnable", playOnEnable);
        d.field("spatial", spatial);
        d.field("heardAtVehicle", heardAtVehicle);
        d.field("hearingDistance", hearingDistance);
        d.op("Play", this, &AudioSourceComponent::Play);
    }
    std::string clip;
    float volume = 1;
    bool playOnEnable = false;
    bool spatial = false;
    bool heardAtVehicle = false;  // with `spatial`: at the first active vehicle, else its own object
    float hearingDistance = kHearingDistance;
    int playCount = 0;
};

}  // namespace br::engine
