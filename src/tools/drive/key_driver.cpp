#include "tools/drive/key_driver.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "backends/bullet_physics/bullet_vehicle_controller.h"
#include "engine/builtin_components.h"
#include "route/back_on_the_road.h"
#include "route/box_checker.h"
#include "route/driving_line.h"
#include "route/pickup_properties.h"

namespace br::app {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Braking a person plans with, m/s², gentler than the autopilot's: it sees late.
constexpr float kPlannedDeceleration = 2.5f;
// The fastest a right angle is taken; sharper turns slower, gentler ones faster.
constexpr float kRightAngleKmh = 24;
// ... with the grip of the first bus (the controller's frictionSlip); a grippier bus faster.
constexpr float kUsualGrip = 1.6f;
// A pick-up point is rolled into no faster than this.
constexpr float kPickupKmh = 16;
// Farther from the line than this, it searches the whole line for where it is.
constexpr float kLost = 15;
constexpr float kJump = 5;
// Pushing on the throttle below this speed for this long is being stuck (a bus pressed against a
// wall still creeps a little as its tyres scrub).
constexpr float kStandingKmh = 2.5f;
constexpr double kStuckSeconds = 1.0;
// Backing out: this long going backwards once the gear is in.
constexpr double kBackingSeconds = 1.6;
// The deliberate crash: driven at no more than this, and given up this far from the line.
constexpr float kCrashKmh = 25;
constexpr float kCrashGivenUp = 12;

float kmhToMs(float kmh) { return kmh / 3.6f; }
float msToKmh(float ms) { return ms * 3.6f; }

float speedToBrakeInto(float thenKmh, float metres) {
    const float v = kmhToMs(thenKmh);
    return msToKmh(std::sqrt(v * v + 2 * kPlannedDeceleration * std::max(0.0f, metres)));
}

float cornerSpeed(float turn, float cruise, float scale) {
    if (turn < 0.15f) return cruise;
    const float rightAngle = kRightAngleKmh * scale;
    return std::clamp(rightAngle * (kPi / 2) / turn, rightAngle * 0.6f, cruise);
}

float uniform(std::mt19937& r, float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(r); }

// A guarded area narrower than this is a bridge or the like: a driver sees its rails and slows.
constexpr float kNarrowGuard = 20;
constexpr float kNarrowKmh = 36;

// Within a narrow guarded area, on the ground.
bool onANarrowWay(const engine::World& world, Vec3 p) {
    for (BoxChecker* g : world.componentsOnActiveObjects<BoxChecker>()) {
        const auto* box = g->gameObject().GetComponent<engine::BoxColliderComponent>();
        if (!box) continue;
        const Transform& t = g->transform();
        const Vec3 s = t.localScale();
        const float w = std::fabs(box->size().x * s.x), l = std::fabs(box->size().z * s.z);
        if (std::min(w, l) >= kNarrowGuard) continue;
        const Vec3 d = t.rotation().conjugate().rotate(p - t.position());
        if (std::fabs(d.x) <= w / 2 && std::fabs(d.z) <= l / 2) return true;
    }
    return false;
}

}  // namespace

KeyDriver::KeyDriver(engine::World& world, std::uint32_t seed, bool canRecover)
    : world_(world), screens_(world), random_(seed), canRecover_(canRecover) {
    crashAt_ = uniform(random_, 12, 35);
    escapeByLift_ = uniform(random_, 0, 1) < 0.5f;
    crashSide_ = uniform(random_, 0, 1) < 0.5f ? -1.0f : 1.0f;
    nextMistake_ = uniform(random_, 5, 13);
}

float KeyDriver::seconds() const { return static_cast<float>(world_.frameCount()) / 60.0f; }

