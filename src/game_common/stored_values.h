// Reading and updating saved values when the preferences store may be absent (a runtime built
// without one reads as an empty store and keeps nothing).
#pragma once

#include <string_view>

#include "platform/preferences.h"

namespace br {

inline int readStoredInt(IPreferences* prefs, std::string_view key) { return prefs ? prefs->GetInt(key) : 0; }

inline void writeStoredInt(IPreferences* prefs, std::string_view key, int value) {
    if (prefs) prefs->SetInt(key, value);
}

// Read-modify-write of a counter or the balance: the stored value (0 when missing) plus `delta`.
inline void addToStoredInt(IPreferences* prefs, std::string_view key, int delta) {
    if (prefs) prefs->SetInt(key, prefs->GetInt(key) + delta);
}

}  // namespace br
