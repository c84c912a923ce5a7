/*
 * Carries out the network and ad lines of a scenario on the session's simulated ad network, and
 * checks which banners and full-screen ads it has up. A step first checks its word count with
 * run.arity, then its values, and gives up with a step error, which counts as a failed check,
 * before it changes anything. Two steps go to the living BusAdsManager instead, so they also need
 * the game to have made one. The steps call run.session() directly, so a session must have been
 * started. addAdSteps puts the handlers into the table under the words a scenario writes.
 */
#include "tools/scenario/scenario_ad_steps.h"

#include <string>

#include "ads/bus_ads_manager.h"
#include "tools/scenario/scenario_values.h"

namespace br::app::scenario {

namespace {

using sim_ads::Answer;
using sim_ads::BannerKind;

// Changes the network for the running session and for those that follow it.
void stepNetwork(ScenarioContext& run, const ScenarioLine& l) {
    if (!run.arity(l, 1, 1, "network on|off")) return;
    const std::string& state = l.words[1].text;
    if (state != "on" && state != "off") return run.stepError(l, "the network is on or off, not \"" + state + "\"");
    // Kept in the context because startSession copies it into the next session's ad settings;
    // without this a relaunch would bring the old state back.
    run.networkOnline = state == "on";
    // networkSwitch() can be null; then the new state only takes effect through the stored flag at
    // the next startSession.
    if (FixedNetworkProbe* probe = run.session().networkSwitch()) probe->set(run.networkOnline);
}

void stepAnswer(ScenarioContext& run, const ScenarioLine& l) {
    if (!run.arity(l, 1, 1, "ads-answer fill|no-fill|error|drawn")) return;
    const std::string& a = l.words[1].text;
    // Left unset on purpose: each branch below either assigns it or returns, so a new answer word
    // needs its own branch before the final else.
    Answer answer;
    if (a == "fill")
        answer = Answer::Fill;
    else if (a == "no-fill")
        answer = Answer::NoFill;
    else if (a == "error")
        answer = Answer::Error;
    else if (a == "drawn")
        answer = Answer::Drawn;
    else
        return run.stepError(l, "the answer is fill, no-fill, error or drawn, not \"" + a + "\"");
    run.session().ads().setAnswer(answer);
}

void stepLatency(ScenarioContext& run, const ScenarioLine& l) {
    if (!run.arity(l, 1, 1, "ads-latency MILLISECONDS")) return;
    const auto ms = parseInt(l.words[1].text);
    // Both bounds are inclusive: 600000 passes and 600001 is a step error. The message spells the
    // lower bound out in digits, so a change to kMinLatencyMs needs the text changed with it.
    if (!ms || *ms < sim_ads::SimAdSettings::kMinLatencyMs || *ms > 600'000)
        return run.stepError(l, "the latency is a whole number of milliseconds from 100 to 600000");
    run.session().ads().setLatencyMs(*ms);
}

// Sessions of a scenario run with config.ads.stepped set, so what the ad network has due waits for
// a step such as this one.
void stepDeliver(ScenarioContext& run, const ScenarioLine& l) {
    if (!run.arity(l, 0, 0, "ads-deliver")) return;
    run.session().ads().deliverDue();
}

void stepClose(ScenarioContext& run, const ScenarioLine& l) {
    if (!run.arity(l, 0, 0, "ads-close")) return;
    auto& ads = run.session().ads();
    // Closing needs an ad on screen, so a scenario that expected one fails here, at the line that
    // relied on it.
    if (!ads.shownAd()) return run.stepError(l, "no full-screen ad is on screen");
    ads.closeShownAd();
    // Delivers within the same step, so the scenario needs no ads-deliver line after the close.
    ads.deliverDue();
}

// Works as ads-close does, but has the shown ad watched to its end rather than just closed.
void stepWatch(ScenarioContext& run, const ScenarioLine& l) {
    if (!run.arity(l, 0, 0, "ads-watch")) return;
    auto& ads = run.session().ads();
    if (!ads.shownAd()) return run.stepError(l, "no full-screen ad is on screen");
    ads.watchShownAdToEnd();
    ads.deliverDue();
}

// The manager's own banner request, which no operation of a scene reaches with a kind of the
// caller's choosing. The size follows the kind; a kind outside 0 to 2 takes the standard size.
void stepRequestBanner(ScenarioContext& run, const ScenarioLine& l) {
    if (!run.arity(l, 2, 2, "ads-request-banner KIND POSITION")) return;
    const auto bt = parseInt(l.words[1].text);
    const auto position = parseInt(l.words[2].text);
    // Only text that is no whole number is refused; 7 or -1 goes on, so a scenario can try kinds
    // the game does not know.
    if (!bt) return run.stepError(l, "KIND is a whole number (0 standard, 1 smart, 2 medium rectangle)");
    if (!position || *position < 0 || *position > 6) return run.stepError(l, "POSITION is a code from 0 to 6");
    BusAdsManager* manager = BusAdsManager::Instance.get();
    if (!manager) return run.stepError(l, "no ad manager lives");
    // The size is chosen here, but the kind is passed on as written: KIND 7 reaches the manager as
    // 7 together with the Banner size.
    const ads::AdSize size = *bt == BusAdsManager::SmartBannner ? ads::AdSize::SmartBanner()
                             : *bt == BusAdsManager::MediumRec  ? ads::AdSize::MediumRectangle()
                                                                : ads::AdSize::Banner();
    manager->RequestBannerAd(*bt, size, *position);
}

// Sets the manager's reward fields directly, without any ad being shown. The step pays nothing out
// itself; it leaves the flag and the amount for the game's own code to act on.
void stepCustomReward(ScenarioContext& run, const ScenarioLine& l) {
    if (!run.arity(l, 1, 1, "ads-custom-reward AMOUNT")) return;
    const auto amount = parseInt(l.words[1].text);
    // Zero and negative amounts pass this check.
    if (!amount) return run.stepError(l, "AMOUNT is a whole number of coins");
    BusAdsManager* manager = BusAdsManager::Instance.get();
    if (!manager) return run.stepError(l, "no ad manager lives");
    manager->isDoReward = true;
    manager->RewardAmont = *amount;
}

// Turns a scenario's word into a kind by comparing it with bannerKindName, so both directions
// share one spelling. Any other word gives nullopt, which the callers report as a step error.
std::optional<BannerKind> bannerKind(const std::string& word) {
    for (BannerKind k : {BannerKind::Standard, BannerKind::Smart, BannerKind::MediumRectangle})
        if (word == sim_ads::bannerKindName(k)) return k;
    return std::nullopt;
}

// The player taps the visible banner of a kind, as a click in the window does; the network then
// delivers its opening and closed events.
void stepTapBanner(ScenarioContext& run, const ScenarioLine& l) {
    if (!run.arity(l, 1, 1, "ads-tap standard|smart|medium-rectangle")) return;
    const auto kind = bannerKind(l.words[1].text);
    if (!kind) return run.stepError(l, "the kind is standard, smart or medium-rectangle");
    auto& ads = run.session().ads();
    for (const auto& b : ads.banners()) {
        // Hidden banners are passed over, so with two banners of the kind the first visible one in
        // the list gets the tap.
        if (b.kind != *kind || !b.visible()) continue;
        ads.tapBanner(b.id);
        ads.deliverDue();
        // Leaves after one tap, so a second visible banner of the kind is not tapped and the loop
        // does not go on after a delivery that may have changed the banners.
        return;
    }
    run.stepError(l, "no " + l.words[1].text + " banner is visible to tap");
}

// Passes for "visible" when at least one visible banner of the kind is at POSITION, or anywhere if
// none is given. "hidden" is the exact opposite, so it also passes when no such banner exists.
// With one standard banner visible at 1, "visible 1" and "hidden 0" pass, while "visible 0" fails.
void expectBanner(ScenarioContext& run, const ScenarioLine& l) {
    const char* usage = "expect-banner standard|smart|medium-rectangle visible|hidden [POSITION]";
    if (!run.arity(l, 2, 3, usage)) return;
    const auto kind = bannerKind(l.words[1].text);
    if (!kind) return run.stepError(l, "the kind is standard, smart or medium-rectangle");
    const std::string& state = l.words[2].text;
    if (state != "visible" && state != "hidden") return run.stepError(l, "the state is visible or hidden");
    std::optional<int> position;
    // The step's own name is words[0], so four words mean that POSITION was given.
    if (l.words.size() == 4) {
        position = parseInt(l.words[3].text);
        if (!position || *position < 0 || *position > 6) return run.stepError(l, "POSITION is a code from 0 to 6");
    }
    std::string seen;
    bool found = false;
    for (const auto& b : run.session().ads().banners()) {
        if (b.kind != *kind) continue;
        // Collects the banners of the kind at whatever position, for the failure message only; the
        // verdict rests on found.
        seen += " " + std::string(b.visible() ? "visible" : "hidden") + " at " + std::to_string(b.position);
        if (b.visible() && (!position || b.position == *position)) found = true;
    }
    if (seen.empty()) seen = " none";
    const bool ok = state == "visible" ? found : !found;
    std::string where = position ? " at " + std::to_string(*position) : "";
    run.check(l.number, ok,
              "expect-banner: expected a " + l.words[1].text + " banner " + state + where + "; " + l.words[1].text +
                  " banners:" + seen);
}

void expectFullScreen(ScenarioContext& run, const ScenarioLine& l) {
    if (!run.arity(l, 1, 1, "expect-fullscreen interstitial|rewarded|rewarded-interstitial|none")) return;
    const auto shown = run.session().ads().shownAd();
    // No ad reads as the word "none", so the comparison below needs no case of its own for an
    // empty screen.
    const std::string got = shown ? std::string(sim_ads::fullScreenKindName(shown->kind)) : "none";
    const std::string& want = l.words[1].text;
    // A misspelt kind is reported as a step error with the allowed words, rather than as a
    // mismatch with what is on screen.
    if (want != "none" && want != "interstitial" && want != "rewarded" && want != "rewarded-interstitial")
        return run.stepError(l, "the kind is interstitial, rewarded, rewarded-interstitial or none");
    run.check(l.number, got == want, "expect-fullscreen: expected " + want + ", got " + got);
}

}  // namespace

// Assigning through [] replaces a handler already stored under the same name.
void addAdSteps(ScenarioSteps& steps) {
    steps["network"] = stepNetwork;
    steps["ads-answer"] = stepAnswer;
    steps["ads-latency"] = stepLatency;
    steps["ads-deliver"] = stepDeliver;
    steps["ads-close"] = stepClose;
    steps["ads-watch"] = stepWatch;
    steps["ads-request-banner"] = stepRequestBanner;
    steps["ads-custom-reward"] = stepCustomReward;
    steps["ads-tap"] = stepTapBanner;
    steps["expect-banner"] = expectBanner;
    steps["expect-fullscreen"] = expectFullScreen;
}

}  // namespace br::app::scenario
