/*
 * Holds and releases buttons, drives and places vehicles and other objects, and checks their pose,
 * their colliders and whether they are gone. The words of a line are checked before the world is
 * changed, and each step looks its object up afresh, so no pointer is kept from one step to the
 * next. Steps that take coordinates share readVector(), which relies on the path being word 1 and
 * the numbers starting at word 2. Driving names no object and acts on the first active vehicle.
 */
#include "tools/scenario/scenario_route_steps.h"

#include <cmath>
#include <numbers>

#include "tools/scenario/scenario_values.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "platform/vehicle.h"

namespace br::app::scenario {

namespace {

constexpr float kDefaultDistance = 0.001f;  // metres
constexpr float kDefaultAngle = 0.01f;      // degrees

// Finds the Button whether it is pressed or not; hold and release each test pressed() for
// themselves. Null means that the step must end.
Button* heldButton(ScenarioContext& run, const ScenarioLine& l) {
    GameObject* o = run.object(l, l.words[1].text);
    if (!o) return nullptr;
    auto* button = o->GetComponent<Button>();
    if (!button) run.stepError(l, quote(l.words[1].text) + " has no Button");
    return button;
}

void stepHold(ScenarioContext& run, const ScenarioLine& l) {
    if (!run.arity(l, 1, 1, "hold PATH")) return;
    Button* button = heldButton(run, l);
    if (!button) return;
    if (!button->isActiveAndEnabled() || !button->interactable())
        return run.stepError(l,
                             quote(l.words[1].text) + " is not shown or not interactable; a player could not hold it");
    if (button->pressed()) return run.stepError(l, quote(l.words[1].text) + " is held already");
    // No pointerUp() follows here, so the lines up to the matching release run with the button
    // down.
    button->pointerDown();
}

void stepRelease(ScenarioContext& run, const ScenarioLine& l) {
    if (!run.arity(l, 1, 1, "release PATH")) return;
    Button* button = heldButton(run, l);
    if (!button) return;
    // Unlike hold, this does not ask whether the button is shown or interactable, so one that was
    // hidden while held can still be let go.
    if (!button->pressed()) return run.stepError(l, quote(l.words[1].text) + " is not held");
    button->pointerUp();
}

// The vehicle the player drives: the first enabled controller on an active object.
VehicleController* activeVehicle(ScenarioContext& run) {
    for (VehicleController* v : run.world().activeComponentsOf<VehicleController>()) return v;
    return nullptr;
}

void stepDrive(ScenarioContext& run, const ScenarioLine& l) {
    if (!run.arity(l, 2, 2, "drive throttle|brake|steer|handbrake VALUE")) return;
    const std::string& input = l.words[1].text;
    const auto value = parseFloat(l.words[2].text);
    // NaN must be refused before the range test, since both of its comparisons would be false and
    // let it through.
    if (!value || !std::isfinite(*value)) return run.stepError(l, "VALUE must be a number");
    const bool steer = input == "steer";
    if (!steer && input != "throttle" && input != "brake" && input != "handbrake")
        return run.stepError(l, "the input must be throttle, brake, steer or handbrake");
    // Throttle and steer run from -1 to 1, brake and handbrake from 0 to 1, so "drive brake -0.5"
    // is refused.
    const float low = steer || input == "throttle" ? -1.0f : 0.0f;
    if (*value < low || *value > 1.0f)
        return run.stepError(l, input + " takes " + formatFloat(low) + " to 1, not " + l.words[2].text);
    VehicleController* vehicle = activeVehicle(run);
    if (!vehicle) return run.stepError(l, "no vehicle is being driven (none is active)");
    // The player's controls, as the driving buttons give them.
    VehicleController::DriverControls c = vehicle->driverControls();
    // The controls were read from the vehicle first, so only the named one changes and the other
    // three are handed back as they were.
    if (input == "throttle") c.throttle = *value;
    if (input == "brake") c.brake = *value;
    if (input == "steer") c.steer = *value;
    if (input == "handbrake") c.handbrake = *value;
    vehicle->setDriverControls(c);
}

// Three numbers from word `first` on, and an optional tolerance after them.
bool readVector(ScenarioContext& run, const ScenarioLine& l, Vec3& v, float& tolerance) {
    float parts[3];
    // Reads words 2 to 4, which the caller's arity check must have made sure of. The vector is
    // written only once all three are good.
    for (std::size_t i = 0; i < 3; ++i) {
        const auto f = parseFloat(l.words[2 + i].text);
        if (!f || !std::isfinite(*f)) {
            run.stepError(l, "X, Y and Z must be numbers");
            return false;
        }
        parts[i] = *f;
    }
    v = {parts[0], parts[1], parts[2]};
    // Without a sixth word the tolerance is left alone, so the caller's default stands.
    if (l.words.size() == 6) {
        const auto t = parseFloat(l.words[5].text);
        if (!t || !(*t >= 0) || !std::isfinite(*t)) {
            run.stepError(l, "the tolerance must be a number, 0 or more");
            return false;
        }
        tolerance = *t;
    }
    return true;
}

std::string text(Vec3 v) { return "(" + formatFloat(v.x) + ", " + formatFloat(v.y) + ", " + formatFloat(v.z) + ")"; }

void expectPosition(ScenarioContext& run, const ScenarioLine& l) {
    if (!run.arity(l, 4, 5, "expect-position PATH X Y Z [TOLERANCE]")) return;
    Vec3 want;
    float tolerance = kDefaultDistance;
    if (!readVector(run, l, want, tolerance)) return;
    GameObject* o = run.object(l, l.words[1].text);
    if (!o) return;
    const Vec3 got = o->transform().position();
    // The straight distance, not one per axis: 0.0008 off on both X and Y is about 0.00113 away
    // and fails the default of 0.001.
    const float off = (got - want).length();
    run.check(l.number, off <= tolerance,
              "expect-position " + l.words[1].text + ": expected " + text(want) + " within " + formatFloat(tolerance) +
                  ", got " + text(got) + " (" + formatFloat(off) + " away)");
}

// The angle between two rotations, in degrees; atan2 of the relative rotation keeps small angles
// exact, where acos of a dot product near 1 cannot tell 0.01 degrees from 0.04.
float degreesBetween(Quat a, Quat b) {
    // The conjugate is the inverse only for a unit quaternion, so both rotations must be
    // normalised for this to be the turn from one to the other.
    const Quat r = a.conjugate() * b;
    const double v = std::sqrt(double(r.x) * r.x + double(r.y) * r.y + double(r.z) * r.z);
    // A quaternion and its negative are the same rotation. Dropping the sign of the scalar part
    // picks the shorter way round, so the result stays within 0 to 180: a turn of 270 degrees
    // counts as 90.
    return static_cast<float>(2.0 * std::atan2(v, std::fabs(double(r.w))) * 180.0 / std::numbers::pi);
}

void expectRotation(ScenarioContext& run, const ScenarioLine& l) {
    if (!run.arity(l, 4, 5, "expect-rotation PATH X Y Z [TOLERANCE]")) return;
    Vec3 euler;
    float tolerance = kDefaultAngle;
    if (!readVector(run, l, euler, tolerance)) return;
    GameObject* o = run.object(l, l.words[1].text);
    if (!o) return;
    const Quat got = o->transform().rotation();
    // Compares the rotations and not the three angles, so different angles for the same pose
    // match, such as a yaw of 0 and one of 360.
    const float off = degreesBetween(got, Quat::fromEulerDegrees(euler));
    run.check(l.number, off <= tolerance,
              "expect-rotation " + l.words[1].text + ": expected " + text(euler) + " degrees within " +
                  formatFloat(tolerance) + ", got a rotation " + formatFloat(off) + " degrees from it");
}

void expectCollider(ScenarioContext& run, const ScenarioLine& l) {
    if (!run.arity(l, 2, 2, "expect-collider PATH true|false")) return;
    const auto want = parseBool(l.words[2].text);
    if (!want) return run.stepError(l, "expected true or false");
    GameObject* o = run.object(l, l.words[1].text);
    if (!o) return;
    auto* collider = o->GetComponent<BoxCollider>();
    if (!collider) return run.stepError(l, quote(l.words[1].text) + " has no BoxCollider");
    // Only the collider's own switch is compared; whether its object is active is not asked here.
    run.check(l.number, collider->enabled() == *want,
              "expect-collider " + l.words[1].text + ": expected the collider " + (*want ? "on" : "off") + ", it is " +
                  (collider->enabled() ? "on" : "off"));
}

void expectGone(ScenarioContext& run, const ScenarioLine& l) {
    if (!run.arity(l, 1, 1, "expect-gone PATH")) return;
    // Asks the world directly, because here a missing object is the result hoped for and not an
    // error in the line.
    run.check(l.number, run.world().findObject(l.words[1].text) == nullptr,
              "expect-gone " + l.words[1].text + ": the object is still in the scene");
}

// Puts an object where a scene would, as game code moves it (a spawn, a lift): the physics takes
// the pose up at its next step.
void stepPlace(ScenarioContext& run, const ScenarioLine& l) {
    if (!run.arity(l, 4, 5, "place PATH X Y Z [YAW]")) return;
    float yaw = 0;
    // readVector() takes a sixth word for a tolerance, so the yaw is removed from a copy of the
    // line. Left in, a yaw of -90 would be refused as a negative tolerance.
    ScenarioLine position = l;
    if (l.words.size() == 6) {
        const auto y = parseFloat(l.words[5].text);
        if (!y || !std::isfinite(*y)) return run.stepError(l, "YAW must be a number of degrees");
        yaw = *y;
        position.words.pop_back();
    }
    Vec3 at;
    // Only fills the parameter; place has no tolerance.
    float unused = 0;
    if (!readVector(run, position, at, unused)) return;
    GameObject* o = run.object(l, l.words[1].text);
    if (!o) return;
    o->transform().setPosition(at);
    // Replaces the whole rotation: any pitch and roll are cleared, and without YAW the object is
    // turned to 0.
    o->transform().setRotation(Quat::fromEulerDegrees({0, yaw, 0}));
    // A vehicle would otherwise bring the speed from its old place along to the new one.
    if (auto* v = o->GetComponent<VehicleController>()) v->setSpeed(0);
}

}  // namespace

// The key is the first word of a line, which is why the handlers find their arguments from
// words[1] on.
void addRouteSteps(ScenarioSteps& steps) {
    steps.insert({
        {"hold", &stepHold},
        {"release", &stepRelease},
        {"drive", &stepDrive},
        {"place", &stepPlace},
        {"expect-position", &expectPosition},
        {"expect-rotation", &expectRotation},
        {"expect-collider", &expectCollider},
        {"expect-gone", &expectGone},
    });
}

}  // namespace br::app::scenario
