/*
 * Applies the slider's value to the audio service at once, and writes it to the preferences only
 * through StoreVolume().
 */
#include "screens/player_volume.h"

#include <algorithm>

#include "game_common/prefs_keys.h"
#include "platform/audio.h"
#include "platform/preferences.h"
#include "platform/runtime.h"

namespace br {

void PlayerVolume::describe(Describer& d) {
    d.op("SetVolume", this, &PlayerVolume::SetVolume);
    d.op("StoreVolume", this, &PlayerVolume::StoreVolume);
}

void PlayerVolume::SetVolume(float volume) { services().audio->setPlayerVolume(volume); }

void PlayerVolume::StoreVolume(float volume) {
    // A value of 0.0 becomes 0.0001 and 1.2 becomes 1.0; the same result is applied and stored.
    const float kept = std::clamp(volume, kQuietestStoredVolume, 1.0f);
    services().audio->setPlayerVolume(kept);
    services().prefs->SetFloat(keys::kVolume, kept);
}

}  // namespace br
