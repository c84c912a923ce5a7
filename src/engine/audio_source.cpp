/*
 * Plays a clip either flat at its volume or, when spatial, as heardFrom works it out for a chosen
 * place.
 */
#include "engine/audio_source.h"

#include "engine/world.h"
#include "platform/services.h"
#include "platform/vehicle.h"

namespace br::engine {

void AudioSourceComponent::Play() {
    ++playCount;
    IAudio& audio = *services().audio;
    if (!spatial) {
        audio.play(clip, volume);
        return;
    }
    const auto& world = static_cast<const World&>(runtime());
    const Component* at = this;
    // Looked up at each Play, so a change of vehicle counts from the next sound.
    if (heardAtVehicle)
        if (VehicleController* v = world.activeComponentsOf<VehicleController>().front()) at = v;
    audio.playHeard(clip, volume, heardFrom(world, at->transform().position(), hearingDistance));
}

}  // namespace br::engine
