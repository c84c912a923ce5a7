#include "tools/drive/autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <string>

#include "tools/drive/driving_line_geometry.h"
#include "engine/builtin_components.h"
#include "progress/game_manager.h"
#include "progress/level_properties.h"
#include "route/driving_line.h"
#include "route/pickup_properties.h"
#include "screens/game_play_ui_manager.h"

namespace br::app {

namespace {

// Frames to wait after a press, so the screens read as a player would see them.
constexpr long long kPause = 45;

// Segments searched ahead of the last place each frame; farther than kLostOffset from them, the
// whole line is searched.
constexpr std::size_t kSegmentsAhead = 3;
constexpr float kLostOffset = 15.0f;
// Farther than this between two frames, the vehicle was placed rather than driven.
constexpr float kJump = 5.0f;

// Braking the driver plans with, m/s², well inside what the tyres hold, so stops land short
// rather than long.
constexpr float kPlannedDeceleration = 2.5f;
// A pick-up point is crept into at this speed: its volume then stops the bus and holds it.
constexpr float kCreepKmh = 6.0f;
// The fastest a turn of 90 degrees is taken; sharper turns slower, gentler ones faster.
constexpr float kRightAngleKmh = 14.0f;
constexpr float kPi = std::numbers::pi_v<float>;

// Less than this along the line in this many frames, while free to drive, is being stuck; a creep
// into a pick-up point covers it several times over.
constexpr float kHeadwayMetres = 2.0f;
constexpr long long kStuckFrames = 3 * 60;
// Standing, below this speed, for this many frames while free to drive is being stuck too.
constexpr float kStandingKmh = 1.0f;
constexpr long long kStandingFrames = 60;
// Backing out: how long, how hard, and no faster than this, so the next try forward starts near.
constexpr long long kBackingFrames = 150;
constexpr float kBackingThrottle = 0.6f;
constexpr float kBackingKmh = 8.0f;

float kmhToMs(float kmh) { return kmh / 3.6f; }
float msToKmh(float ms) { return ms * 3.6f; }

// The fastest one may go now and still be down to `then` km/h `metres` ahead.
float speedToBrakeInto(float thenKmh, float metres) {
    const float v = kmhToMs(thenKmh);
    return msToKmh(std::sqrt(v * v + 2 * kPlannedDeceleration * std::max(0.0f, metres)));
}

float cornerSpeed(float turn, float cruise) {
    if (turn < 0.15f) return cruise;
    return std::clamp(kRightAngleKmh * (kPi / 2) / turn, kRightAngleKmh * 0.6f, cruise);
}

}  // namespace

// One walk of the buttons finds, for each operation the screens are pressed by, the first shown
// one bound to it, as a walk for each would; nothing changes between the looks until a press.
void Autopilot::findShownButtons() {
    shown_.fill(nullptr);
    std::size_t left = shown_.size();
    for (auto* b : world_.activeComponentsOf<engine::ButtonWidget>()) {
        if (!b->interactable()) continue;
        for (const auto& binding : b->onClick)
            for (std::size_t k = 0; k < kScreenOperations.size(); ++k)
                if (!shown_[k] && binding.operation == kScreenOperations[k]) {
                    shown_[k] = b;
                    --left;
                }
        if (left == 0) break;
    }
}

bool Autopilot::pressShownButtonBoundTo(std::string_view operation) {
    const auto k = std::find(kScreenOperations.begin(), kScreenOperations.end(), operation);
    engine::ButtonWidget* found = shown_[static_cast<std::size_t>(k - kScreenOperations.begin())];
    if (!found) return false;
    found->click();
    waitUntilFrame_ = world_.frameCount() + kPause;
    return true;
}

void Autopilot::act() {
    if (actOnScreens()) return;
    drive();
}

bool Autopilot::actOnScreens() {
    if (world_.frameCount() < waitUntilFrame_) return true;
    findShownButtons();
    // Outcome screens first, then the way into play (the menu's Start, its Play button that opens
    // a loading screen, the game's own Play), then driving.
    return pressShownButtonBoundTo("RetryBtn") || pressShownButtonBoundTo("Restart") ||
           pressShownButtonBoundTo("MainStartBtn") || pressShownButtonBoundTo("ChangeToSpecific") ||
           pressShownButtonBoundTo("PlayClick") || browseShowroomToWantedVehicle() ||
           pressShownButtonBoundTo("SelectOrBuy") || pressShownButtonBoundTo("ClossInstructions");
}

bool Autopilot::browseShowroomToWantedVehicle() {
    if (vehicleWanted_ < 0) return false;
    const GamePlayUIManager* showroom = GamePlayUIManager::instance.get();
    if (!showroom) return false;
    // Each showroom (a scene loaded again) is browsed from what it shows.
    if (showroom->slot() != showroomSeen_) {
        showroomSeen_ = showroom->slot();
        showroomPresses_ = 0;
    }
    // Once round the whole list without meeting it, the vehicle is not on offer: the one shown is
    // taken, and whoever asked sees which was driven.
    if (showroom->m_currentCar == vehicleWanted_ || showroomPresses_ >= showroom->m_Cars.size()) return false;
    if (!pressShownButtonBoundTo("CarNext")) return false;
    ++showroomPresses_;
    return true;
}

void Autopilot::drive() {
    VehicleController* vehicle = world_.componentsOnActiveObjects<VehicleController>().front();
    if (!vehicle) return;
    // While the game holds the bus (boarding), a player's controls do nothing; they are let go so
    // the bus does not lurch off when control returns.
    if (!vehicle->canControl()) {
        vehicle->setDriverControls({});
        // Time held is no time lost: headway is counted afresh once control returns.
        headwayFrame_ = movingFrame_ = world_.frameCount();
        return;
    }
    const DrivingLine* line = world_.componentsOnActiveObjects<DrivingLine>().front();
    // Driven as a player drives: through the player's controls, never the scripted inputs.
    vehicle->setDriverControls(line ? followLine(*line, *vehicle) : headForNearestGate(*vehicle));
}

VehicleController::DriverControls Autopilot::followLine(const DrivingLine& line, const VehicleController& vehicle) {
    VehicleController::DriverControls c;
    const LinePath& path = paths_.pathOf(line);
    if (path.empty()) return c;
    Transform& body = vehicle.transform();
    const Vec3 at = body.position();
    // Another line, or the vehicle put somewhere (a spawn, a retry): the line is taken up from its start.
    const bool takenUpAfresh = line.slot() != line_ || (at - lastAt_).length() > kJump;
    if (takenUpAfresh) segment_ = 0;
    line_ = line.slot();
    lastAt_ = at;
    LinePlace place = path.nearest(at, segment_ == 0 ? 0 : segment_ - 1, segment_ + kSegmentsAhead);
    if (place.offset > kLostOffset) place = path.nearest(at);
    segment_ = place.segment;
    if (takenUpAfresh) {
        restartHeadway(place.along);
        backing_ = Backing::No;
        turnSide_ = 0;
    }

    const float speed = vehicle.speed();
    const float ahead = std::max(8.0f, std::fabs(speed) * 0.4f);
    if (place.along >= path.length() - 0.5f) {
        // The line has ended: stop and hold.
        c.brake = 1;
        c.handbrake = std::fabs(speed) < 2 ? 1.0f : 0.0f;
        restartHeadway(place.along);
        return c;
    }

    // Steering: the angle to a point ahead on the line, in the vehicle's own frame (+X right).
    const Vec3 target = path.pointAt(place.along + ahead);
    const Vec3 to = body.rotation().conjugate().rotate(target - at);
    const float angle = std::atan2(to.x, to.z);
    // A point behind is turned toward on one side until it is ahead again, so the wheels do not
    // flap from lock to lock while it passes straight behind.
    if (std::fabs(angle) < kPi / 2)
        turnSide_ = 0;
    else if (turnSide_ == 0)
        turnSide_ = angle < 0 ? -1.0f : 1.0f;
    c.steer = turnSide_ != 0 ? turnSide_ : std::clamp(angle * 2.0f, -1.0f, 1.0f);
    if (backing_ != Backing::No) return backOut(c.steer, speed, place.along);

    // Speed: the cruise, less what the turns ahead and the end of the line allow.
    float allowed = line.cruiseSpeed;
    const auto& points = path.points();
    for (std::size_t i = place.segment + 1; i < points.size(); ++i) {
        const float distance = path.startOf(i) - place.along;
        if (distance > 80) break;
        const float turnSpeed = i + 1 < points.size() ? cornerSpeed(path.turnAt(i), line.cruiseSpeed) : kCreepKmh;
        allowed = std::min(allowed, speedToBrakeInto(turnSpeed, distance - 2));
    }
    // How far the vehicle reaches ahead of its centre.
    float front = 0;
    if (const auto* chassis = vehicle.gameObject().GetComponent<engine::BoxColliderComponent>())
        front = chassis->center().z + chassis->size().z / 2;
    // Pick-up points ahead whose marker still shows are crept into, where the game stops the bus.
    for (PickupProperties* pickup : world_.componentsOnActiveObjects<PickupProperties>()) {
        GameObject* marker = pickup->pickupPoint.get();
        if (marker && !marker->activeInHierarchy()) continue;
        const LinePlace stop = paths_.nearestTo(pickup->slot(), pickup->transform().position());
        if (stop.offset > 10 || stop.along < place.along - 1) continue;
        // Down to the creep by the time the front meets the volume's near side.
        float reach = stop.along - place.along - front;
        if (const auto* volume = pickup->gameObject().GetComponent<engine::BoxColliderComponent>())
            reach -= std::max(volume->size().x, volume->size().z) / 2;
        allowed = std::min(allowed, speedToBrakeInto(kCreepKmh, reach - 1));
    }

    if (madeNoHeadway(place.along, speed)) {
        backing_ = Backing::Stopping;
        return backOut(c.steer, speed, place.along);
    }

    const float error = allowed - speed;
    if (error >= 0) {
        c.throttle = std::clamp(error / 8.0f, 0.15f, 1.0f);
    } else if (error < -2) {
        c.brake = std::clamp(-error / 10.0f, 0.0f, 1.0f);
    }
    return c;
}

void Autopilot::restartHeadway(float along) {
    headwayFrom_ = along;
    headwayFrame_ = world_.frameCount();
    movingFrame_ = headwayFrame_;
}

bool Autopilot::madeNoHeadway(float along, float speedKmh) {
    const long long frame = world_.frameCount();
    if (along >= headwayFrom_ + kHeadwayMetres) restartHeadway(along);
    if (std::fabs(speedKmh) > kStandingKmh) movingFrame_ = frame;
    // Standing although free to drive is given less time than rolling the wrong way.
    const long long since = std::min(frame - headwayFrame_, frame - movingFrame_ + (kStuckFrames - kStandingFrames));
    return since >= kStuckFrames;
}

VehicleController::DriverControls Autopilot::backOut(float steerTowardLine, float speedKmh, float along) {
    const long long frame = world_.frameCount();
    // Reversing with the wheels turned away from the line swings the nose toward it.
    VehicleController::DriverControls c{.steer = -steerTowardLine};
    if (backing_ == Backing::Stopping) {
        if (speedKmh > 1) {
            c.brake = 1;
            return c;
        }
        backing_ = Backing::Reversing;
        reversingUntil_ = frame + kBackingFrames;
    }
    if (frame >= reversingUntil_) {
        // The next try forward is judged from where the vehicle now is.
        backing_ = Backing::No;
        restartHeadway(along);
        return {.brake = 1, .steer = steerTowardLine};
    }
    if (speedKmh > -kBackingKmh) c.throttle = -kBackingThrottle;
    return c;
}

VehicleController::DriverControls Autopilot::headForNearestGate(const VehicleController& vehicle) const {
    VehicleController::DriverControls c;
    Transform& body = vehicle.transform();
    const Vec3 at = body.position();
    // The nearest active checkpoint or finish; of two as near, the first in the scene.
    const engine::SceneObject* goal = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const char* tag : {"Checkpoint", "finish"})
        for (const engine::SceneObject* o : world_.objectsWithTag(tag)) {
            const float d = (o->position() - at).length();
            if (d < best || (goal && d == best && world_.precedesInScene(*o, *goal))) {
                best = d;
                goal = o;
            }
        }
    if (!goal) return c;
    c.throttle = 1;
    const Vec3 to = body.rotation().conjugate().rotate(goal->position() - at);
    c.steer = std::clamp(std::atan2(to.x, to.z) * 2.0f, -1.0f, 1.0f);
    return c;
}

void OutcomeReporter::look(RecordingLog& log) {
    GameManager* gm = GameManager::instance.get();
    const bool over = gm && (gm->levelComplete || gm->levelFailed);
    if (over && !reported_) {
        LevelProperties* level = gm->LevelNumber >= 0 && gm->LevelNumber < static_cast<int>(gm->levels.size())
                                     ? gm->levels[gm->LevelNumber].get()
                                     : nullptr;
        char taken[64] = "";
        if (level) std::snprintf(taken, sizeof taken, " in %.1f s of %.1f s", level->_starttime, level->timedata);
        log.diagnostic("autopilot: " + (level ? level->gameObject().name() : std::string("the level")) +
                       (gm->levelComplete ? " completed" : " failed") + taken);
    }
    reported_ = over;
}

}  // namespace br::app
