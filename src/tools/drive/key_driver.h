// Drives as a person at a keyboard does: through the five driving keys (the scene's driving
// buttons, as the window's keys press them) and the lift key, never by setting the vehicle's
// controls. It decides at most every 100 ms, on what it saw 250 ms before, looks along the driving
// line no farther than the screen shows, and from its seed makes a mistake about every 10 s
// (steering late, or for too long, by 0.2 to 0.6 s). Once a run it steers into the kerb and the
// wall beyond on purpose, and gets out by reversing or by the lift, as its seed says; it does the
// same whenever it finds itself stuck. The screens (menus, showroom, panels) it leaves to the
// autopilot, which presses them as a player would.
#pragma once

#include <cstdint>
#include <deque>
#include <random>

#include "engine/world.h"
#include "platform/vehicle.h"
#include "route/line_path.h"
#include "route/line_path_cache.h"
#include "tools/drive/autopilot.h"

namespace br::app {

struct KeyDriverCounts {
    int reversals = 0;  // times it engaged reverse to get out
    int lifts = 0;      // presses of the lift key
    int mistakes = 0;
    bool crashedOnPurpose = false;
};

class KeyDriver {
public:
    KeyDriver(engine::World& world, std::uint32_t seed, bool canRecover = true);
    // It points into its own kept path: a copy would read the original's.
    KeyDriver(const KeyDriver&) = delete;
    KeyDriver& operator=(const KeyDriver&) = delete;
    void chooseVehicle(int index) { screens_.chooseVehicle(index); }
    // Call once between frames.
    void act();
    const KeyDriverCounts& counts() const { return counts_; }

    // Its limits, as a person's.
    static constexpr long long kDecideEveryFrames = 6;  // 100 ms
    static constexpr long long kReactionFrames = 15;    // 250 ms
    static constexpr float kSeesAhead = 60;             // metres of line a screen shows ahead

private:
    struct Seen {
        Vec3 at;
        Vec3 forward;
        float speed = 0;
        float yawRate = 0;  // radians per second, positive turning right
    };
    struct Keys {
        bool throttle = false, brake = false, left = false, right = false, handbrake = false;
    };
    enum class Plan { Follow, Crash, Escape };

    void look();
    void decide(const Seen& seen);
    Keys follow(const Seen& seen, float along);
    void press(const Keys& keys);
    void pressLift();
    float seconds() const;

    engine::World& world_;
    Autopilot screens_;
    std::mt19937 random_;
    bool canRecover_;
    KeyDriverCounts counts_;

    std::deque<Seen> seen_;  // the last frames, oldest first
    long long nextDecision_ = 0;
    Keys held_;
    LinePathCache lines_;
    const LinePath* path_ = nullptr;  // in lines_, as the last decision read it
    SlotId line_;
    std::size_t segment_ = 0;
    Vec3 lastAt_;
    float passed_ = 0;

    Plan plan_ = Plan::Follow;
    long long planSince_ = 0;
    double crashAt_ = 0;         // seconds of driving when it steers off on purpose
    bool escapeByLift_ = false;  // how its seed gets it out
    float crashSide_ = 1;
    long long standingSince_ = -1;
    long long reverseSince_ = -1;  // the frame reverse went in while backing out
    long long liftAgain_ = 0;      // no second press of the lift key before this frame
    double driving_ = 0;           // seconds it has had the bus

    double nextMistake_ = 0;
    long long mistakeUntil_ = 0;
};

}  // namespace br::app
