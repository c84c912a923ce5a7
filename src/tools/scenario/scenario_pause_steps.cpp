#include "tools/scenario/scenario_pause_steps.h"

#include <cmath>

#include "tools/scenario/scenario_values.h"
#include "engine/flicks.h"

namespace br::app::scenario {

namespace {

// Far below a frame (1/60 s), so a check of the game time tells one frame from the next.
constexpr double kGameTimeTolerance = 0.0001;

void stepPause(ScenarioContext& run, const ScenarioLine& l) {
    if (!run.arity(l, 0, 0, "pause")) return;
    run.pause().pause();
}

void stepResume(ScenarioContext& run, const ScenarioLine& l) {
    if (!run.arity(l, 0, 0, "resume")) return;
    if (!run.pause().paused()) return run.stepError(l, "play is not paused");
    run.pause().resume();
}

// The pause panel offers Restart and Quit only while it is shown, and not over the menu.
bool panelOffersLeaving(ScenarioContext& run, const ScenarioLine& l) {
    if (!run.pause().paused()) {
        run.stepError(l, "play is not paused, so the pause panel is not shown");
        return false;
    }
    if (run.pause().inMenu()) {
        run.stepError(l, "the pause panel over the menu has no Restart or Quit to the menu");
        return false;
    }
    return true;
}

void stepPauseRestart(ScenarioContext& run, const ScenarioLine& l) {
    if (!run.arity(l, 0, 0, "pause-restart")) return;
    if (panelOffersLeaving(run, l)) run.pause().restartLevel();
}

void stepPauseQuit(ScenarioContext& run, const ScenarioLine& l) {
    if (!run.arity(l, 0, 0, "pause-quit")) return;
    if (panelOffersLeaving(run, l)) run.pause().quitToMenu();
}

// The window's rule for full-screen ads from here on, or the headless one back.
void stepAdsHoldPlay(ScenarioContext& run, const ScenarioLine& l) {
    if (!run.arity(l, 1, 1, "ads-hold-play on|off")) return;
    const std::string& word = l.words[1].text;
    if (word != "on" && word != "off") return run.stepError(l, "expected on or off");
    run.adsHoldPlay = word == "on";
    // Off lets go at once of a hold the rule made, so play never stays stopped by a rule now gone.
    if (!run.adsHoldPlay) run.pause().release(PauseReason::FullScreenAd);
}

void expectPaused(ScenarioContext& run, const ScenarioLine& l) {
    if (!run.arity(l, 1, 1, "expect-paused true|false")) return;
    const auto want = parseBool(l.words[1].text);
    if (!want) return run.stepError(l, "expected true or false");
    const bool got = run.pause().paused();
    run.check(l.number, got == *want,
              std::string("expect-paused: expected ") + (*want ? "paused" : "playing") + ", play is " +
                  (got ? "paused" : "running"));
}

void expectTimeScale(ScenarioContext& run, const ScenarioLine& l) {
    if (!run.arity(l, 1, 1, "expect-time-scale V")) return;
    const auto want = parseFloat(l.words[1].text);
    if (!want) return run.stepError(l, "V must be a number");
    const float got = run.world().timeScale();
    run.check(l.number, std::fabs(got - *want) <= 1e-6f,
              "expect-time-scale: expected " + l.words[1].text + ", got " + formatFloat(got));
}

void expectGameTime(ScenarioContext& run, const ScenarioLine& l) {
    if (!run.arity(l, 1, 1, "expect-game-time SECONDS")) return;
    const auto want = parseFloat(l.words[1].text);
    if (!want || *want < 0) return run.stepError(l, "SECONDS must be a number, 0 or more");
    const double got = static_cast<double>(run.world().nowFlicks()) / engine::kFlicksPerSecond;
    run.check(l.number, std::fabs(got - *want) <= kGameTimeTolerance,
              "expect-game-time: expected " + l.words[1].text + " s, got " + formatFloat(static_cast<float>(got)) +
                  " s (frame " + std::to_string(run.world().frameCount()) + ")");
}

}  // namespace

void addPauseSteps(ScenarioSteps& steps) {
    steps.insert({
        {"pause", &stepPause},
        {"resume", &stepResume},
        {"pause-restart", &stepPauseRestart},
        {"pause-quit", &stepPauseQuit},
        {"ads-hold-play", &stepAdsHoldPlay},
        {"expect-paused", &expectPaused},
        {"expect-time-scale", &expectTimeScale},
        {"expect-game-time", &expectGameTime},
    });
}

}  // namespace br::app::scenario