void KeyDriver::act() {
    if (screens_.actOnScreens()) {
        // On a panel a player's hands are off the keys.
        press({});
        seen_.clear();
        return;
    }
    VehicleController* vehicle = world_.componentsOnActiveObjects<VehicleController>().front();
    if (!vehicle || !vehicle->canControl()) {
        // The game holds the bus (boarding): keys let go, nothing to see until it is back.
        press({});
        seen_.clear();
        standingSince_ = -1;
        return;
    }
    look();
    const long long frame = world_.frameCount();
    if (frame < nextDecision_ || seen_.size() <= static_cast<std::size_t>(kReactionFrames)) return;
    nextDecision_ = frame + kDecideEveryFrames;
    driving_ += static_cast<double>(kDecideEveryFrames) / 60.0;
    decide(seen_.front());
}

void KeyDriver::look() {
    VehicleController* vehicle = world_.componentsOnActiveObjects<VehicleController>().front();
    Transform& body = vehicle->transform();
    Vec3 forward = body.rotation().rotate({0, 0, 1});
    forward.y = 0;
    const float flat = forward.length();
    forward = flat > 1e-4f ? forward * (1 / flat) : Vec3{0, 0, 1};
    // How fast it turns, as the view swinging round shows it.
    float yawRate = 0;
    if (!seen_.empty()) {
        const Vec3 before = seen_.back().forward;
        const float turned =
            std::atan2(before.z * forward.x - before.x * forward.z, before.x * forward.x + before.z * forward.z);
        yawRate = turned * 60.0f;
        yawRate = seen_.back().yawRate + (yawRate - seen_.back().yawRate) * 0.3f;
    }
    seen_.push_back({body.position(), forward, vehicle->speed(), yawRate});
    while (seen_.size() > static_cast<std::size_t>(kReactionFrames) + 1) seen_.pop_front();
}

