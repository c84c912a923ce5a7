// Updating saved counters and the balance.
#pragma once

#include <string_view>

#include "platform/preferences.h"

namespace br {

// Read-modify-write of a counter or the balance: the stored value (0 when missing) plus `delta`, in
// one step of the store, so another instance's update in between is not lost.
inline void addToStoredInt(IPreferences& prefs, std::string_view key, int delta) { prefs.AddInt(key, delta); }

}  // namespace br
