// Plays the game without a person: presses through the menu into a loading screen and the pre-game
// screens, drives the vehicle along the level's driving line, and presses retry or restart on an
// outcome screen. It acts only through what a player could use: shown buttons and the vehicle's
// driver controls (throttle, brake, steering, hand brake), never by moving the vehicle.
#pragma once

#include <vector>

#include "engine/world.h"
#include "platform/vehicle.h"

namespace br {
class DrivingLine;
}

namespace br::app {

class Autopilot {
public:
    explicit Autopilot(engine::World& world) : world_(world) {}
    // Call once between frames.
    void act();

private:
    bool pressShownButtonBoundTo(std::string_view operation);
    void drive();
    // Along the line: steering toward a point ahead, the speed held to what the turns and pick-up
    // points ahead allow.
    VehicleController::DriverControls followLine(const DrivingLine& line, const VehicleController& vehicle);
    // Without a line: straight at the nearest checkpoint or finish.
    VehicleController::DriverControls headForNearestGate(const VehicleController& vehicle) const;

    engine::World& world_;
    long long waitUntilFrame_ = 0;
    // Where the vehicle was last seen on which line: the segment it was nearest to, so a route that
    // comes back past itself (a loop ending by its start) is followed in order.
    std::size_t segment_ = 0;
    SlotId line_;
    Vec3 lastAt_;
};

}  // namespace br::app
