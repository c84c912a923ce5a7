/*
 * Turns the words of one scenario line into a change of the world's input state or screen size, or
 * into a check of a camera or the pointer. Each handler checks the number of words first, then
 * their values, and changes something only after that, so a refused line leaves the input as it
 * was. A line that cannot be carried out goes to stepError(), while an expectation that was put
 * properly goes to check(), whether it held or not.
 */
#include "tools/scenario/scenario_input_steps.h"

#include <cmath>
#include <optional>

#include "tools/scenario/scenario_values.h"
#include "engine/input_state.h"
#include "platform/camera.h"
#include "platform/input.h"

namespace br::app::scenario {

namespace {

constexpr float kDefaultFovTolerance = 0.001f;  // degrees

engine::InputState& input(ScenarioContext& run) { return run.world().inputState(); }

// Reports the error itself, so a caller that gets nullopt only has to return. The word must exist:
// callers settle the count before they ask. Infinity and NaN are refused along with text that is
// no number.
std::optional<float> finiteNumber(ScenarioContext& run, const ScenarioLine& l, std::size_t word, const char* what) {
    const auto f = parseFloat(l.words[word].text);
    if (!f || !std::isfinite(*f)) {
        run.stepError(l, std::string(what) + " must be a number");
        return std::nullopt;
    }
    return f;
}

// Reads the words at first and first + 1. Y is not looked at once X has failed, so a line with two
// bad numbers gives one error. mouse-move uses this too, for a distance instead of a place.
std::optional<Vec2> pixel(ScenarioContext& run, const ScenarioLine& l, std::size_t first) {
    const auto x = finiteNumber(run, l, first, "X");
    if (!x) return std::nullopt;
    const auto y = finiteNumber(run, l, first + 1, "Y");
    if (!y) return std::nullopt;
    return Vec2{*x, *y};
}

// touch began|moved|ended FINGER X Y, touch stationary|canceled FINGER
void stepTouch(ScenarioContext& run, const ScenarioLine& l) {
    constexpr const char* usage = "touch began|moved|ended FINGER X Y, or touch stationary|canceled FINGER";
    // The count leaves out the step's own name, so four arguments make five words.
    if (!run.arity(l, 2, 4, usage)) return;
    const std::string& phase = l.words[1].text;
    const auto finger = parseInt(l.words[2].text);
    if (!finger || *finger < 0) return run.stepError(l, "FINGER must be a whole number, 0 or more");
    const bool placed = phase == "began" || phase == "moved" || phase == "ended";
    if (!placed && phase != "stationary" && phase != "canceled")
        return run.stepError(l, "the phase must be began, moved, stationary, ended or canceled");
    // pixel() below reads words 3 and 4, so a phase with a position needs all five words: "touch
    // moved 0 100" stops here.
    if (placed != (l.words.size() == 5)) return run.stepError(l, usage);
    engine::InputState& in = input(run);
    const bool down = in.hasFinger(*finger);
    // Only began takes a finger that is up, and every other phase needs one that is down. The
    // input state therefore gets no second press of a finger and no move of one it does not know.
    if (phase == "began" && down) return run.stepError(l, "finger " + l.words[2].text + " is down already");
    if (phase != "began" && !down) return run.stepError(l, "finger " + l.words[2].text + " is not down");
    if (phase == "stationary") return;  // a finger that nothing moves rests
    // Leaves before the position is read, since a canceled touch has none.
    if (phase == "canceled") return in.fingerCancel(*finger);
    const auto at = pixel(run, l, 3);
    if (!at) return;
    if (phase == "began")
        in.fingerDown(*finger, *at);
    else if (phase == "moved")
        in.fingerMove(*finger, *at);
    else
        in.fingerUp(*finger, *at);
}

// pointer at X Y, pointer down|up [BUTTON]
void stepPointer(ScenarioContext& run, const ScenarioLine& l) {
    constexpr const char* usage = "pointer at X Y, or pointer down|up [BUTTON]";
    if (!run.arity(l, 1, 3, usage)) return;
    const std::string& what = l.words[1].text;
    if (what == "at") {
        // The arity check also lets "pointer at 5" through, so the exact count is tested before
        // words 2 and 3 are read.
        if (l.words.size() != 4) return run.stepError(l, usage);
        const auto at = pixel(run, l, 2);
        if (at) input(run).setPointerPosition(*at);
        return;
    }
    if (what != "down" && what != "up") return run.stepError(l, usage);
    // "pointer down" without a number means button 0.
    int button = 0;
    if (l.words.size() == 3) {
        const auto b = parseInt(l.words[2].text);
        if (!b || *b < 0 || *b >= engine::InputState::kPointerButtons)
            return run.stepError(l, "BUTTON must be 0, 1 or 2");
        button = *b;
    } else if (l.words.size() != 2) {
        // Four words fit only the "at" form, so "pointer down 0 1" ends here.
        return run.stepError(l, usage);
    }
    input(run).setPointerButton(button, what == "down");
}

// Names must match to the letter, case and spaces included. A misspelt axis is reported by the
// caller instead of being passed on to setAxis().
bool knownAxis(std::string_view name) {
    for (std::string_view known : {axes::kJoystickMoveX, axes::kJoystickMoveY, axes::kJoystickLookX,
                                   axes::kJoystickLookY, axes::kMouseX, axes::kMouseY})
        if (name == known) return true;
    return false;
}

// axis "NAME" VALUE: a held axis (a stick); mouse-move DX DY: this frame's mouse movement.
void stepAxis(ScenarioContext& run, const ScenarioLine& l) {
    if (!run.arity(l, 2, 2, "axis \"NAME\" VALUE")) return;
    const std::string& name = l.words[1].text;
    if (!knownAxis(name))
        return run.stepError(l, quote(name) + " is no axis (Joystick Move X/Y, Joystick Look X/Y, Mouse X/Y)");
    // The mouse axes are in the known list, so that this message can point to the right step
    // instead of calling them unknown.
    if (name == axes::kMouseX || name == axes::kMouseY)
        return run.stepError(l, quote(name) + " is movement, not held: use mouse-move DX DY");
    const auto value = finiteNumber(run, l, 2, "VALUE");
    if (value) input(run).setAxis(name, *value);
}

void stepMouseMove(ScenarioContext& run, const ScenarioLine& l) {
    if (!run.arity(l, 2, 2, "mouse-move DX DY")) return;
    // Both distances are read before either is added, so a bad DY does not leave half a movement
    // behind.
    const auto d = pixel(run, l, 1);
    if (!d) return;
    input(run).addAxisMotion(axes::kMouseX, d->x);
    input(run).addAxisMotion(axes::kMouseY, d->y);
}

void stepScreen(ScenarioContext& run, const ScenarioLine& l) {
    if (!run.arity(l, 2, 2, "screen WIDTH HEIGHT")) return;
    const auto w = parseInt(l.words[1].text), h = parseInt(l.words[2].text);
    // The tests for a missing number come first, because the comparisons after them read the
    // values.
    if (!w || !h || *w < 1 || *h < 1)
        return run.stepError(l, "WIDTH and HEIGHT must be whole numbers of pixels, 1 or more");
    run.world().screenState().setSize(*w, *h);
}

void expectFov(ScenarioContext& run, const ScenarioLine& l) {
    if (!run.arity(l, 2, 3, "expect-fov PATH DEGREES [TOLERANCE]")) return;
    const auto want = finiteNumber(run, l, 2, "DEGREES");
    if (!want) return;
    float tolerance = kDefaultFovTolerance;
    if (l.words.size() == 4) {
        const auto t = parseFloat(l.words[3].text);
        // Written as !(t >= 0) because every comparison with NaN is false: t < 0 would let NaN by.
        if (!t || !(*t >= 0) || !std::isfinite(*t))
            return run.stepError(l, "the tolerance must be a number, 0 or more");
        tolerance = *t;
    }
    GameObject* o = run.object(l, l.words[1].text);
    if (!o) return;
    auto* camera = o->GetComponent<Camera>();
    if (!camera) return run.stepError(l, quote(l.words[1].text) + " has no Camera");
    const float got = camera->fieldOfView();
    run.check(l.number, std::fabs(got - *want) <= tolerance,
              "expect-fov " + l.words[1].text + ": expected " + formatFloat(*want) + " degrees within " +
                  formatFloat(tolerance) + ", got " + formatFloat(got));
}

// expect-pointer locked|free shown|hidden
void expectPointer(ScenarioContext& run, const ScenarioLine& l) {
    constexpr const char* usage = "expect-pointer locked|free shown|hidden";
    if (!run.arity(l, 2, 2, usage)) return;
    const std::string &lock = l.words[1].text, &shown = l.words[2].text;
    // With both words known to be valid, a mismatch below can only come from the pointer's state.
    if ((lock != "locked" && lock != "free") || (shown != "shown" && shown != "hidden")) return run.stepError(l, usage);
    const IInput& in = input(run);
    // Builds the state in the same words and order as the line, such as "locked hidden", so one
    // comparison covers both halves and the message can show what was found.
    const std::string got =
        std::string(in.pointerLocked() ? "locked" : "free") + " " + (in.pointerVisible() ? "shown" : "hidden");
    run.check(l.number, got == lock + " " + shown, "expect-pointer: expected " + lock + " " + shown + ", it is " + got);
}

}  // namespace

void addInputSteps(ScenarioSteps& steps) {
    steps.insert({
        {"touch", &stepTouch},
        {"pointer", &stepPointer},
        {"axis", &stepAxis},
        {"mouse-move", &stepMouseMove},
        {"screen", &stepScreen},
        {"expect-fov", &expectFov},
        {"expect-pointer", &expectPointer},
    });
}

}  // namespace br::app::scenario
