// Haptics for tests and headless runs: counts every request, in order, and feels nothing.
#pragma once

#include <vector>

#include "platform/haptics.h"

namespace br {

enum class HapticKind { Medium, Heavy, Vibrate };

class RecordingHaptics : public IHaptics {
public:
    void impactMedium() override { kinds_.push_back(HapticKind::Medium); ++medium_; }
    void impactHeavy() override { kinds_.push_back(HapticKind::Heavy); ++heavy_; }
    void vibrate() override { kinds_.push_back(HapticKind::Vibrate); ++vibrate_; }

    int mediumCount() const { return medium_; }
    int heavyCount() const { return heavy_; }
    int vibrateCount() const { return vibrate_; }
    int total() const { return static_cast<int>(kinds_.size()); }
    // Every request since construction or the last clear(), oldest first.
    const std::vector<HapticKind>& kinds() const { return kinds_; }
    void clear() {
        kinds_.clear();
        medium_ = heavy_ = vibrate_ = 0;
    }

private:
    std::vector<HapticKind> kinds_;
    int medium_ = 0;
    int heavy_ = 0;
    int vibrate_ = 0;
};

}  // namespace br