void KeyDriver::decide(const Seen& seen) {
    const DrivingLine* line = world_.componentsOnActiveObjects<DrivingLine>().front();
    if (!line) return press({});
    path_ = &lines_.pathOf(*line);
    if (line->slot() != line_) {
        line_ = line->slot();
        segment_ = 0;
        passed_ = 0;
    }
    if (path_->empty()) return press({});
    const bool placed = (seen.at - lastAt_).length() > kJump;
    lastAt_ = seen.at;
    LinePlace place =
        placed ? path_->nearest(seen.at) : path_->nearest(seen.at, segment_ == 0 ? 0 : segment_ - 1, segment_ + 3);
    if (place.offset > kLost) place = path_->nearest(seen.at);
    segment_ = place.segment;
    passed_ = std::max(passed_, place.along);

    const long long frame = world_.frameCount();
    const VehicleController* vehicle = world_.componentsOnActiveObjects<VehicleController>().front();
    const bool reversing = vehicle && vehicle->inReverse();

    // Stuck: pushing forward and going nowhere.
    if (held_.throttle && std::fabs(seen.speed) < kStandingKmh) {
        if (standingSince_ < 0) standingSince_ = frame;
    } else {
        standingSince_ = -1;
    }
    const bool stuck = standingSince_ >= 0 && static_cast<double>(frame - standingSince_) / 60.0 >= kStuckSeconds;

    if (plan_ == Plan::Follow && !counts_.crashedOnPurpose && driving_ >= crashAt_ && seen.speed > 15 &&
        seen.speed < 32 && place.offset < 2 && !onANarrowWay(world_, seen.at) &&
        !onANarrowWay(world_, path_->pointAt(place.along + 40))) {
        // Into the kerb and whatever stands beyond it, as a player misjudging a gap does.
        plan_ = Plan::Crash;
        planSince_ = frame;
        counts_.crashedOnPurpose = true;
    }
    if ((plan_ == Plan::Follow || plan_ == Plan::Crash) && stuck) {
        plan_ = Plan::Escape;
        planSince_ = frame;
        standingSince_ = -1;
    }

    // The HUD says a checkpoint was left behind: the lift goes back to before it.
    const BackOnTheRoad* road = BackOnTheRoad::instance.get();
    if (plan_ == Plan::Follow && canRecover_ && road && road->missedCheckpoint() && frame >= liftAgain_) {
        pressLift();
        liftAgain_ = frame + 3 * 60;
    }

    Keys keys;
    switch (plan_) {
        case Plan::Follow: keys = follow(seen, place.along); break;
        case Plan::Crash:
            // At town speed, not flat out: a misjudged gap, not a run at the wall.
            keys.throttle = seen.speed < kCrashKmh;
            (crashSide_ > 0 ? keys.right : keys.left) = true;
            // A crash that finds nothing to hit within a while, or that has carried the bus well
            // clear of the road, is given up; off its way on the pavement, a player takes the lift
            // back, so every run still gets out of its mistake by reverse or the lift.
            if (static_cast<double>(frame - planSince_) / 60.0 > 8 || place.offset > kCrashGivenUp) {
                plan_ = Plan::Follow;
                if (canRecover_) pressLift();
            }
            break;
        case Plan::Escape: {
            if (!canRecover_) {
                // Without reverse or the lift there is only pushing on.
                keys = follow(seen, place.along);
                keys.throttle = true;
                keys.brake = false;
                break;
            }
            if (escapeByLift_) {
                pressLift();
                plan_ = Plan::Follow;
                // The next time it is stuck it tries the other way out.
                escapeByLift_ = false;
                keys = follow(seen, place.along);
                break;
            }
            // Brake held at a standstill puts it in reverse; held on, it backs out, the wheels
            // turned away from the line so the nose swings back toward it.
            const Keys ahead = follow(seen, place.along);
            keys.brake = true;
            keys.left = ahead.right;
            keys.right = ahead.left;
            static constexpr double kGiveUp = 6;
            const double since = static_cast<double>(frame - planSince_) / 60.0;
            if (reversing && reverseSince_ < 0) {
                reverseSince_ = frame;
                ++counts_.reversals;
            }
            if ((reverseSince_ >= 0 && static_cast<double>(frame - reverseSince_) / 60.0 >= kBackingSeconds) ||
                since > kGiveUp) {
                plan_ = Plan::Follow;
                reverseSince_ = -1;
                // Backed out and stuck again: the lift, next time.
                escapeByLift_ = true;
                keys = ahead;
                keys.throttle = true;
            }
            break;
        }
    }

    // A person's slip: the steering held as it was for a moment, turned in late or held too long.
    if (driving_ >= nextMistake_) {
        ++counts_.mistakes;
        mistakeUntil_ = frame + static_cast<long long>(uniform(random_, 0.2f, 0.6f) * 60);
        nextMistake_ = driving_ + uniform(random_, 7, 13);
    }
    if (frame < mistakeUntil_ && plan_ == Plan::Follow) {
        keys.left = held_.left;
        keys.right = held_.right;
    }
    press(keys);
}

