// Plays the game without a person: presses through the menu into a loading screen and the pre-game screens, drives the vehicle towards
// the next active checkpoint or finish, and presses retry or restart on an outcome screen. It acts
// only through what a player could use: shown buttons and the vehicle's driver inputs.
#pragma once

#include "engine/world.h"

namespace br::app {

class Autopilot {
public:
    explicit Autopilot(engine::World& world) : world_(world) {}
    // Call once between frames.
    void act();

private:
    bool pressShownButtonBoundTo(std::string_view operation);
    void drive();

    engine::World& world_;
    long long waitUntilFrame_ = 0;
};

}  // namespace br::app
