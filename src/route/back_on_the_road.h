// Puts the bus back on the road when the player asks (the HUD's Lift button, a key, a pad button):
// upright, at rest, on the level's driving line at the last point the bus had passed along it,
// facing along the route. The place never lies ahead of the next checkpoint, stays inside every
// guarded area that holds the bus now (leaving one fails the level), and overlaps no checkpoint,
// coin or pick-up volume. Refused while a pick-up runs, after the finish and after a failure. The
// clock keeps running: a lift costs time and nothing else.
//
// Each physics step it follows the spawned bus along the line, which also tells the HUD when the
// next checkpoint has been left behind and when the bus has stood still under throttle.
#pragma once

#include <cstdint>

#include <optional>
#include <string>

#include "platform/handle.h"
#include "platform/scene.h"
#include "route/line_path.h"
#include "route/line_path_cache.h"

namespace br {

class pBusProperties;

class BackOnTheRoad final : public Component {
public:
    BR_COMPONENT_TYPE("BackOnTheRoad")

    // The scene's one; the HUD reads it.
    static Ref<BackOnTheRoad> instance;
    static void resetProcessValues() { instance.reset(); }

    // Metres behind the bus, along the line, past which the next checkpoint counts as missed.
    float missedBehind = 15;
    // Seconds of throttle with the bus standing (under standingKmh) before the HUD offers a lift.
    float stuckSeconds = 3;
    float standingKmh = 1;

    void describe(Describer& d) override;
    void Awake() override;
    void FixedUpdate() override;

    // The operation the Lift button, the key and the pad call.
    void Lift() {
        ++liftsAsked_;
        tryLift();
    }
    // Every Lift asked for so far, the refused ones too: a replay recorder gives a lift asked for
    // without the HUD's button (a key, a pad, with the button hidden) back at the same moment.
    std::uint64_t liftsAsked() const { return liftsAsked_; }
    // True when the bus was moved.
    bool tryLift();
    // Why the last Lift was refused, "" when it was not.
    const std::string& refusal() const { return refusal_; }

    // The next checkpoint lies more than missedBehind metres behind the bus along the line.
    bool missedCheckpoint() const { return missed_; }
    // Throttle held long enough with the bus standing.
    bool looksStuck() const { return stuckFor_ >= stuckSeconds; }
    // Metres along the line of the last point passed, and of the bus now (nullopt off any line).
    std::optional<float> passedAlong() const;
    std::optional<float> busAlong() const;
    // The line of the level played, empty without one.
    const LinePath& path() const { return lined_ ? *lines_.last() : kNoLine; }

private:
    std::uint64_t liftsAsked_ = 0;
    pBusProperties* spawnedBus() const;
    void follow(pBusProperties& bus);
    // Where along the line the next checkpoint stands; nullopt when the finish is next.
    std::optional<float> nextCheckpointAlong(pBusProperties& bus) const;
    std::string refuse(pBusProperties* bus) const;

    static inline const LinePath kNoLine{{}};
    LinePathCache lines_;
    bool lined_ = false;  // lines_ holds the line of the level played
    SlotId level_, bus_, line_;
    std::size_t segment_ = 0;
    Vec3 lastAt_;
    float passed_ = 0, along_ = 0;
    bool onLine_ = false;
    bool missed_ = false;
    float stuckFor_ = 0;
    std::string refusal_;
};

}  // namespace br
