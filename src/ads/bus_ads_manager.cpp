/*
 * Drives the ad client for the process: banners, interstitials, rewarded ads and rewarded
 * interstitials, with coins paid into the preferences. Awake picks the one manager, and only that
 * one goes on to configure the client and, after a delay, request the full-screen ads. A request
 * puts the new ad in its handle and queues the attachment of handlers to the main thread; the
 * close or dismiss handlers then request the next ad, so each show leads to another load. Requests
 * may start from client callbacks, while coins and the money display are handled through
 * ExecuteInMainThread.
 */
#include "ads/bus_ads_manager.h"

#include <algorithm>

#include "ads/ad_request_settings.h"
#include "ads/awu.h"
#include "game_common/game_screen.h"
#include "game_common/prefs_keys.h"
#include "platform/haptics.h"
#include "platform/main_thread_queue.h"
#include "platform/preferences.h"
#include "platform/runtime.h"

namespace br {

Ref<BusAdsManager> BusAdsManager::Instance;

namespace {
// Coins paid for a rewarded interstitial, and for a rewarded ad when isDoReward is not set.
constexpr int kStandardReward = 50;
constexpr float kFirstLoadDelay = 3.0f;

// With no current game screen there is nothing to redraw; the coins already added to the
// preferences stay.
void refreshMoney() {
    if (GameScreen* ui = GameScreen::current()) ui->UpdateMoney();
}
}  // namespace

// The ad service is dereferenced without a check, so it must be set before any ad call.
ads::IAdClient& BusAdsManager::client() const { return *services().ads; }

void BusAdsManager::describe(Describer& d) {
    d.field("bannerId", bannerId);
    d.field("interId", interId);
    d.field("rewardInterId", rewardInterId);
    d.field("rewardVideoId", rewardVideoId);
    d.field("appId", appId);
    d.field("isDoReward", isDoReward);
    d.field("RewardAmont", RewardAmont, FieldRule::atLeast(0).about("coins a watched reward ad adds"));
    d.op("ShowSmartBanner", this, &BusAdsManager::ShowSmartBanner);
    d.op("DestroySmartBanner", this, &BusAdsManager::DestroySmartBanner);
    d.op("SetSmartBannerPos", this, &BusAdsManager::SetSmartBannerPos);
    d.op("ShowSmallBanner", this, &BusAdsManager::ShowSmallBanner);
    d.op("DestroySmallBanner", this, &BusAdsManager::DestroySmallBanner);
    d.op("ShowMediumRec", this, &BusAdsManager::ShowMediumRec);
    d.op("DestroyMediumRec", this, &BusAdsManager::DestroyMediumRec);
    d.op("SetMedRecPos", this, &BusAdsManager::SetMedRecPos);
    d.op("RequestAndLoadInterstitialAd", this, &BusAdsManager::RequestAndLoadInterstitialAd);
    d.op("ShowInterstitialAd", this, &BusAdsManager::ShowInterstitialAd);
    d.op("DestroyInterstitialAd", this, &BusAdsManager::DestroyInterstitialAd);
    d.op("RequestAndLoadRewardedAd", this, &BusAdsManager::RequestAndLoadRewardedAd);
    d.op("ShowRewardedAd", this, &BusAdsManager::ShowRewardedAd);
    d.op("RequestAndLoadRewardedInterstitialAd", this, &BusAdsManager::RequestAndLoadRewardedInterstitialAd);
    d.op("ShowRewardedInterstitialAd", this, &BusAdsManager::ShowRewardedInterstitialAd);
    d.op("ShowRewardAds", this, &BusAdsManager::ShowRewardAds);
    d.op("RequestAfterWait", this, &BusAdsManager::RequestAfterWait);
    d.op("ButtonClick", this, &BusAdsManager::ButtonClick);
}

// ---------------------------------------------------------------- start-up

void BusAdsManager::Awake() {
    // The first manager to wake claims Instance and outlives scene loads; a later one has its
    // object destroyed and leaves Instance alone. OnEnable and Start compare against Instance, so
    // this has to run before them.
    if (BusAdsManager* first = Instance.get(); first && first != this) {
        runtime().destroy(gameObject());
    } else {
        Instance = Ref<BusAdsManager>(this);
        gameObject().keepAcrossSceneLoads();
        Log("Awake in");
    }
    Log("Awake ");
    buttonClick = Ref<AudioSource>(GetComponent<AudioSource>());
}

void BusAdsManager::OnEnable() {
    // A newcomer that is about to go starts no ad work.
    if (ownsAdWork()) Invoke("RequestAfterWait", kFirstLoadDelay);
    Log("enable");
}

void BusAdsManager::Start() {
    // A duplicate stops here, so the client is configured and initialised by the owning manager
    // alone. The request configuration is set before Initialize, ahead of the smart banner that
    // completion asks for.
    if (!ownsAdWork()) return;
    client().SetiOSAppPauseOnBackground(true);
    const std::vector<std::string> testDevices{ad_settings::kSimulatorDevice, ad_settings::kTestDeviceId};
    client().SetRequestConfiguration(ads::RequestConfiguration::Builder()
                                         .SetTagForChildDirectedTreatment(ads::kTagForChildDirectedTreatmentFalse)
                                         .SetTestDeviceIds(testDevices)
                                         .build());
    client().Initialize([this](const ads::InitializationStatus& status) { HandleInitCompleteAction(status); });
}

void BusAdsManager::HandleInitCompleteAction(const ads::InitializationStatus&) {
    // The manager is looked up through the reference when the main thread gets to the action, so
    // one destroyed in the meantime shows no banner.
    const Ref<BusAdsManager> self(this);
    client().ExecuteInMainThread([self] {
        if (BusAdsManager* m = self.get()) m->ShowSmartBanner();
    });
}

void BusAdsManager::RequestAfterWait() {
    // Without a network this does nothing and does not schedule itself again. ShowInterstitialAd,
    // ShowRewardedAd and ShowRewardedInterstitialAd can still request an ad later, but
    // ShowRewardAds only uses what has already been delivered to the handles.
    if (!Awu::IsNetworkAvailable(services())) return;
    RequestAndLoadRewardedInterstitialAd();
    RequestAndLoadRewardedAd();
    RequestAndLoadInterstitialAd();
}

ads::AdRequest BusAdsManager::CreateAdRequest() const {
    return ads::AdRequest::Builder().AddKeyword(ad_settings::kRequestKeyword).Build();
}

void BusAdsManager::ButtonClick() {
    services().haptics->vibrate();
    // The click sound is optional: an object without an AudioSource only vibrates.
    if (AudioSource* click = buttonClick.get()) click->Play();
}

// Runs the action when the main thread drains its queue, and drops it if the manager is gone by
// then. The action gets the manager as an argument, so it should use that and not capture its own
// pointer.
void BusAdsManager::toMainThreadQueue(std::function<void(BusAdsManager&)> action) {
    const Ref<BusAdsManager> self(this);
    services().mainThread->post([self, action = std::move(action)] {
        if (BusAdsManager* m = self.get()) action(*m);
    });
}

// ---------------------------------------------------------------- banners

namespace {
// Gives a pointer to member, not the handle's address, so a queued action can apply it to the
// manager it is handed. An unknown type gives null, and RequestBannerAd then leaves every banner
// as it is.
AdHandle<ads::IBannerView> BusAdsManager::*bannerHandle(int bt) {
    switch (bt) {
        case BusAdsManager::SmallBanner: return &BusAdsManager::bannerViewSmal;
        case BusAdsManager::MediumRec: return &BusAdsManager::bannerViewMediumRec;
        case BusAdsManager::SmartBannner: return &BusAdsManager::smartBannerView;
        default: return nullptr;
    }
}
}  // namespace

void BusAdsManager::RequestBannerAd(int bt, ads::AdSize adSize, int adPosition) {
    const auto handle = bannerHandle(bt);
    if (!handle) return;
    // The previous view is destroyed before the new one takes its handle; after the store nothing
    // here could reach it to remove it.
    if (auto old = (this->*handle).load()) old->Destroy();
    auto banner = client().CreateBannerView(bannerId, adSize, adPosition);
    (this->*handle).store(banner);
    // The handle is read again when the queue runs, so the handlers go to the banner held at that
    // moment, which a later request may have replaced.
    toMainThreadQueue([handle](BusAdsManager& m) { m.attachBannerHandlers(m.*handle); });
    banner->LoadAd(CreateAdRequest());
}

void BusAdsManager::attachBannerHandlers(AdHandle<ads::IBannerView>& handle) {
    const auto banner = handle.load();
    if (!banner) return;
    banner->OnAdLoaded([this] { Log("on AdLoad"); });
    banner->OnAdFailedToLoad([this](const ads::AdError&) { Log("on failed load"); });
    banner->OnAdOpening([this] { Log("on Opens"); });
    banner->OnAdClosed([this] { Log("on Closed"); });
}

void BusAdsManager::ShowSmartBanner() {
    // Offline, the banner is hidden. Online, an existing view is shown again, and only the first
    // call requests one, at the bottom of the screen. SetSmartBannerPos moves it afterwards.
    if (!Awu::IsNetworkAvailable(services())) return DestroySmartBanner();
    if (auto banner = smartBannerView.load()) return banner->Show();
    RequestBannerAd(SmartBannner, ads::AdSize::SmartBanner(), ads::Bottom);
    Log("Request Smart ");
}

// Hides the view and keeps it in its handle, so the next ShowSmartBanner shows the same one
// without a new request. The small and medium banners work the same way.
void BusAdsManager::DestroySmartBanner() {
    if (auto banner = smartBannerView.load()) {
        banner->Hide();
        Log("Destroy smart");
    }
}

void BusAdsManager::SetSmartBannerPos(int adPosition) {
    if (auto banner = smartBannerView.load()) banner->SetPosition(adPosition);
}

// adPosition counts only when this call creates the view; one that already exists is shown where
// it stands.
void BusAdsManager::ShowSmallBanner(int adPosition) {
    if (!Awu::IsNetworkAvailable(services())) return DestroySmallBanner();
    if (auto banner = bannerViewSmal.load()) return banner->Show();
    RequestBannerAd(SmallBanner, ads::AdSize::Banner(), adPosition);
}

void BusAdsManager::DestroySmallBanner() {
    if (auto banner = bannerViewSmal.load()) banner->Hide();
}

void BusAdsManager::ShowMediumRec() {
    if (!Awu::IsNetworkAvailable(services())) return DestroyMediumRec();
    if (auto banner = bannerViewMediumRec.load()) return banner->Show();
    // A new rectangle starts at the top right. SetMedRecPos does nothing until a view exists, so
    // call it after this.
    RequestBannerAd(MediumRec, ads::AdSize::MediumRectangle(), ads::TopRight);
}

void BusAdsManager::DestroyMediumRec() {
    if (auto banner = bannerViewMediumRec.load()) banner->Hide();
}

void BusAdsManager::SetMedRecPos(int adPosition) {
    if (auto banner = bannerViewMediumRec.load()) banner->SetPosition(adPosition);
}

// ---------------------------------------------------------------- interstitial

namespace {
// True the first time `held` is offered for `attachedTo`, and remembers it.
template <class Ad>
bool firstAttachment(std::weak_ptr<Ad>& attachedTo, const std::shared_ptr<Ad>& held) {
    // Two requests in one frame, for ads A and then B, queue two attachments that both find B
    // held: the first returns true, the second false. The weak pointer does not keep a replaced ad
    // alive, and once that ad is gone it locks to null, which never equals a new ad.
    if (!held || attachedTo.lock() == held) return false;
    attachedTo = held;
    return true;
}
}  // namespace

void BusAdsManager::RequestAndLoadInterstitialAd() {
    if (auto old = interstitialAd.load()) old->Destroy();
    auto ad = client().CreateInterstitialAd(interId);
    // Stored before the attachment is queued, because the queued action takes its ad from the
    // handle.
    interstitialAd.store(ad);
    toMainThreadQueue([](BusAdsManager& m) {
        const auto held = m.interstitialAd.load();
        if (!firstAttachment(m.interstitialHandlersOn_, held)) return;
        BusAdsManager* self = &m;
        held->OnAdLoaded([self] { self->Log(" AdLoaded"); });
        held->OnAdFailedToLoad([self](const ads::AdError&) {
            self->Log(" onAdFailedToLoad");
            self->RequestAndLoadRewardedAd();
        });
        held->OnAdOpening([self] { self->Log(" adOpens"); });
        held->OnAdClosed([self] {
            self->Log(" adClosed");
            self->RequestAndLoadInterstitialAd();
        });
    });
    ad->LoadAd(CreateAdRequest());
}

void BusAdsManager::ShowInterstitialAd() {
    if (!Awu::IsNetworkAvailable(services())) return;
    // Shows only an ad that has finished loading. Otherwise it requests a new one and returns, so
    // this call shows nothing and a later one can.
    if (auto ad = interstitialAd.load(); ad && ad->IsLoaded()) return ad->Show();
    RequestAndLoadInterstitialAd();
}

void BusAdsManager::DestroyInterstitialAd() {
    if (auto ad = interstitialAd.load()) ad->Destroy();
}

// ---------------------------------------------------------------- rewarded ad

void BusAdsManager::RequestAndLoadRewardedAd() {
    // Also runs on the client's thread when a delayed retry fires, which is why the handle is
    // stored atomically and the handlers are attached through the main-thread queue.
    auto ad = client().CreateRewardedAd(rewardVideoId);
    rewardedAd.store(ad);
    toMainThreadQueue([](BusAdsManager& m) {
        const auto held = m.rewardedAd.load();
        if (!firstAttachment(m.rewardedHandlersOn_, held)) return;
        BusAdsManager* self = &m;
        const Ref<BusAdsManager> ref(self);
        held->OnAdLoaded([self] {
            // A successful load ends the run of failures, so the next failure is again retried at
            // once.
            self->rewardedFailures_ = 0;
            self->Log("R ad Loaded");
        });
        held->OnAdFailedToLoad([self](const ads::AdError&) {
            self->Log("R ad failed Loaded");
            self->rewardedLoadFailed();
        });
        held->OnAdOpening([self] { self->Log("R ad opened"); });
        held->OnAdFailedToShow([self](const ads::AdError&) { self->Log("R ad failed to show"); });
        held->OnAdClosed([self] {
            self->Log("R closed");
            self->RequestAndLoadRewardedAd();
        });
        // The reward is passed on to the main thread, where the reference is resolved again; if
        // the manager has gone by then, nothing is paid.
        held->OnUserEarnedReward([self, ref](const ads::Reward&) {
            self->client().ExecuteInMainThread([ref] {
                if (BusAdsManager* live = ref.get()) live->grantRewardedAd();
            });
        });
    });
    ad->LoadAd(CreateAdRequest());
}

std::chrono::milliseconds BusAdsManager::rewardedRetryWait(int failures) {
    if (failures <= 1) return std::chrono::milliseconds{0};
    // The second failure gives 0 doublings and 1 s, the fifth gives 3 and 8 s, the eighth gives 6
    // and 64 s. The cap of 6 holds every later wait at 64 s and keeps the shift within an int.
    const int doublings = std::min(failures - 2, 6);
    return std::chrono::milliseconds{1000 << doublings};
}

// The network may answer "no fill" at once every time: the first retry goes at once, and the
// ones after it wait on the client's thread, so the game never spins on a failing network.
void BusAdsManager::rewardedLoadFailed() {
    // The count is raised first, so it includes this failure: the first gives 1 and no wait, the
    // second gives 2 and 1 s.
    const auto wait = rewardedRetryWait(++rewardedFailures_);
    if (wait.count() == 0) return RequestAndLoadRewardedAd();
    client().RunOnClientThreadAfter(wait, [this] { RequestAndLoadRewardedAd(); });
}

void BusAdsManager::grantRewardedAd() {
    IPreferences& prefs = *services().prefs;
    // The custom amount is good for one reward. With isDoReward set and RewardAmont at 200, this
    // ad pays 200 and clears the flag, and the next pays 50 unless the flag is set again.
    if (isDoReward) {
        prefs.AddInt(keys::kTotalCoins, RewardAmont);
        refreshMoney();
        isDoReward = false;
    } else {
        prefs.AddInt(keys::kTotalCoins, kStandardReward);
        refreshMoney();
    }
    Log("User Earn  Reward");
}

void BusAdsManager::ShowRewardedAd() {
    // With no ad held, this only asks for one; the caller has to call again to show it.
    if (auto ad = rewardedAd.load()) return ad->Show();
    RequestAndLoadRewardedAd();
}

// ---------------------------------------------------------------- rewarded interstitial

void BusAdsManager::RequestAndLoadRewardedInterstitialAd() {
    // Unlike the other kinds, there is no ad object to store at request time: the client hands one
    // over in the callback when the load ends.
    client().LoadRewardedInterstitialAd(rewardInterId, CreateAdRequest(),
                                        [this](std::shared_ptr<ads::IRewardedInterstitialAd> ad,
                                               const ads::AdError* error) { rIadLoadCallback(std::move(ad), error); });
}

void BusAdsManager::rIadLoadCallback(std::shared_ptr<ads::IRewardedInterstitialAd> ad, const ads::AdError*) {
    // Noted before the move, which leaves ad null. A failed load stores null over the previous ad,
    // so the next ShowRewardedInterstitialAd makes a new request.
    const bool delivered = ad != nullptr;
    rewardedInterstitialAd.store(std::move(ad));
    if (!delivered) return;
    toMainThreadQueue([](BusAdsManager& m) {
        const auto held = m.rewardedInterstitialAd.load();
        if (!firstAttachment(m.rewardedInterstitialHandlersOn_, held)) return;
        BusAdsManager* self = &m;
        held->OnAdFailedToPresentFullScreenContent([self](const ads::AdError&) {
            self->Log("Ad Failed to Load");
            self->RequestAndLoadRewardedAd();
        });
        held->OnAdDidPresentFullScreenContent([self] { self->Log("Ad did to Load"); });
        held->OnAdDidDismissFullScreenContent([self] {
            self->Log("Ad Dismiss to Load");
            self->RequestAndLoadRewardedInterstitialAd();
        });
        held->OnPaidEvent([self](const ads::AdValue&) { self->Log("Ad Failed to Load"); });
    });
}

void BusAdsManager::showRewardedInterstitial(const std::shared_ptr<ads::IRewardedInterstitialAd>& ad) {
    const Ref<BusAdsManager> self(this);
    ad->Show([this, self](const ads::Reward&) {
        client().ExecuteInMainThread([self] {
            if (BusAdsManager* m = self.get()) m->grantRewardedInterstitial();
        });
    });
}

// Pays the standard amount and leaves isDoReward and RewardAmont alone, so a custom amount stays
// waiting for the next rewarded ad.
void BusAdsManager::grantRewardedInterstitial() {
    IPreferences& prefs = *services().prefs;
    prefs.AddInt(keys::kTotalCoins, kStandardReward);
    refreshMoney();
}

void BusAdsManager::ShowRewardedInterstitialAd() {
    auto ad = rewardedInterstitialAd.load();
    if (!ad) return RequestAndLoadRewardedInterstitialAd();
    showRewardedInterstitial(ad);
}

void BusAdsManager::ShowRewardAds() {
    if (!Awu::IsNetworkAvailable(services())) return;
    // The first kind available wins: a rewarded interstitial, then a rewarded ad, then a loaded
    // interstitial, which pays no coins. Nothing is requested here when all three are missing.
    if (auto ad = rewardedInterstitialAd.load()) return showRewardedInterstitial(ad);
    if (auto ad = rewardedAd.load()) return ad->Show();
    if (auto ad = interstitialAd.load(); ad && ad->IsLoaded()) ad->Show();
}

}  // namespace br
