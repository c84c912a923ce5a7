// The best run of the level being played, raced against as a ghost: where its bus was at each
// physics step of the player's attempt (from the recorded 10 Hz pose track, no second simulation,
// so it plays even after the physics has changed), and how the player's time at a checkpoint
// compares with the time it passed there.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "session/replay/replay_format.h"

namespace br::replay {

struct GhostPose {
    Vec3 position;
    Quat rotation;
};

class GhostTrack {
public:
    explicit GhostTrack(Replay best) : run_(std::move(best)) {}
    // Where the ghost is `step` physics steps into its run; unset once its track has ended.
    std::optional<GhostPose> poseAtStep(std::uint64_t step) const;
    // The player's time at checkpoint `index` (from 0) less the ghost's; unset past its checkpoints.
    std::optional<float> differenceAt(std::size_t index, float playerClock) const;
    const Replay& run() const { return run_; }

private:
    Replay run_;
};

// "-2.4 s" ahead of the ghost, "+0.3 s" behind it, to a tenth.
std::string differenceText(float seconds);

}  // namespace br::replay
