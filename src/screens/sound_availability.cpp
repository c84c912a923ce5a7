/*
 * Rechecks the audio service after each frame and switches only objects not yet in the wanted
 * state; it never shows the switches again itself.
 */
#include "screens/sound_availability.h"

#include "platform/audio.h"
#include "platform/runtime.h"
#include "platform/services.h"

namespace br {

void SoundAvailability::LateUpdate() {
    const IAudio* audio = services().audio;
    if (!audio || audio->available()) return;
    for (ObjectRef& toggle : toggles)
        if (GameObject* o = toggle.get(); o && o->activeSelf()) o->SetActive(false);
    if (GameObject* notice = unavailable.get(); notice && !notice->activeSelf()) notice->SetActive(true);
}

}  // namespace br
