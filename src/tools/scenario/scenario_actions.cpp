/*
 * Carries out the scenario steps that act on the game: choosing content, starting sessions,
 * loading scenes, running frames, pressing buttons, calling operations, overlaps, activation and
 * preferences. Word 0 of a line is the step's name and its arguments start at word 1. A step has
 * its word count checked first, then finds its objects and parses its words, and reports through
 * the context what it cannot use. Both time steps run through one frame loop, so they treat ads
 * and notifications alike. The table at the end ties the step names to the functions.
 */
#include "tools/scenario/scenario_actions.h"

#include <cmath>

#include "session/number_checks.h"
#include "session/run_limits.h"
#include "tools/scenario/scenario_values.h"
#include "engine/class_table.h"
#include "engine/describe_tools.h"
#include "engine/flicks.h"
#include "platform/ui.h"

namespace br::app::scenario {

namespace {

namespace fs = std::filesystem;

void stepContent(ScenarioContext& run, const ScenarioLine& l) {
    if (!run.arity(l, 1, 1, "content DIR")) return;
    fs::path dir = l.words[1].text;
    // A relative directory counts from the scenario file's own folder, not from the process's
    // working directory, so a scenario runs the same wherever it is started.
    if (dir.is_relative()) dir = run.file().parent_path() / dir;
    run.setContentDir(dir);
    // The directory has to be set before this; whether its scene list can be used is asked of the
    // session just started.
    run.startSession();
    if (!run.session().scenesReadable()) run.stepError(l, "the scene list in " + dir.string() + " cannot be used");
}

void stepRelaunch(ScenarioContext& run, const ScenarioLine& l) {
    if (!run.arity(l, 0, 0, "relaunch")) return;
    // Starts a session as the content step does, but names no directory.
    run.startSession();
}

void stepScene(ScenarioContext& run, const ScenarioLine& l) {
    if (!run.arity(l, 1, 1, "scene BUILD_INDEX")) return;
    const auto index = parseInt(l.words[1].text);
    if (!index) return run.stepError(l, "the build index must be a whole number");
    if (!run.world().loadSceneNow(*index))
        return run.stepError(l, "scene " + l.words[1].text + " was not loaded (see the log)");
    // Reached only after a successful load, so the context is not told of a scene that was
    // refused.
    run.sceneLoadedNow(static_cast<int>(*index));
}

// Frames as a running game has them: each followed by the showing of notifications that are due,
// and, under the window's rule for ads, preceded by the hold of a full-screen ad on screen.
void runFrames(ScenarioContext& run, long long count) {
    for (long long i = 0; i < count; ++i) {
        // The order matters: ads are followed before the step, `beforeFrame` supplies what the
        // step is given, and `afterFrame` runs before notifications are delivered.
        run.followAds();
        run.world().step(run.beforeFrame());
        run.afterFrame();
        run.session().deliverDueNotifications();
    }
}

void stepFrames(ScenarioContext& run, const ScenarioLine& l) {
    if (!run.arity(l, 1, 1, "frames N")) return;
    const auto n = parseInt(l.words[1].text);
    // Zero passes and runs no frame; a negative count is refused here, since the loop would
    // silently do nothing with it.
    if (!n || *n < 0) return run.stepError(l, "N must be a whole number of frames, 0 or more");
    runFrames(run, *n);
}

void stepSeconds(ScenarioContext& run, const ScenarioLine& l) {
    if (!run.arity(l, 1, 1, "seconds S")) return;
    std::string problem;
    const auto s = readFiniteNumber(l.words[1].text, 0, kLongestRunSeconds, problem);
    if (!s) return run.stepError(l, "S " + problem + " seconds");
    // Multiplied as a double before dividing, then rounded to the nearest whole frame. With a
    // default frame of a sixtieth of a second, 2.5 s makes 150 frames and 0.001 s makes none.
    runFrames(run, std::llround(*s * static_cast<double>(engine::kFlicksPerSecond) / engine::kDefaultFrame));
}

void stepPress(ScenarioContext& run, const ScenarioLine& l) {
    if (!run.arity(l, 1, 1, "press PATH")) return;
    GameObject* o = run.object(l, l.words[1].text);
    if (!o) return;
    auto* button = o->GetComponent<Button>();
    if (!button) return run.stepError(l, quote(l.words[1].text) + " has no Button");
    // A direct click would skip what a player is held to, so the step refuses a button that is
    // inactive or not interactable.
    if (!button->isActiveAndEnabled() || !button->interactable())
        return run.stepError(l,
                             quote(l.words[1].text) + " is not shown or not interactable; a player could not press it");
    button->click();
}

// The most words a call's arguments take: three vectors of three.
constexpr std::size_t kMostCallWords = 9;

// The step's argument as the operation takes it, or nullopt after a step error.
std::optional<OpArg> operationArgument(ScenarioContext& run, const ScenarioLine& l, ArgKind kind) {
    // Handles operations of at most one argument. The words are call, PATH, Class.Operation and
    // the argument, so four words mean that one was given and more than four are too many.
    const std::string& target = l.words[2].text;
    if (l.words.size() > 4) {
        run.stepError(l, target + " takes " + (kind == ArgKind::None ? "no argument" : "one argument"));
        return std::nullopt;
    }
    const bool hasArg = l.words.size() == 4;
    const std::string arg = hasArg ? l.words[3].text : std::string();
    auto refuse = [&](const std::string& takes) -> std::optional<OpArg> {
        run.stepError(l, target + " takes " + takes);
        return std::nullopt;
    };
    switch (kind) {
        case ArgKind::None:
            if (hasArg) return refuse("no argument");
            return OpArg{};
        case ArgKind::Bool:
            // A missing argument is parsed as an empty string, so `hasArg` is tested as well as
            // the result; the number cases below do the same.
            if (auto b = parseBool(arg); hasArg && b) return OpArg{*b};
            return refuse("true or false");
        case ArgKind::Int:
            if (auto i = parseInt(arg); hasArg && i) return OpArg{*i};
            return refuse("a whole number");
        case ArgKind::Float:
            if (auto f = parseFloat(arg); hasArg && f) return OpArg{*f};
            return refuse("a number");
        case ArgKind::String:
            // Only a missing word is refused: an empty string that was written out is a valid
            // argument.
            if (!hasArg) return refuse("a string");
            return OpArg{arg};
    }
    return OpArg{};
}

// How a call's parameters read in a step, for the message that refuses other words.
std::string paramsWording(const std::vector<ParamKind>& params) {
    std::string out;
    for (std::size_t i = 0; i < params.size(); ++i) {
        // Commas between the parts and "and" before the last: three parameters read "a number, a
        // string and true or false".
        out += i == 0 ? "" : (i + 1 == params.size() ? " and " : ", ");
        switch (params[i]) {
            case ParamKind::Bool: out += "true or false"; break;
            case ParamKind::Int: out += "a whole number"; break;
            case ParamKind::Float: out += "a number"; break;
            case ParamKind::String: out += "a string"; break;
            case ParamKind::Vec2: out += "a position X Y"; break;
            case ParamKind::Vec3: out += "a vector X Y Z"; break;
        }
    }
    return out;
}

// The step's words after Class.Operation as the call's arguments (a vector is its two or three
// numbers, one word each), or nullopt when they do not fit.
std::optional<std::vector<CallArg>> callArguments(const ScenarioLine& l, const std::vector<ParamKind>& params) {
    std::vector<CallArg> args;
    // Words 0 to 2 are call, PATH and Class.Operation. `at` moves one word on with each value
    // read, so every kind must take exactly its own words for the next to start in the right
    // place.
    std::size_t at = 3;
    // Gives nullopt when the words have run out, without moving `at`, so a vector cut short is
    // refused and not read past the end.
    auto number = [&]() -> std::optional<float> {
        return at < l.words.size() ? parseFloat(l.words[at++].text) : std::nullopt;
    };
    for (const ParamKind kind : params) {
        switch (kind) {
            case ParamKind::Bool: {
                const auto b = at < l.words.size() ? parseBool(l.words[at++].text) : std::nullopt;
                if (!b) return std::nullopt;
                args.emplace_back(*b);
                break;
            }
            case ParamKind::Int: {
                const auto i = at < l.words.size() ? parseInt(l.words[at++].text) : std::nullopt;
                if (!i) return std::nullopt;
                args.emplace_back(*i);
                break;
            }
            case ParamKind::Float: {
                const auto f = number();
                if (!f) return std::nullopt;
                args.emplace_back(*f);
                break;
            }
            case ParamKind::String:
                if (at >= l.words.size()) return std::nullopt;
                args.emplace_back(l.words[at++].text);
                break;
            case ParamKind::Vec2: {
                // Declarators in one declaration are initialised from left to right, so x takes
                // the earlier word. As arguments of one function call the order would not be
                // fixed.
                const auto x = number(), y = number();
                if (!x || !y) return std::nullopt;
                args.emplace_back(Vec2{*x, *y});
                break;
            }
            case ParamKind::Vec3: {
                const auto x = number(), y = number(), z = number();
                if (!x || !y || !z) return std::nullopt;
                args.emplace_back(Vec3{*x, *y, *z});
                break;
            }
        }
    }
    // Words left over refuse the call too: a Vec2 given three numbers stops with one unread.
    if (at != l.words.size()) return std::nullopt;
    return args;
}

// Tries the kinds one after another and takes whatever is left as a Vec3. A new kind in CallArg
// needs its own test above that line, or `std::get` throws.
std::string answerText(const CallArg& answer) {
    if (const auto* f = std::get_if<float>(&answer)) return formatFloat(*f);
    if (const auto* i = std::get_if<int>(&answer)) return std::to_string(*i);
    if (const auto* b = std::get_if<bool>(&answer)) return *b ? "true" : "false";
    if (const auto* s = std::get_if<std::string>(&answer)) return quote(*s);
    if (const auto* v = std::get_if<Vec2>(&answer)) return formatFloat(v->x) + " " + formatFloat(v->y);
    const Vec3& v = std::get<Vec3>(answer);
    return formatFloat(v.x) + " " + formatFloat(v.y) + " " + formatFloat(v.z);
}

void stepCall(ScenarioContext& run, const ScenarioLine& l) {
    if (!run.arity(l, 2, 2 + kMostCallWords, "call PATH Class.Operation [ARG...]")) return;
    GameObject* o = run.object(l, l.words[1].text);
    if (!o) return;
    const auto m = run.member(l, *o, l.words[2].text, "the operation as Class.Operation");
    if (!m) return;
    // Operations of at most one argument are looked for first, and a match ends the step even when
    // its argument was refused. Only a name not found there goes on to the class's table of calls.
    if (auto op = engine::findOperation(*m->component, m->name)) {
        if (const auto value = operationArgument(run, l, op->kind)) op->call(*value);
        return;
    }
    // An operation of several arguments or a vector; what it answers goes to the log, where
    // expect-log finds it.
    const engine::CallEntry* call = engine::classOf(*m->component).call(m->name);
    if (!call) return run.stepError(l, m->className + " has no operation " + quote(m->name));
    const auto args = callArguments(l, call->params);
    if (!args) return run.stepError(l, l.words[2].text + " takes " + paramsWording(call->params));
    // The call runs whether or not it answers; only an answer is logged. One that returns true
    // ends its line with "answered true".
    if (const auto answer = call->run(*m->component, *args))
        run.session().log().diagnostic("call " + l.words[2].text + " answered " + answerText(*answer));
}

void stepTrigger(ScenarioContext& run, const ScenarioLine& l) {
    if (!run.arity(l, 2, 2, "trigger-enter|trigger-exit PATH OTHER")) return;
    GameObject* body = run.object(l, l.words[1].text);
    // OTHER is looked up only once PATH has been found.
    GameObject* trigger = body ? run.object(l, l.words[2].text) : nullptr;
    if (!body || !trigger) return;
    if (l.words[0].text == "trigger-enter")
        run.world().beginOverlap(*body, *trigger);
    else
        run.world().endOverlap(*body, *trigger);
}

void stepActivate(ScenarioContext& run, const ScenarioLine& l) {
    if (!run.arity(l, 1, 1, "activate|deactivate PATH")) return;
    // One function serves both words: activate passes true, and deactivate, the only other word
    // tied to it, passes false.
    if (GameObject* o = run.object(l, l.words[1].text)) o->SetActive(l.words[0].text == "activate");
}

void stepPrefSet(ScenarioContext& run, const ScenarioLine& l) {
    if (!run.arity(l, 3, 3, "pref-set int|float|string KEY VALUE")) return;
    const std::string& type = l.words[1].text;
    const std::string& key = l.words[2].text;
    const std::string& value = l.words[3].text;
    IPreferences& prefs = run.session().prefs();
    // The value is parsed before anything is stored, so a value of the wrong type leaves the
    // preference as it was. A string is stored as written, with nothing to parse.
    if (type == "int") {
        if (auto v = parseInt(value)) return prefs.SetInt(key, *v);
        return run.stepError(l, "the value must be a whole number");
    }
    if (type == "float") {
        if (auto v = parseFloat(value)) return prefs.SetFloat(key, *v);
        return run.stepError(l, "the value must be a number");
    }
    if (type == "string") return prefs.SetString(key, value);
    run.stepError(l, "the type must be int, float or string");
}

}  // namespace

// The names sharing a function, trigger-enter with trigger-exit and activate with deactivate, are
// told apart there by word 0. Renaming one here means changing that comparison too, or the step
// falls into the other branch.
void addActingSteps(ScenarioSteps& steps) {
    steps.insert({
        {"content", &stepContent},
        {"relaunch", &stepRelaunch},
        {"scene", &stepScene},
        {"frames", &stepFrames},
        {"seconds", &stepSeconds},
        {"press", &stepPress},
        {"call", &stepCall},
        {"trigger-enter", &stepTrigger},
        {"trigger-exit", &stepTrigger},
        {"activate", &stepActivate},
        {"deactivate", &stepActivate},
        {"pref-set", &stepPrefSet},
    });
}

}  // namespace br::app::scenario
