/*
 * Plays a scenario file line by line against a GameSession and counts what held and what did not.
 * Each line's first word picks a ScenarioRun member from a table; that member checks its words,
 * then either acts on the world, the components or the preferences, or compares what they hold
 * with what the line expects. Failures are printed and counted but do not stop the run, so later
 * lines still execute. A run keeps one temporary data directory for its whole life, while the
 * session inside it can be replaced by the content and relaunch steps.
 */
#include "app/scenario_runner.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <unistd.h>

#include "app/game_classes.h"
#include "app/game_session.h"
#include "app/scenario_script.h"
#include "backends/haptics/recording_haptics.h"
#include "backends/links/recording_link_opener.h"
#include "engine/describe_tools.h"
#include "platform/ui.h"

namespace br::app {

namespace {

namespace fs = std::filesystem;

// Accepts a string only when the whole of it is a number that fits an int. "12" gives 12; "12a"
// stops early, "" has no digits and "99999999999" is out of range, so those three give nothing.
std::optional<int> parseInt(const std::string& s) {
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// The empty string needs its own test: strtof would stop where it began, which is also the end of
// the string, and the check for leftover characters would let it through as 0.
std::optional<float> parseFloat(const std::string& s) {
    if (s.empty()) return std::nullopt;
    char* end = nullptr;
    const float v = std::strtof(s.c_str(), &end);
    if (end != s.c_str() + s.size()) return std::nullopt;
    return v;
}

// Only the two lower-case words count, so "True" or "1" is refused and not taken as false.
std::optional<bool> parseBool(const std::string& s) {
    if (s == "true") return true;
    if (s == "false") return false;
    return std::nullopt;
}

std::string quote(const std::string& s) { return "\"" + s + "\""; }

// A stream prints six significant digits by default, so 0.1f reads "0.1" and 1234567 reads
// "1.23457e+06". Comparisons that go through this text need a tolerance.
std::string formatFloat(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// Reads one field of a component as text.
class FieldReader final : public engine::IgnoringDescriber {
public:
    // Describing a component calls one of the overloads below for a field, and the reader keeps
    // the text of the one whose name matches. The using declaration is needed because overriding
    // some field overloads would otherwise hide the inherited ones.
    explicit FieldReader(std::string wanted) : wanted_(std::move(wanted)) {}
    using engine::IgnoringDescriber::field;
    void field(std::string_view n, int& v) override { take(n, std::to_string(v), false); }
    void field(std::string_view n, float& v) override { take(n, formatFloat(v), true); }
    void field(std::string_view n, bool& v) override { take(n, v ? "true" : "false", false); }
    void field(std::string_view n, std::string& v) override { take(n, v, false); }
    // References are read as the path of the object they point to, or "null", so a scenario can
    // write the expected target as plain text.
    void field(std::string_view n, ObjectRef& v) override {
        take(n, v ? v->path() : std::string("null"), false);
    }
    // A component reference gives the path of the object that carries the component, not the
    // component's type.
    void componentField(std::string_view n, const ComponentRefSlot& slot) override {
        Component* c = resolveComponent(slot.current());
        take(n, c ? c->gameObject().path() : std::string("null"), false);
    }
    // Stays empty when no field of the wanted name was offered, which expectField reports as a
    // failed step.
    std::optional<std::string> value;
    // Tells expectField to compare as numbers with a tolerance and not as text.
    bool isFloat = false;

private:
    // The first match wins: once value is set, a later field of the same name is ignored.
    void take(std::string_view name, std::string text, bool isFloatField) {
        if (value || name != wanted_) return;
        value = std::move(text);
        isFloat = isFloatField;
    }
    std::string wanted_;
};

// Type names must match exactly. When an object has several components of one type, the first is
// returned and the others cannot be reached by name.
Component* componentNamed(GameObject& object, std::string_view typeName) {
    for (int i = 0, n = object.componentCount(); i < n; ++i)
        if (object.component(i)->typeName() == typeName) return object.component(i);
    return nullptr;
}

// mkdtemp replaces the six X characters in place, so pattern holds the real path afterwards. An
// empty TMPDIR counts as unset, and an empty result means the directory could not be made.
std::string makeTempDataDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/busroute-scenario-XXXXXX";
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

// The state of one scenario file: its directories, its current session and its counts. The session
// must exist before a line runs, which run() ensures by calling startSession first.
class ScenarioRun {
public:
    // options.out must be set by the caller, as it is null by default and is dereferenced here. A
    // failure to make the data directory is only noticed in run(), where it can be reported.
    ScenarioRun(fs::path file, const ScenarioOptions& options)
        : file_(std::move(file)), out_(*options.out), contentDir_(options.contentDir) {
        dataDir_ = makeTempDataDir();
    }
    // The session goes first, so that its data directory is not deleted while it is still in use.
    // The error code keeps a failed removal from throwing out of the destructor.
    ~ScenarioRun() {
        session_.reset();
        std::error_code ec;
        if (!dataDir_.empty()) fs::remove_all(dataDir_, ec);
    }

    ScenarioResult run() {
        std::string error;
        auto lines = readScenario(file_, error);
        if (!lines) {
            fail(0, error);
            return result_;
        }
        if (dataDir_.empty()) {
            fail(0, "cannot make a temporary data directory");
            return result_;
        }
        startSession();
        for (const ScenarioLine& line : *lines) runLine(line);
        return result_;
    }

private:
    using Words = std::vector<ScenarioWord>;

    // The old session is destroyed before the process state is reset and before a new one is
    // built, so two sessions never share the data directory. That directory is kept, so the new
    // session finds whatever the old one left there.
    void startSession() {
        session_.reset();
        resetProcessState();
        SessionConfig config;
        config.contentDir = contentDir_;
        config.dataDir = dataDir_;
        session_ = std::make_unique<GameSession>(config);
        // The listener captures this, which is sound because the session is owned by this object
        // and is destroyed in its destructor.
        session_->log().setListener([this](const std::string& line) { out_ << line << '\n'; });
        // Both marks are positions in the old session's log and haptics count. Left as they were,
        // they would make the next checks skip lines or count wrongly.
        logCursor_ = 0;
        hapticsSeen_ = 0;
    }

    engine::World& world() { return session_->world(); }

    // Counts and prints, then returns normally; the caller has to leave the step itself.
    void fail(int line, const std::string& what) {
        ++result_.failed;
        out_ << "FAILED " << file_.string() << ":" << line << ": " << what << '\n';
    }
    // Called for expectations only. A step that acts adds nothing when it works, so the passed
    // count is the number of expectations met.
    void pass() { ++result_.passed; }
    void check(int line, bool ok, const std::string& what) { ok ? pass() : fail(line, what); }

    // A step that cannot run counts as a failure, so a broken scenario never passes quietly.
    void stepError(const ScenarioLine& l, const std::string& what) {
        fail(l.number, l.words[0].text + ": " + what);
    }

    // Reports a missing object itself, so callers just return on null; a second report would count
    // the same step as two failures.
    GameObject* object(const ScenarioLine& l, const std::string& path) {
        GameObject* o = world().findObject(path);
        if (!o) stepError(l, "no object at " + quote(path));
        return o;
    }

    // Counts the words after the step's name. "call PATH Class.Operation true" has four words, so
    // n is 3 and fits the range 2 to 3. A false result has already been reported.
    bool arity(const ScenarioLine& l, size_t min, size_t max, const char* usage) {
        const size_t n = l.words.size() - 1;
        if (n >= min && n <= max) return true;
        stepError(l, std::string("expected: ") + usage);
        return false;
    }

    // Needs at least one word in the line, as the name is read from words[0] without a check.
    void runLine(const ScenarioLine& l) {
        // The pairs trigger-enter and trigger-exit, and activate and deactivate, share a member
        // that looks at words[0] again to tell them apart. A new step needs an entry here and a
        // member with the same signature.
        static const std::map<std::string, void (ScenarioRun::*)(const ScenarioLine&)> steps = {
            {"content", &ScenarioRun::stepContent},
            {"relaunch", &ScenarioRun::stepRelaunch},
            {"scene", &ScenarioRun::stepScene},
            {"frames", &ScenarioRun::stepFrames},
            {"seconds", &ScenarioRun::stepSeconds},
            {"press", &ScenarioRun::stepPress},
            {"call", &ScenarioRun::stepCall},
            {"trigger-enter", &ScenarioRun::stepTrigger},
            {"trigger-exit", &ScenarioRun::stepTrigger},
            {"activate", &ScenarioRun::stepActivate},
            {"deactivate", &ScenarioRun::stepActivate},
            {"pref-set", &ScenarioRun::stepPrefSet},
            {"expect-log", &ScenarioRun::expectLog},
            {"expect-no-log", &ScenarioRun::expectNoLog},
            {"expect-pref", &ScenarioRun::expectPref},
            {"expect-text", &ScenarioRun::expectText},
            {"expect-color", &ScenarioRun::expectColor},
            {"expect-active", &ScenarioRun::expectActive},
            {"expect-field", &ScenarioRun::expectField},
            {"expect-volume", &ScenarioRun::expectVolume},
            {"expect-haptics", &ScenarioRun::expectHaptics},
            {"expect-link", &ScenarioRun::expectLink},
            {"expect-scene", &ScenarioRun::expectScene},
        };
        auto it = steps.find(l.words[0].text);
        if (it == steps.end()) {
            stepError(l, "unknown step (see docs/scenarios.md)");
            return;
        }
        (this->*it->second)(l);
    }

    // ---- steps that act

    void stepContent(const ScenarioLine& l) {
        if (!arity(l, 1, 1, "content DIR")) return;
        fs::path dir = l.words[1].text;
        // A relative directory is taken from the scenario file's own place, not from the working
        // directory: "../data" in tests/a.txt means tests/../data.
        if (dir.is_relative()) dir = file_.parent_path() / dir;
        // Kept for the rest of the file, so a later relaunch uses this content too.
        contentDir_ = dir;
        startSession();
        if (!session_->scenesReadable()) stepError(l, "the scene list in " + dir.string() + " cannot be used");
    }

    // Starts over with the same content and data directories, which lets a scenario check what
    // survives a restart.
    void stepRelaunch(const ScenarioLine& l) {
        if (!arity(l, 0, 0, "relaunch")) return;
        startSession();
    }

    void stepScene(const ScenarioLine& l) {
        if (!arity(l, 1, 1, "scene BUILD_INDEX")) return;
        const auto index = parseInt(l.words[1].text);
        // stepError returns void, so returning its call reports the problem and leaves the step in
        // one statement.
        if (!index) return stepError(l, "the build index must be a whole number");
        if (!world().loadSceneNow(*index)) stepError(l, "scene " + l.words[1].text + " was not loaded (see the log)");
    }

    void stepFrames(const ScenarioLine& l) {
        if (!arity(l, 1, 1, "frames N")) return;
        const auto n = parseInt(l.words[1].text);
        if (!n || *n < 0) return stepError(l, "N must be a whole number of frames, 0 or more");
        world().runFrames(*n);
    }

    void stepSeconds(const ScenarioLine& l) {
        if (!arity(l, 1, 1, "seconds S")) return;
        const auto s = parseFloat(l.words[1].text);
        if (!s || *s < 0) return stepError(l, "S must be a number of seconds, 0 or more");
        // Turns seconds into the nearest whole number of frames. The cast makes the sum run in
        // double, so the division keeps its fraction until llround. With 60 frames to a second,
        // 0.51 would give 30.6 and run 31 frames.
        world().runFrames(std::llround(*s * static_cast<double>(engine::kFlicksPerSecond) / engine::kDefaultFrame));
    }

    void stepPress(const ScenarioLine& l) {
        if (!arity(l, 1, 1, "press PATH")) return;
        GameObject* o = object(l, l.words[1].text);
        if (!o) return;
        auto* button = o->GetComponent<Button>();
        if (!button) return stepError(l, quote(l.words[1].text) + " has no Button");
        // click() is called directly and not through a pointer event, so this test is what holds a
        // scenario to buttons a player could use.
        if (!button->isActiveAndEnabled() || !button->interactable())
            return stepError(l, quote(l.words[1].text) + " is not shown or not interactable; a player could not press it");
        button->click();
    }

    // Finds a component by its type name, then one of its operations, and converts the optional
    // word to the kind of argument the operation declares. Nothing is called unless the argument
    // fits.
    void stepCall(const ScenarioLine& l) {
        if (!arity(l, 2, 3, "call PATH Class.Operation [ARG]")) return;
        GameObject* o = object(l, l.words[1].text);
        if (!o) return;
        const std::string& target = l.words[2].text;
        // Splits at the first dot: "Door.Open" gives the type "Door" and the operation "Open".
        const size_t dot = target.find('.');
        if (dot == std::string::npos) return stepError(l, "name the operation as Class.Operation");
        Component* c = componentNamed(*o, target.substr(0, dot));
        if (!c) return stepError(l, quote(l.words[1].text) + " has no " + target.substr(0, dot));
        auto op = engine::findOperation(*c, target.substr(dot + 1));
        if (!op) return stepError(l, target.substr(0, dot) + " has no operation " + quote(target.substr(dot + 1)));
        // Four words are the step's name, the path, the target and the argument. This is kept
        // apart from arg because a missing argument and an empty one both leave arg empty.
        const bool hasArg = l.words.size() == 4;
        const std::string arg = hasArg ? l.words[3].text : std::string();
        OpArg value;
        // A kind that takes no argument leaves value as it was constructed; the others must set it
        // before the call.
        switch (op->kind) {
            case ArgKind::None:
                if (hasArg) return stepError(l, target + " takes no argument");
                break;
            case ArgKind::Bool:
                if (auto b = parseBool(arg); hasArg && b) value = *b;
                else return stepError(l, target + " takes true or false");
                break;
            case ArgKind::Int:
                if (auto i = parseInt(arg); hasArg && i) value = *i;
                else return stepError(l, target + " takes a whole number");
                break;
            case ArgKind::Float:
                if (auto f = parseFloat(arg); hasArg && f) value = *f;
                else return stepError(l, target + " takes a number");
                break;
            case ArgKind::String:
                // Any text is a valid string, so only a missing argument can be refused here.
                if (!hasArg) return stepError(l, target + " takes a string");
                value = arg;
                break;
        }
        op->call(value);
    }

    void stepTrigger(const ScenarioLine& l) {
        if (!arity(l, 2, 2, "trigger-enter|trigger-exit PATH OTHER")) return;
        GameObject* body = object(l, l.words[1].text);
        // The second lookup is skipped when the first fails, so a line with two bad paths counts
        // as one failure.
        GameObject* trigger = body ? object(l, l.words[2].text) : nullptr;
        if (!body || !trigger) return;
        if (l.words[0].text == "trigger-enter")
            world().beginOverlap(*body, *trigger);
        else
            world().endOverlap(*body, *trigger);
    }

    void stepActivate(const ScenarioLine& l) {
        if (!arity(l, 1, 1, "activate|deactivate PATH")) return;
        // The table sends only activate and deactivate here, so any word but the first means
        // deactivate.
        if (GameObject* o = object(l, l.words[1].text)) o->SetActive(l.words[0].text == "activate");
    }

    // The type has to be written out here, while expect-pref can work it out from the value.
    void stepPrefSet(const ScenarioLine& l) {
        if (!arity(l, 3, 3, "pref-set int|float|string KEY VALUE")) return;
        const std::string& type = l.words[1].text;
        const std::string& key = l.words[2].text;
        const std::string& value = l.words[3].text;
        if (type == "int") {
            if (auto v = parseInt(value)) return session_->prefs().SetInt(key, *v);
            return stepError(l, "the value must be a whole number");
        }
        if (type == "float") {
            if (auto v = parseFloat(value)) return session_->prefs().SetFloat(key, *v);
            return stepError(l, "the value must be a number");
        }
        if (type == "string") return session_->prefs().SetString(key, value);
        stepError(l, "the type must be int, float or string");
    }

    // ---- expectations

    void expectLog(const ScenarioLine& l) {
        if (!arity(l, 1, 1, "expect-log \"TEXT\"")) return;
        const auto& lines = session_->log().lines();
        // The search starts after the last match, so expectations follow the order of the log but
        // may skip lines. With lines A, B, A, expecting B moves the mark to 2, and expecting A
        // then matches the third line. The whole line must be equal, and a failed search leaves
        // the mark where it was.
        for (size_t i = logCursor_; i < lines.size(); ++i)
            if (lines[i] == l.words[1].text) {
                logCursor_ = i + 1;
                return pass();
            }
        fail(l.number, "expect-log: expected the line " + quote(l.words[1].text) + " after the last matched line; " +
                           std::to_string(lines.size() - logCursor_) + " line(s) written since, none equal");
    }

    // Looks only at lines written up to now and does not move the mark, so it belongs after the
    // steps that might have written the line.
    void expectNoLog(const ScenarioLine& l) {
        if (!arity(l, 1, 1, "expect-no-log \"TEXT\"")) return;
        const auto& lines = session_->log().lines();
        for (size_t i = logCursor_; i < lines.size(); ++i)
            if (lines[i] == l.words[1].text)
                return fail(l.number, "expect-no-log: the line " + quote(l.words[1].text) +
                                          " was written after the last matched line");
        pass();
    }

    void expectPref(const ScenarioLine& l) {
        if (!arity(l, 2, 3, "expect-pref [int|float|string] KEY VALUE")) return;
        std::string type;
        size_t k = 1;
        // With a type given, k moves from 1 to 2 and the key and value are the last two words;
        // without one they are words 1 and 2.
        if (l.words.size() == 4) type = l.words[k++].text;
        const std::string& key = l.words[k].text;
        const ScenarioWord& want = l.words[k + 1];
        // Works out a missing type from how the value is written: "5" in quotes is a string, a
        // bare 5 is an int and a bare 5.0 is a float. Name the type to read a float preference
        // with a whole value.
        if (type.empty()) type = want.quoted ? "string" : parseInt(want.text) ? "int" : "float";
        IPreferences& p = session_->prefs();
        std::string got;
        bool ok = false;
        if (type == "string") {
            got = p.GetString(key);
            ok = got == want.text;
            got = quote(got);
        } else if (type == "int") {
            const auto w = parseInt(want.text);
            if (!w) return stepError(l, "the value must be a whole number");
            const int v = p.GetInt(key);
            ok = v == *w;
            got = std::to_string(v);
        } else if (type == "float") {
            const auto w = parseFloat(want.text);
            if (!w) return stepError(l, "the value must be a number");
            const float v = p.GetFloat(key);
            // The tolerance grows with the expected value but never drops below one millionth: for
            // 200 it is 0.0002.
            ok = std::fabs(v - *w) <= 1e-6f * std::max(1.0f, std::fabs(*w));
            got = formatFloat(v);
        } else {
            return stepError(l, "the type must be int, float or string");
        }
        check(l.number, ok, "expect-pref " + key + ": expected " + (want.quoted ? quote(want.text) : want.text) +
                                ", got " + got);
    }

    void expectText(const ScenarioLine& l) {
        if (!arity(l, 2, 2, "expect-text PATH \"TEXT\"")) return;
        GameObject* o = object(l, l.words[1].text);
        if (!o) return;
        auto* text = o->GetComponent<Text>();
        if (!text) return stepError(l, quote(l.words[1].text) + " has no Text");
        check(l.number, text->text() == l.words[2].text,
              "expect-text " + l.words[1].text + ": expected " + quote(l.words[2].text) + ", got " + quote(text->text()));
    }

    void expectColor(const ScenarioLine& l) {
        if (!arity(l, 4, 5, "expect-color PATH R G B [A]")) return;
        GameObject* o = object(l, l.words[1].text);
        if (!o) return;
        // Alpha stays 1 when the line leaves it out, so three numbers mean an opaque colour.
        float want[4] = {0, 0, 0, 1};
        for (size_t i = 2; i < l.words.size(); ++i) {
            auto v = parseFloat(l.words[i].text);
            if (!v) return stepError(l, "colour parts must be numbers");
            // Words 0 and 1 are the step and the path, so word 2 is red and word 5, if present, is
            // alpha. The limit of five arguments keeps the index within the array.
            want[i - 2] = *v;
        }
        Color got;
        // When an object has both, the Text's colour is the one checked.
        if (auto* text = o->GetComponent<Text>())
            got = text->color();
        else if (auto* image = o->GetComponent<Image>())
            got = image->color();
        else
            return stepError(l, quote(l.words[1].text) + " has no Text or Image");
        const float have[4] = {got.r, got.g, got.b, got.a};
        bool ok = true;
        for (int i = 0; i < 4; ++i) ok = ok && std::fabs(have[i] - want[i]) <= 1e-4f;
        check(l.number, ok,
              "expect-color " + l.words[1].text + ": expected (" + formatFloat(want[0]) + ", " + formatFloat(want[1]) +
                  ", " + formatFloat(want[2]) + ", " + formatFloat(want[3]) + "), got (" + formatFloat(got.r) + ", " +
                  formatFloat(got.g) + ", " + formatFloat(got.b) + ", " + formatFloat(got.a) + ")");
    }

    void expectActive(const ScenarioLine& l) {
        if (!arity(l, 2, 2, "expect-active PATH true|false")) return;
        const auto want = parseBool(l.words[2].text);
        if (!want) return stepError(l, "expected true or false");
        GameObject* o = world().findObject(l.words[1].text);
        // A missing object fails even when false is expected, so a mistyped path cannot pass as an
        // inactive object.
        if (!o) return stepError(l, "no object at " + quote(l.words[1].text));
        const bool got = o->activeInHierarchy();
        check(l.number, got == *want,
              "expect-active " + l.words[1].text + ": expected " + l.words[2].text + ", got " + (got ? "true" : "false"));
    }

    // Reads the field by letting the component describe itself to a FieldReader, then compares the
    // text found with the text in the line.
    void expectField(const ScenarioLine& l) {
        if (!arity(l, 3, 3, "expect-field PATH Class.field VALUE")) return;
        GameObject* o = object(l, l.words[1].text);
        if (!o) return;
        const std::string& target = l.words[2].text;
        const size_t dot = target.find('.');
        if (dot == std::string::npos) return stepError(l, "name the field as Class.field");
        Component* c = componentNamed(*o, target.substr(0, dot));
        if (!c) return stepError(l, quote(l.words[1].text) + " has no " + target.substr(0, dot));
        FieldReader reader(target.substr(dot + 1));
        c->describe(reader);
        if (!reader.value) return stepError(l, target.substr(0, dot) + " has no readable field " + quote(target.substr(dot + 1)));
        bool ok = *reader.value == l.words[3].text;
        if (reader.isFloat) {
            const auto want = parseFloat(l.words[3].text);
            const auto got = parseFloat(*reader.value);
            // Both sides are parsed again, as the field's value was rounded to six digits on its
            // way to text. The tolerance is far wider than that rounding: 0.025 for an expected
            // 250.
            ok = want && got && std::fabs(*want - *got) <= 1e-4f * std::max(1.0f, std::fabs(*want));
        }
        check(l.number, ok, "expect-field " + target + ": expected " + l.words[3].text + ", got " + *reader.value);
    }

    void expectVolume(const ScenarioLine& l) {
        if (!arity(l, 1, 1, "expect-volume V")) return;
        const auto want = parseFloat(l.words[1].text);
        if (!want) return stepError(l, "V must be a number");
        const float got = session_->audio().masterVolume();
        check(l.number, std::fabs(got - *want) <= 1e-6f,
              "expect-volume: expected " + l.words[1].text + ", got " + formatFloat(got));
    }

    void expectHaptics(const ScenarioLine& l) {
        if (!arity(l, 1, 1, "expect-haptics N")) return;
        const auto want = parseInt(l.words[1].text);
        if (!want) return stepError(l, "N must be a whole number");
        // The cast gives null when the session uses another kind of haptics; that counts as a
        // failure, since there is nothing to compare.
        auto* recording = dynamic_cast<RecordingHaptics*>(&session_->haptics());
        if (!recording) return stepError(l, "haptics are not recorded in this run");
        const int got = recording->total() - hapticsSeen_;
        // The mark moves before the check, whether it passes or not. With 3 requests in total and
        // 1 seen, this check gets 2 and the next one counts from 3.
        hapticsSeen_ = recording->total();
        check(l.number, got == *want,
              "expect-haptics: expected " + l.words[1].text + " request(s) since the last check, got " +
                  std::to_string(got));
    }

    // Looks at the last link only and does not use it up, so the same expectation can hold twice
    // for one opening.
    void expectLink(const ScenarioLine& l) {
        if (!arity(l, 1, 1, "expect-link \"URL\"")) return;
        auto* recording = dynamic_cast<RecordingLinkOpener*>(&session_->links());
        if (!recording) return stepError(l, "links are not recorded in this run");
        const auto& opened = recording->opened();
        const std::string got = opened.empty() ? std::string("none") : quote(opened.back());
        check(l.number, !opened.empty() && opened.back() == l.words[1].text,
              "expect-link: expected the last link opened to be " + quote(l.words[1].text) + ", got " + got);
    }

    void expectScene(const ScenarioLine& l) {
        if (!arity(l, 1, 1, "expect-scene BUILD_INDEX")) return;
        const auto want = parseInt(l.words[1].text);
        if (!want) return stepError(l, "the build index must be a whole number");
        const int got = world().activeSceneBuildIndex();
        check(l.number, got == *want,
              "expect-scene: expected build index " + l.words[1].text + ", got " + std::to_string(got));
    }

    fs::path file_;
    std::ostream& out_;
    fs::path contentDir_;
    fs::path dataDir_;
    std::unique_ptr<GameSession> session_;
    // Index of the first log line that expect-log and expect-no-log still look at.
    size_t logCursor_ = 0;
    int hapticsSeen_ = 0;
    ScenarioResult result_;
};

}  // namespace

// Runs once for each file, so registering the classes must bear being repeated. The result is
// copied out before the run is destroyed and its data directory removed.
ScenarioResult runScenarioFile(const std::filesystem::path& file, const ScenarioOptions& options) {
    registerGameClasses();
    ScenarioRun run(file, options);
    return run.run();
}

int runScenarioFiles(const std::vector<std::filesystem::path>& files, const ScenarioOptions& options) {
    ScenarioResult total;
    for (const auto& file : files) {
        *options.out << "== " << file.string() << '\n';
        const ScenarioResult r = runScenarioFile(file, options);
        *options.out << "== " << file.string() << ": " << r.passed << " passed, " << r.failed << " failed\n";
        total.passed += r.passed;
        total.failed += r.failed;
    }
    *options.out << total.passed << " passed, " << total.failed << " failed" << std::endl;
    // Only failures decide the exit code: an empty list of files, or files without expectations,
    // gives 0.
    return total.failed == 0 ? 0 : 1;
}

}  // namespace br::app