KeyDriver::Keys KeyDriver::follow(const Seen& seen, float along) {
    Keys k;
    const float speed = seen.speed;
    const float ms = kmhToMs(std::max(0.0f, speed));
    if (along >= path_->length() - 0.5f) {
        k.brake = true;
        k.handbrake = std::fabs(speed) < 3;
        return k;
    }
    // Steering: the key toward a point ahead, none while it is nearly straight ahead. What was seen
    // a reaction time ago is carried on to now, as a driver allows for the bus's own way.
    const float late = static_cast<float>(kReactionFrames) / 60.0f;
    const float turnRate = seen.yawRate;
    const float heading = std::atan2(seen.forward.x, seen.forward.z) + turnRate * late;
    const Vec3 forward{std::sin(heading), 0, std::cos(heading)};
    const Vec3 at = seen.at + (seen.forward + forward) * (0.5f * kmhToMs(speed) * late);
    const float ahead = std::clamp(5 + ms * 1.0f, 7.0f, 32.0f);
    const Vec3 to = path_->pointAt(along + ahead + kmhToMs(speed) * late) - at;
    const Vec3 right{forward.z, 0, -forward.x};
    const float angle = std::atan2(to.x * right.x + to.z * right.z, to.x * forward.x + to.z * forward.z);
    const float threshold = 0.05f;
    k.right = angle > threshold;
    k.left = angle < -threshold;

    // Speed: as fast as the bus goes on a straight, less what the bends and stops it can see allow.
    float top = 60, grip = kUsualGrip;
    if (const auto* v = dynamic_cast<const BulletVehicleController*>(
            world_.componentsOnActiveObjects<VehicleController>().front())) {
        top = v->maxSpeed;
        grip = v->frictionSlip;
    }
    // A bus that holds the road better is taken round a corner faster, as a player soon feels: the
    // speed a corner allows grows with the square root of the grip.
    const float cornerScale = std::clamp(std::sqrt(std::max(0.0f, grip) / kUsualGrip), 0.8f, 1.3f);
    const float cruise = std::min(top - 4, 76.0f);
    float allowed = cruise;
    const auto& points = path_->points();
    for (std::size_t i = 1; i < points.size(); ++i) {
        const float distance = path_->startOf(i) - along;
        if (distance < 0) continue;
        if (distance > kSeesAhead) break;
        // A bend is drawn as several points: the turn it makes is theirs together.
        float turn = 0;
        for (std::size_t j = i; j + 1 < points.size() && path_->startOf(j) - path_->startOf(i) < 25; ++j)
            turn += path_->turnAt(j);
        const float turnSpeed = i + 1 < points.size() ? cornerSpeed(turn, cruise, cornerScale) : 5.0f;
        allowed = std::min(allowed, speedToBrakeInto(turnSpeed, distance - 4));
    }
    for (PickupProperties* pickup : world_.componentsOnActiveObjects<PickupProperties>()) {
        GameObject* marker = pickup->pickupPoint.get();
        if (marker && !marker->activeInHierarchy()) continue;
        const LinePlace stop = lines_.nearestTo(pickup->slot(), pickup->transform().position());
        const float distance = stop.along - along;
        if (stop.offset > 10 || distance < -2 || distance > kSeesAhead) continue;
        allowed = std::min(allowed, speedToBrakeInto(kPickupKmh, distance - 7));
    }
    // A bridge, here or coming into view: slower, so a slip does not take the bus over its edge.
    if (onANarrowWay(world_, seen.at) || onANarrowWay(world_, path_->pointAt(along + 40)))
        allowed = std::min(allowed, kNarrowKmh);
    // A turn behind the bus (after a lift, or a spin) wants a slow start.
    if (std::fabs(angle) > kPi / 3) allowed = std::min(allowed, 12.0f);
    k.throttle = speed < allowed - 1.5f;
    k.brake = speed > allowed + 3 && speed > 2;
    return k;
}

void KeyDriver::press(const Keys& keys) {
    engine::DrivingInputs* controls = world_.componentsOf<engine::DrivingInputs>().front();
    if (!controls) return;
    const std::pair<bool Keys::*, Ref<Button>*> buttons[] = {{&Keys::throttle, &controls->throttle},
                                                             {&Keys::brake, &controls->brake},
                                                             {&Keys::left, &controls->left},
                                                             {&Keys::right, &controls->right},
                                                             {&Keys::handbrake, &controls->handbrake}};
    for (const auto& [key, button] : buttons) {
        if (keys.*key == held_.*key) continue;
        if (Button* b = button->get()) keys.*key ? b->pointerDown() : b->pointerUp();
    }
    held_ = keys;
}

void KeyDriver::pressLift() {
    ++counts_.lifts;
    if (BackOnTheRoad* road = BackOnTheRoad::instance.get()) road->Lift();
}

}  // namespace br::app
