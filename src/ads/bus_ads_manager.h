// The one ad manager of the process: it configures and initialises the ad network client, shows
// the banners and the full-screen ads, and pays the coins of rewarded ones. Its handles are
// replaced from the client's thread as single atomic stores; a reader works with what it read.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "platform/ads.h"
#include "platform/audio.h"
#include "platform/scene.h"

namespace br {

// A handle the client's thread may replace while the main thread reads it: every load and store
// is one atomic operation on the shared reference, and a reader keeps the object it loaded alive.
// (The standard's free atomic functions: this library's std::atomic<std::shared_ptr> releases its
// inner lock after a read with a relaxed store, which does not order the read before the next
// writer, and ThreadSanitizer reports it.)
template <class T>
class AdHandle {
public:
    std::shared_ptr<T> load() const { return std::atomic_load(&value_); }
    void store(std::shared_ptr<T> value) { std::atomic_store(&value_, std::move(value)); }

private:
    std::shared_ptr<T> value_;
};

class BusAdsManager final : public Component {
public:
    BR_COMPONENT_TYPE("BusAdsManager")

    enum BannerType { SmallBanner = 0, SmartBannner = 1, MediumRec = 2 };

    AdHandle<ads::IBannerView> smartBannerView;
    AdHandle<ads::IBannerView> bannerViewSmal;
    AdHandle<ads::IBannerView> bannerViewMediumRec;
    AdHandle<ads::IInterstitialAd> interstitialAd;
    AdHandle<ads::IRewardedAd> rewardedAd;
    AdHandle<ads::IRewardedInterstitialAd> rewardedInterstitialAd;
    std::string bannerId = "ca-app-pub-3940256099942544/6300978111";
    std::string interId = "ca-app-pub-3940256099942544/1033173712";
    std::string rewardInterId = "ca-app-pub-3940256099942544/5354046379";
    std::string rewardVideoId = "ca-app-pub-3940256099942544/5224354917";
    std::string appId = "ca-app-pub-3940256099942544~3347511713";
    // The one live manager for the whole process; a later one removes itself.
    static Ref<BusAdsManager> Instance;
    bool isDoReward = false;
    int RewardAmont = 0;
    Ref<AudioSource> buttonClick;

    static void resetProcessValues() { Instance = {}; }

    void describe(Describer& d) override;
    void Awake() override;
    void OnEnable() override;
    void Start() override;

    // Banners.
    void RequestBannerAd(int bt, ads::AdSize adSize, int adPosition);
    void ShowSmartBanner();
    void DestroySmartBanner();
    void SetSmartBannerPos(int adPosition);
    void ShowSmallBanner(int adPosition);
    void DestroySmallBanner();
    void ShowMediumRec();
    void DestroyMediumRec();
    void SetMedRecPos(int adPosition);

    // Full-screen ads.
    void RequestAndLoadInterstitialAd();
    void ShowInterstitialAd();
    void DestroyInterstitialAd();
    void RequestAndLoadRewardedAd();
    void ShowRewardedAd();
    void RequestAndLoadRewardedInterstitialAd();
    void rIadLoadCallback(std::shared_ptr<ads::IRewardedInterstitialAd> ad, const ads::AdError* error);
    void ShowRewardedInterstitialAd();
    void ShowRewardAds();

    // Start-up.
    void RequestAfterWait();
    void HandleInitCompleteAction(const ads::InitializationStatus& initstatus);
    ads::AdRequest CreateAdRequest() const;
    void ButtonClick();

    // Consecutive failed rewarded-ad loads, for the wait before the next attempt.
    int rewardedLoadFailures() const { return rewardedFailures_.load(); }
    // The wait before attempt `failures` + 1 of a rewarded ad: none after the first failure,
    // then 1 s doubling up to 64 s.
    static std::chrono::milliseconds rewardedRetryWait(int failures);

private:
    bool ownsAdWork() const { return Instance.get() == this; }
    ads::IAdClient& client() const;
    void toMainThreadQueue(std::function<void(BusAdsManager&)> action);
    void attachBannerHandlers(AdHandle<ads::IBannerView>& handle);
    void rewardedLoadFailed();
    void grantRewardedAd();
    void grantRewardedInterstitial();
    void showRewardedInterstitial(const std::shared_ptr<ads::IRewardedInterstitialAd>& ad);

    std::atomic<int> rewardedFailures_{0};
    // The full-screen ad of each kind that has our handlers (main thread only). Every request of
    // a frame queues an attachment to the ad held when the queue runs; a second set on one ad
    // would make each of its closes and failures ask for one more ad, and those ads' handlers for
    // more, frame after frame, without bound. Banners' handlers only log, and keep their doubles.
    std::weak_ptr<ads::IInterstitialAd> interstitialHandlersOn_;
    std::weak_ptr<ads::IRewardedAd> rewardedHandlersOn_;
    std::weak_ptr<ads::IRewardedInterstitialAd> rewardedInterstitialHandlersOn_;
};

}  // namespace br
