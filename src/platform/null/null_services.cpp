#include "platform/null/null_services.h"

#include <cstdio>
#include <string_view>

#include "platform/audio.h"
#include "platform/device_log.h"
#include "platform/haptics.h"
#include "platform/links.h"
#include "platform/network_probe.h"
#include "platform/ads.h"
#include "platform/app_settings.h"
#include "platform/local_clock.h"
#include "platform/notifications.h"
#include "platform/preferences.h"
#include "platform/random.h"

namespace br::null {

namespace {

class EmptyPreferences final : public IPreferences {
public:
    int GetInt(std::string_view) override { return 0; }
    void SetInt(std::string_view, int) override {}
    // The sum is neither kept nor reported: adding 5 still answers 0, which agrees with what
    // GetInt reads afterwards.
    int AddInt(std::string_view, int) override { return 0; }
    // Taking 0 succeeds; any other amount, negative ones included, is refused.
    bool TakeInt(std::string_view, int amount) override { return amount == 0; }  // from a balance of 0
    float GetFloat(std::string_view) override { return 0.0f; }
    void SetFloat(std::string_view, float) override {}
    std::string GetString(std::string_view) override { return {}; }
    void SetString(std::string_view, std::string_view) override {}
    void DeleteAll() override {}
};

class StderrLog final : public IDeviceLog {
public:
    void write(std::string_view line) override { put("", line); }
    void diagnostic(std::string_view line) override { put(kDiagnosticPrefix, line); }

private:
    // Both parts are written by length because a string_view need not end in a null character. An
    // empty prefix writes nothing.
    static void put(std::string_view prefix, std::string_view line) {
        std::fwrite(prefix.data(), 1, prefix.size(), stderr);
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
        std::fflush(stderr);
    }
};

class SilentAudio final : public IAudio {
public:
    bool available() const override { return false; }  // it plays nothing, so nothing can be heard
    void play(std::string_view, float) override {}
    void setMasterVolume(float) override {}
    // Stays at full even after setMasterVolume(0.2f), since the setter keeps nothing.
    float masterVolume() const override { return 1.0f; }
    void setPlayerVolume(float) override {}
    float playerVolume() const override { return 1.0f; }
};

class NoHaptics final : public IHaptics {
public:
    void impactMedium() override {}
    void impactHeavy() override {}
    void vibrate() override {}
};

class NoLinkOpener final : public ILinkOpener {
public:
    bool open(std::string_view) override { return false; }
};

class LowestRandom final : public IRandom {
public:
    // Range(3, 10) gives 3 on every call. The upper bound is ignored, so an empty range such as
    // Range(3, 3) gives 3 too.
    int Range(int minInclusive, int) override { return minInclusive; }
};

class EpochClock final : public ILocalClock {
public:
    // The default value has zero ticks and a zero offset, so the difference between two readings
    // is always 0 and no time seems to pass.
    LocalDateTime now() override { return {}; }
};

class NoNotifications final : public ILocalNotifications {
public:
    void CancelAllNotifications() override {}
    void RegisterNotificationChannel(const NotificationChannel&) override {}
    // Every notification gets the same identifier, 0, so the result cannot tell two of them apart.
    int SendNotification(const LocalNotification&, std::string_view) override { return 0; }
};

class UnnamedApp final : public IAppSettings {
public:
    std::string productName() const override { return {}; }
    std::string rateUsLink() const override { return {}; }
    std::string moreAppsLink() const override { return {}; }
};

// Ad objects that never load and send no event; nothing the game asks of them happens. What every
// kind of ad has is stood in for once, here; each kind adds its own few members.
template <class Ad>
class InertAd : public Ad {
public:
    void LoadAd(const ads::AdRequest&) override {}
    void Show() override {}
    void Destroy() override {}
    void OnAdLoaded(ads::Handler) override {}
    void OnAdFailedToLoad(ads::ErrorHandler) override {}
    void OnAdOpening(ads::Handler) override {}
    void OnAdClosed(ads::Handler) override {}
};
// Adds the loaded query that interstitial and rewarded ads share; the banner derives from InertAd
// directly. The answer stays false after LoadAd, which starts nothing.
template <class Ad>
class InertFullScreenAd : public InertAd<Ad> {
public:
    bool IsLoaded() const override { return false; }
};
class InertBanner final : public InertAd<ads::IBannerView> {
public:
    void Hide() override {}
    void SetPosition(int) override {}
};
class InertInterstitial final : public InertFullScreenAd<ads::IInterstitialAd> {};
class InertRewarded final : public InertFullScreenAd<ads::IRewardedAd> {
public:
    void OnAdFailedToShow(ads::ErrorHandler) override {}
    void OnUserEarnedReward(ads::RewardHandler) override {}
};
class NoAdNetwork final : public ads::IAdClient {
public:
    void SetiOSAppPauseOnBackground(bool) override {}
    void SetRequestConfiguration(const ads::RequestConfiguration&) override {}
    void Initialize(std::function<void(const ads::InitializationStatus&)>) override {}
    // The action is discarded, not run on the spot, and the same goes for one given to
    // RunOnClientThreadAfter.
    void ExecuteInMainThread(std::function<void()>) override {}
    void RunOnClientThreadAfter(std::chrono::milliseconds, std::function<void()>) override {}
    // The create calls return a real object, not null, so the caller can set handlers and request
    // a load without a check. Each call makes a new one, owned through the returned pointer.
    std::shared_ptr<ads::IBannerView> CreateBannerView(const std::string&, ads::AdSize, int) override {
        return std::make_shared<InertBanner>();
    }
    std::shared_ptr<ads::IInterstitialAd> CreateInterstitialAd(const std::string&) override {
        return std::make_shared<InertInterstitial>();
    }
    std::shared_ptr<ads::IRewardedAd> CreateRewardedAd(const std::string&) override {
        return std::make_shared<InertRewarded>();
    }
    void LoadRewardedInterstitialAd(const std::string&, const ads::AdRequest&,
                                    ads::RewardedInterstitialLoaded) override {}
};

class NoNetwork final : public INetworkProbe {
public:
    bool isNetworkAvailable() override { return false; }
};

// The pointer is taken by reference so that the assignment reaches the set being filled. StandIn
// must derive from Interface and be default-constructible.
template <class Interface, class StandIn>
void fill(Interface*& service) {
    // There is one object for each pair of template arguments, built on the first call even if the
    // service is present. The language makes that first construction thread-safe.
    static StandIn standIn;
    if (!service) service = &standIn;
}

}  // namespace

// The set is taken by value: the caller's own copy keeps its nulls, and only the returned one is
// complete. A new service needs its own fill line here, or its pointer stays null.
Services withNullServices(Services services) {
    fill<IPreferences, EmptyPreferences>(services.prefs);
    fill<IDeviceLog, StderrLog>(services.log);
    fill<IAudio, SilentAudio>(services.audio);
    fill<IHaptics, NoHaptics>(services.haptics);
    fill<ILinkOpener, NoLinkOpener>(services.links);
    fill<IRandom, LowestRandom>(services.random);
    fill<ILocalClock, EpochClock>(services.clock);
    fill<ILocalNotifications, NoNotifications>(services.notifications);
    fill<IAppSettings, UnnamedApp>(services.settings);
    fill<ads::IAdClient, NoAdNetwork>(services.ads);
    fill<INetworkProbe, NoNetwork>(services.network);
    return services;
}

}  // namespace br::null
