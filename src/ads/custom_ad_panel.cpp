/*
 * Turns a panel's flags into calls on the shared ad manager when the panel is enabled, and takes
 * the banner changes back when it is disabled. Full-screen ads are only asked for on enabling.
 * Without a manager the ad part is reported and skipped, while the button choice still works.
 */
#include "ads/custom_ad_panel.h"

#include "ads/bus_ads_manager.h"
#include "game_common/scene_checks.h"
#include "platform/links.h"
#include "platform/random.h"
#include "platform/runtime.h"

namespace br {

namespace {
// The live ad manager, or null after a diagnostic line saying what the panel skips.
BusAdsManager* adManager(const CustomAdPanel& panel, const char* skipped) {
    if (BusAdsManager* m = BusAdsManager::Instance.get()) return m;
    reportProblem(panel, std::string("there is no BusAdsManager; ") + skipped + " is skipped");
    return nullptr;
}
}  // namespace

void CustomAdPanel::describe(Describer& d) {
    d.field("btns", btns);
    d.field("showAd", showAd);
    d.field("isInter", isInter);
    d.field("isMeBannr", isMeBannr);
    d.field("isbannerUp", isbannerUp);
    d.field("adPosition", adPosition,
            FieldRule::between(0, 6).about(
                "0 top, 1 bottom, 2 top left, 3 top right, 4 bottom left, 5 bottom right, 6 centre"));
    d.op("OpenURL", this, &CustomAdPanel::OpenURL);
}

void CustomAdPanel::OnEnable() {
    if (!btns.empty()) {
        // The pick is used as an index, so it must stay below the size; an empty list never gets
        // here.
        const int r = services().random->Range(0, static_cast<int>(btns.size()));
        setAllShown(*this, btns, false, "btns");
        setShown(*this, btns[static_cast<std::size_t>(r)], true, "btns");
    }
    // A panel that wants no ads leaves before the lookup, so it reports no missing manager.
    if (!showAd && !isInter && !isMeBannr && !isbannerUp) return;
    BusAdsManager* ads = adManager(*this, "asking for ads");
    if (!ads) return;
    if (showAd) ads->ShowRewardAds();
    if (isInter) ads->ShowInterstitialAd();
    if (isMeBannr) {
        // Shown first, because the position can only be set on a view that exists.
        ads->ShowMediumRec();
        ads->SetMedRecPos(adPosition);
    }
    if (isbannerUp) {
        ads->DestroySmartBanner();
        ads->ShowSmartBanner();
        ads->SetSmartBannerPos(0);
        Log("is show smart banner ");
    }
}

void CustomAdPanel::OnDisable() {
    if (!isMeBannr && !isbannerUp) return;
    BusAdsManager* ads = adManager(*this, "putting the banners back");
    if (!ads) return;
    if (isMeBannr) ads->DestroyMediumRec();
    if (isbannerUp) {
        ads->DestroySmartBanner();
        ads->ShowSmartBanner();
        // Position 1 is the bottom, undoing the move to the top (0) in OnEnable.
        ads->SetSmartBannerPos(1);
        Log("is destroy smart banner ");
    }
}

void CustomAdPanel::OpenURL(std::string url) { services().links->open(url); }

}  // namespace br
