// Plays the game without a person: presses through the menu into a loading screen and the pre-game
// screens, drives the vehicle along the level's driving line, and presses retry or restart on an
// outcome screen. It acts only through what a player could use: shown buttons and the vehicle's
// driver controls (throttle, brake, steering, hand brake), never by moving the vehicle.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "engine/world.h"
#include "platform/null/recording_log.h"
#include "platform/vehicle.h"
#include "route/line_path_cache.h"

namespace br {
class DrivingLine;
}
namespace br::engine {
class ButtonWidget;
}

namespace br::app {

class Autopilot {
public:
    explicit Autopilot(engine::World& world) : world_(world) {}
    // Call once between frames.
    void act();
    // The screens alone (menus, showroom, instructions, outcome panels): true when it pressed a
    // button or waits after one, so the frame is not one to drive in. Another driver uses it to
    // get to the road and back.
    bool actOnScreens();
    // The vehicle to pick in the game's showroom, by its place in the list; without one, the
    // vehicle the showroom shows is driven.
    void chooseVehicle(int index) { vehicleWanted_ = index; }

private:
    // The operations whose buttons the screens are pressed by.
    static constexpr std::array<std::string_view, 8> kScreenOperations = {
        "RetryBtn",  "Restart", "MainStartBtn", "ChangeToSpecific",
        "PlayClick", "CarNext", "SelectOrBuy",  "ClossInstructions"};
    void findShownButtons();
    // Presses the button found for `operation` (one of kScreenOperations) by this frame's look.
    bool pressShownButtonBoundTo(std::string_view operation);
    // Next in the game's showroom until it shows the vehicle wanted, as a player browses.
    bool browseShowroomToWantedVehicle();
    void drive();
    // No headway along the line for a while, though free to drive: against a wall or kerb, or
    // turned round on a road too narrow to turn on in one go.
    bool madeNoHeadway(float along, float speedKmh);
    void restartHeadway(float along);
    // Stopping, then reversing for a while with the wheels turned the other way.
    VehicleController::DriverControls backOut(float steerTowardLine, float speedKmh, float along);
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
    // The line's path, kept while its waypoints stay where they are.
    LinePathCache paths_;

    // By kScreenOperations: the first shown, interactable button bound to each, as of this frame.
    std::array<engine::ButtonWidget*, kScreenOperations.size()> shown_{};

    int vehicleWanted_ = -1;
    SlotId showroomSeen_;
    std::size_t showroomPresses_ = 0;

    // Headway: where along the line the vehicle was when it last made some, and in which frame.
    float headwayFrom_ = 0;
    long long headwayFrame_ = 0;
    long long movingFrame_ = 0;  // the last frame it was rolling
    enum class Backing { No, Stopping, Reversing } backing_ = Backing::No;
    long long reversingUntil_ = 0;
    // The side a point behind is turned toward (-1 left, 1 right), 0 while it is ahead.
    float turnSide_ = 0;
};

// One line in the log when the level being played completes or fails ("autopilot: Level1 completed
// in 49.2 s of 240.0 s"), so a run's log shows the journey, with or without a window.
class OutcomeReporter {
public:
    // Call once after each frame.
    void look(RecordingLog& log);

private:
    bool reported_ = false;
};

}  // namespace br::app
