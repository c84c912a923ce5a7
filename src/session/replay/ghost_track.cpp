/*
 * Turns a recorded run into a ghost that can be asked for its pose at a step or its time at a
 * checkpoint. Poses between two samples are blended, and nothing is stored between calls.
 */
#include "session/replay/ghost_track.h"

#include <cmath>
#include <cstdio>

namespace br::replay {

// With three samples and n steps per sample, steps 0 to 2n - 1 are blended, 2n to 3n - 1 stand at
// the last sample, and from 3n there is no ghost.
std::optional<GhostPose> GhostTrack::poseAtStep(std::uint64_t step) const {
    const auto& poses = run_.poses;
    if (poses.empty()) return std::nullopt;
    const std::uint64_t at = step / kStepsPerPoseSample;
    if (at >= poses.size()) return std::nullopt;
    const PoseSample& a = poses[at];
    if (at + 1 == poses.size()) return GhostPose{samplePosition(a), sampleRotation(a)};
    const PoseSample& b = poses[at + 1];
    const float t = static_cast<float>(step % kStepsPerPoseSample) / kStepsPerPoseSample;
    const Vec3 pa = samplePosition(a), pb = samplePosition(b);
    Quat qa = sampleRotation(a), qb = sampleRotation(b);
    // The shorter way round.
    if (qa.x * qb.x + qa.y * qb.y + qa.z * qb.z + qa.w * qb.w < 0) qb = {-qb.x, -qb.y, -qb.z, -qb.w};
    Quat q{qa.x + (qb.x - qa.x) * t, qa.y + (qb.y - qa.y) * t, qa.z + (qb.z - qa.z) * t, qa.w + (qb.w - qa.w) * t};
    const float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (n > 0) q = {q.x / n, q.y / n, q.z / n, q.w / n};
    return GhostPose{{pa.x + (pb.x - pa.x) * t, pa.y + (pb.y - pa.y) * t, pa.z + (pb.z - pa.z) * t}, q};
}

std::optional<float> GhostTrack::differenceAt(std::size_t index, float playerClock) const {
    if (index >= run_.splits.size()) return std::nullopt;
    return playerClock - run_.splits[index];
}

// Rounds before choosing the sign, so 0.04 gives "0.0 s" without a plus and -2.36 gives "-2.4 s".
std::string differenceText(float seconds) {
    char text[32];
    const float tenths = std::round(seconds * 10.0f) / 10.0f;
    std::snprintf(text, sizeof text, "%s%.1f s", tenths > 0 ? "+" : tenths < 0 ? "-" : "", std::fabs(tenths));
    return text;
}

}  // namespace br::replay
