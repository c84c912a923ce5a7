/*
 * Compares what the running session logged, saved, shows or asked of its devices with the values a
 * scenario line gives. A handler checks its words, reads the session and ends in one pass, failure
 * or step error. Most checks can be repeated with the same result, but expect-log, expect-sounds
 * and expect-haptics use up what they have looked at, so their order in a scenario matters.
 * Sounds, haptics and links can only be checked when the session runs on the recording devices,
 * which a dynamic_cast finds out.
 */
#include "tools/scenario/scenario_expectations.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "tools/scenario/scenario_field_reader.h"
#include "tools/scenario/scenario_values.h"
#include "platform/null/recording_audio.h"
#include "platform/null/recording_haptics.h"
#include "platform/null/recording_link_opener.h"
#include "platform/ui.h"

namespace br::app::scenario {

namespace {

// Looks for a whole line equal to TEXT from the cursor on, passing over lines that differ. With
// the log A, B, A, expecting A twice moves the cursor to 1 and then to 3; expecting B after that
// fails, since B now lies behind the cursor.
void expectLog(ScenarioContext& run, const ScenarioLine& l) {
    if (!run.arity(l, 1, 1, "expect-log \"TEXT\"")) return;
    const auto& lines = run.session().log().lines();
    for (std::size_t i = run.logCursor; i < lines.size(); ++i)
        if (lines[i] == l.words[1].text) {
            // Moves past the match so that one log line cannot satisfy two expectations. A failed
            // search leaves the cursor where it was.
            run.logCursor = i + 1;
            return run.pass();
        }
    run.fail(l.number, "expect-log: expected the line " + quote(l.words[1].text) + " after the last matched line; " +
                           std::to_string(lines.size() - run.logCursor) + " line(s) written since, none equal");
}

// Covers the lines from the cursor up to now and does not move it, so a later expect-log can still
// match any of them. Lines before the last match are not looked at.
void expectNoLog(ScenarioContext& run, const ScenarioLine& l) {
    if (!run.arity(l, 1, 1, "expect-no-log \"TEXT\"")) return;
    const auto& lines = run.session().log().lines();
    for (std::size_t i = run.logCursor; i < lines.size(); ++i)
        if (lines[i] == l.words[1].text)
            return run.fail(l.number, "expect-no-log: the line " + quote(l.words[1].text) +
                                          " was written after the last matched line");
    run.pass();
}

void expectPref(ScenarioContext& run, const ScenarioLine& l) {
    if (!run.arity(l, 2, 3, "expect-pref [int|float|string] KEY VALUE")) return;
    std::string type;
    // Index of KEY: 1 without a type word, 2 when the type takes the first place.
    std::size_t k = 1;
    if (l.words.size() == 4) type = l.words[k++].text;
    const std::string& key = l.words[k].text;
    const ScenarioWord& want = l.words[k + 1];
    // Without a type word the value's form decides: quoted is a string, a whole number an int, the
    // rest a float. A float preference expected to be 5 therefore needs the word float, or it
    // would be read with GetInt.
    if (type.empty()) type = want.quoted ? "string" : parseInt(want.text) ? "int" : "float";
    IPreferences& p = run.session().prefs();
    std::string got;
    bool ok = false;
    if (type == "string") {
        got = p.GetString(key);
        ok = got == want.text;
        // Quoted only after the comparison, for the message; quoting earlier would make equal
        // strings differ.
        got = quote(got);
    } else if (type == "int") {
        const auto w = parseInt(want.text);
        if (!w) return run.stepError(l, "the value must be a whole number");
        const int v = p.GetInt(key);
        ok = v == *w;
        got = std::to_string(v);
    } else if (type == "float") {
        const auto w = parseFloat(want.text);
        if (!w) return run.stepError(l, "the value must be a number");
        const float v = p.GetFloat(key);
        // The tolerance grows with the expected value above 1 and stays fixed below it: 50 allows
        // 0.00005 either way, 0.2 allows 0.000001.
        ok = std::fabs(v - *w) <= 1e-6f * std::max(1.0f, std::fabs(*w));
        got = formatFloat(v);
    } else {
        return run.stepError(l, "the type must be int, float or string");
    }
    run.check(l.number, ok,
              "expect-pref " + key + ": expected " + (want.quoted ? quote(want.text) : want.text) + ", got " + got);
}

void expectText(ScenarioContext& run, const ScenarioLine& l) {
    if (!run.arity(l, 2, 2, "expect-text PATH \"TEXT\"")) return;
    GameObject* o = run.object(l, l.words[1].text);
    // run.object has already reported the missing object, so a second error here would count the
    // step twice.
    if (!o) return;
    auto* text = o->GetComponent<Text>();
    if (!text) return run.stepError(l, quote(l.words[1].text) + " has no Text");
    run.check(
        l.number, text->text() == l.words[2].text,
        "expect-text " + l.words[1].text + ": expected " + quote(l.words[2].text) + ", got " + quote(text->text()));
}

void expectColor(ScenarioContext& run, const ScenarioLine& l) {
    if (!run.arity(l, 4, 5, "expect-color PATH R G B [A]")) return;
    GameObject* o = run.object(l, l.words[1].text);
    if (!o) return;
    // Alpha is expected to be 1 when A is left out.
    float want[4] = {0, 0, 0, 1};
    for (std::size_t i = 2; i < l.words.size(); ++i) {
        auto v = parseFloat(l.words[i].text);
        if (!v) return run.stepError(l, "colour parts must be numbers");
        // The parts start at words[2], so words 2 to 5 fill want[0] to want[3]; the arity check
        // keeps the index within the array.
        want[i - 2] = *v;
    }
    Color got;
    // An object with both a Text and an Image is judged by its Text.
    if (auto* text = o->GetComponent<Text>())
        got = text->color();
    else if (auto* image = o->GetComponent<Image>())
        got = image->color();
    else
        return run.stepError(l, quote(l.words[1].text) + " has no Text or Image");
    const float have[4] = {got.r, got.g, got.b, got.a};
    bool ok = true;
    // Each channel may differ by 0.0001. A channel of 128/255, about 0.50196, matches 0.502 but
    // not 0.5, so colours need three or more decimals.
    for (int i = 0; i < 4; ++i) ok = ok && std::fabs(have[i] - want[i]) <= 1e-4f;
    run.check(l.number, ok,
              "expect-color " + l.words[1].text + ": expected (" + formatFloat(want[0]) + ", " + formatFloat(want[1]) +
                  ", " + formatFloat(want[2]) + ", " + formatFloat(want[3]) + "), got (" + formatFloat(got.r) + ", " +
                  formatFloat(got.g) + ", " + formatFloat(got.b) + ", " + formatFloat(got.a) + ")");
}

void expectActive(ScenarioContext& run, const ScenarioLine& l) {
    if (!run.arity(l, 2, 2, "expect-active PATH true|false")) return;
    // Parsed before the object is looked up, so a wrong word is reported even if the path is wrong
    // too.
    const auto want = parseBool(l.words[2].text);
    if (!want) return run.stepError(l, "expected true or false");
    GameObject* o = run.object(l, l.words[1].text);
    if (!o) return;
    const bool got = o->activeInHierarchy();
    run.check(
        l.number, got == *want,
        "expect-active " + l.words[1].text + ": expected " + l.words[2].text + ", got " + (got ? "true" : "false"));
}

// Reads the field as text through the component's own describe(), then compares it as a number or
// as text according to what the reader found.
void expectField(ScenarioContext& run, const ScenarioLine& l) {
    if (!run.arity(l, 3, 4, "expect-field PATH Class.field VALUE [TOLERANCE]")) return;
    GameObject* o = run.object(l, l.words[1].text);
    if (!o) return;
    const auto m = run.member(l, *o, l.words[2].text, "the field as Class.field");
    if (!m) return;
    FieldReader reader(m->name);
    m->component->describe(reader);
    // Second source for a name that describe() gave no value for; if this leaves the reader empty
    // too, the field counts as unreadable.
    if (!reader.value) readAnswered(*m->component, m->name, reader);
    if (!reader.value) return run.stepError(l, m->className + " has no readable field " + quote(m->name));
    std::optional<float> tolerance;
    if (l.words.size() == 5) {
        tolerance = parseFloat(l.words[4].text);
        // A tolerance on a field that holds no float is an error, because the text comparison
        // below would ignore it.
        if (!reader.isFloat || !tolerance || *tolerance < 0)
            return run.stepError(l, "TOLERANCE is a number, 0 or more, for a field that holds a number");
    }
    bool ok = *reader.value == l.words[3].text;
    // Replaces the text comparison, so that different spellings of one number, such as 0.5 and
    // 0.50, still match.
    if (reader.isFloat) {
        const auto want = parseFloat(l.words[3].text);
        const auto got = parseFloat(*reader.value);
        // Without TOLERANCE the margin is 0.0001, scaled up for values above 1: expecting 250
        // allows 0.025. A VALUE that is no number gets 0 here and fails on the next line.
        const float within = tolerance ? *tolerance : (want ? 1e-4f * std::max(1.0f, std::fabs(*want)) : 0.0f);
        ok = want && got && std::fabs(*want - *got) <= within;
    }
    run.check(l.number, ok,
              "expect-field " + l.words[2].text + ": expected " + l.words[3].text +
                  (tolerance ? " within " + l.words[4].text : "") + ", got " + *reader.value);
}

void expectPlayerVolume(ScenarioContext& run, const ScenarioLine& l) {
    if (!run.arity(l, 1, 1, "expect-player-volume V")) return;
    const auto want = parseFloat(l.words[1].text);
    if (!want) return run.stepError(l, "V must be a number");
    const float got = run.session().audio().playerVolume();
    // The margin is absolute, unlike the one in expectPref, so V has to be written to about six
    // decimals if the volume is not a short number.
    run.check(l.number, std::fabs(got - *want) <= 1e-6f,
              "expect-player-volume: expected " + l.words[1].text + ", got " + formatFloat(got));
}

// Plays of one clip since the last check of that clip's plays or the start of the session; the
// recording is cleared, so every check counts afresh.
void expectSounds(ScenarioContext& run, const ScenarioLine& l) {
    if (!run.arity(l, 2, 2, "expect-sounds CLIP N")) return;
    const auto want = parseInt(l.words[2].text);
    if (!want) return run.stepError(l, "N must be a whole number");
    auto* recording = dynamic_cast<RecordingAudio*>(&run.session().audio());
    if (!recording) return run.stepError(l, "sounds are not recorded in this run");
    const std::string& clip = l.words[1].text;
    // Taking the plays clears them, so this comes after the checks of N and of the device: a step
    // error leaves the count for the next expect-sounds.
    const int got = recording->takePlays(clip);
    run.check(l.number, got == *want,
              "expect-sounds " + clip + ": expected " + l.words[2].text + " play(s) since the last check, got " +
                  std::to_string(got));
}

void expectVolume(ScenarioContext& run, const ScenarioLine& l) {
    if (!run.arity(l, 1, 1, "expect-volume V")) return;
    const auto want = parseFloat(l.words[1].text);
    if (!want) return run.stepError(l, "V must be a number");
    // The master volume, read apart from the player volume that expect-player-volume checks.
    const float got = run.session().audio().masterVolume();
    run.check(l.number, std::fabs(got - *want) <= 1e-6f,
              "expect-volume: expected " + l.words[1].text + ", got " + formatFloat(got));
}

// Counts the requests made since the last expect-haptics. With a kind given, requests of other
// kinds fail the check as well: after medium, medium, heavy, "3" passes, but "2 medium" fails
// because of the heavy one.
void expectHaptics(ScenarioContext& run, const ScenarioLine& l) {
    if (!run.arity(l, 1, 2, "expect-haptics N [medium|heavy|default]")) return;
    const auto want = parseInt(l.words[1].text);
    if (!want) return run.stepError(l, "N must be a whole number");
    std::optional<HapticKind> kind;
    if (l.words.size() == 3) {
        const std::string& k = l.words[2].text;
        if (k == "medium")
            kind = HapticKind::Medium;
        else if (k == "heavy")
            kind = HapticKind::Heavy;
        else if (k == "default")
            kind = HapticKind::Vibrate;
        else
            return run.stepError(l, "the kind must be medium, heavy or default");
    }
    auto* recording = dynamic_cast<RecordingHaptics*>(&run.session().haptics());
    if (!recording) return run.stepError(l, "haptics are not recorded in this run");
    const auto& kinds = recording->kinds();
    int got = 0, others = 0;
    // Starts at the first request not yet counted. Without a kind everything goes to got and
    // others stays 0.
    for (std::size_t i = static_cast<std::size_t>(run.hapticsSeen); i < kinds.size(); ++i)
        (!kind || kinds[i] == *kind ? got : others) += 1;
    // Moved on before the verdict, so a failed check uses up its requests too and does not upset
    // the next one. total() serves as an index into kinds() next time, so the two must stay in
    // step.
    run.hapticsSeen = recording->total();
    const std::string what = kind ? " " + l.words[2].text : std::string();
    run.check(l.number, got == *want && others == 0,
              "expect-haptics: expected " + l.words[1].text + what + " request(s) since the last check, got " +
                  std::to_string(got) + (others ? " and " + std::to_string(others) + " of other kinds" : ""));
}

// Looks only at the last link opened and uses nothing up: a repeated check passes again, and links
// opened earlier are not seen.
void expectLink(ScenarioContext& run, const ScenarioLine& l) {
    if (!run.arity(l, 1, 1, "expect-link \"URL\"")) return;
    auto* recording = dynamic_cast<RecordingLinkOpener*>(&run.session().links());
    if (!recording) return run.stepError(l, "links are not recorded in this run");
    const auto& opened = recording->opened();
    const std::string got = opened.empty() ? std::string("none") : quote(opened.back());
    // The emptiness test has to come first, since back() on an empty list is undefined.
    run.check(l.number, !opened.empty() && opened.back() == l.words[1].text,
              "expect-link: expected the last link opened to be " + quote(l.words[1].text) + ", got " + got);
}

void expectScene(ScenarioContext& run, const ScenarioLine& l) {
    if (!run.arity(l, 1, 1, "expect-scene BUILD_INDEX")) return;
    const auto want = parseInt(l.words[1].text);
    if (!want) return run.stepError(l, "the build index must be a whole number");
    // Reads the active scene at this moment; the step does not wait for a load to finish.
    const int got = run.world().activeSceneBuildIndex();
    run.check(l.number, got == *want,
              "expect-scene: expected build index " + l.words[1].text + ", got " + std::to_string(got));
}

}  // namespace

// insert leaves a name that is already in the table with its old handler, unlike the assignments
// in addAdSteps, so the order of the add calls would matter if two of them shared a name.
void addExpectations(ScenarioSteps& steps) {
    steps.insert({
        {"expect-log", &expectLog},
        {"expect-no-log", &expectNoLog},
        {"expect-pref", &expectPref},
        {"expect-text", &expectText},
        {"expect-color", &expectColor},
        {"expect-active", &expectActive},
        {"expect-field", &expectField},
        {"expect-volume", &expectVolume},
        {"expect-player-volume", &expectPlayerVolume},
        {"expect-sounds", &expectSounds},
        {"expect-haptics", &expectHaptics},
        {"expect-link", &expectLink},
        {"expect-scene", &expectScene},
    });
}

}  // namespace br::app::scenario
