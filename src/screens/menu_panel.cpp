/*
 * Picks one button and asks for at most one ad each time the panel is enabled; the bound
 * operations ask for an interstitial or open a link on demand.
 */
#include "screens/menu_panel.h"

#include "ads/bus_ads_manager.h"
#include "game_common/scene_checks.h"
#include "platform/links.h"
#include "platform/random.h"
#include "platform/runtime.h"

namespace br {

namespace {

// Looks the manager up on each request, so callers need only a null test; its absence is reported
// here.
BusAdsManager* adManager(const Component& who) {
    if (BusAdsManager* ads = BusAdsManager::Instance.get()) return ads;
    reportProblem(who, "there is no BusAdsManager; no ad is asked for");
    return nullptr;
}

}  // namespace

void MenuPanel::describe(Describer& d) {
    d.field("btns", btns);
    d.field("showAd", showAd);
    d.field("isInter", isInter);
    d.op("showAdd", this, &MenuPanel::showAdd);
    d.op("OpenURL", this, &MenuPanel::OpenURL);
}

void MenuPanel::OnEnable() {
    // An empty list skips the draw, which would have no index to return.
    if (!btns.empty()) {
        const int r = services().random->Range(0, static_cast<int>(btns.size()));
        setAllShown(*this, btns, false, "btns");
        if (GameObject* shown = objectAt(*this, btns, r, "btns")) shown->SetActive(true);
    }
    // showAd wins: with both flags set, only the rewarded ad is requested.
    if (showAd) {
        if (BusAdsManager* ads = adManager(*this)) ads->ShowRewardAds();
    } else if (isInter) {
        if (BusAdsManager* ads = adManager(*this)) ads->ShowInterstitialAd();
    }
}

void MenuPanel::showAdd() {
    if (BusAdsManager* ads = adManager(*this)) ads->ShowInterstitialAd();
}

void MenuPanel::OpenURL(std::string url) { services().links->open(url); }

}  // namespace br
