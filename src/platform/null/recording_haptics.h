// Haptics for tests and headless runs: counts every request, in order, and feels nothing.
#pragma once

#include <vector>

#include "platform/haptics.h"

namespace br {

enum class HapticKind { Medium, Heavy, Vibrate };

class RecordingHaptics : public IHaptics {
public:
    void impactMedium() override { note(HapticKind::Medium, medium_); }
    void impactHeavy() override { note(HapticKind::Heavy, heavy_); }
    void vibrate() override { note(HapticKind::Vibrate, vibrate_); }

    int mediumCount() const { return medium_; }
    int heavyCount() const { return heavy_; }
    int vibrateCount() const { return vibrate_; }
    int total() const { return medium_ + heavy_ + vibrate_; }
    // Every request since construction or the last clear(), oldest first.
    const std::vector<HapticKind>& kinds() const { return kinds_; }
    void clear() {
        kinds_.clear();
        medium_ = heavy_ = vibrate_ = 0;
    }

    // Without keeping, only the counts are kept: a long run that nobody reads back holds nothing.
    void setKeeping(bool keep) {
        keep_ = keep;
        if (!keep) std::vector<HapticKind>().swap(kinds_);
    }

private:
    void note(HapticKind kind, int& count) {
        if (keep_) kinds_.push_back(kind);
        ++count;
    }
    bool keep_ = true;
    std::vector<HapticKind> kinds_;
    int medium_ = 0;
    int heavy_ = 0;
    int vibrate_ = 0;
};

}  // namespace br
