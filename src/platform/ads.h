// The mobile ad network client as the game drives it. Creating an ad object returns it at once;
// loads answer later on a thread of the client's own, and every event and callback arrives on that
// thread. Ad objects are shared: the client's thread may replace a handle while the main thread
// still shows or destroys the object it read, so destroying one twice is harmless and a destroyed
// ad reads as not loaded.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace br::ads {

// How the client marks a request's audience: -1 unspecified, 0 not child-directed, 1 child-directed.
inline constexpr int kTagForChildDirectedTreatmentUnspecified = -1;
inline constexpr int kTagForChildDirectedTreatmentFalse = 0;
inline constexpr int kTagForChildDirectedTreatmentTrue = 1;

struct RequestConfiguration {
    int tagForChildDirectedTreatment = kTagForChildDirectedTreatmentUnspecified;
    std::vector<std::string> testDeviceIds;
    class Builder;
};

class RequestConfiguration::Builder {
public:
    Builder& SetTagForChildDirectedTreatment(int tag) {
        config_.tagForChildDirectedTreatment = tag;
        return *this;
    }
    Builder& SetTestDeviceIds(std::vector<std::string> ids) {
        config_.testDeviceIds = std::move(ids);
        return *this;
    }
    RequestConfiguration build() const { return config_; }

private:
    RequestConfiguration config_;
};

struct AdRequest {
    std::vector<std::string> keywords;
    class Builder;
};

class AdRequest::Builder {
public:
    Builder& AddKeyword(std::string keyword) {
        request_.keywords.push_back(std::move(keyword));
        return *this;
    }
    AdRequest Build() const { return request_; }

private:
    AdRequest request_;
};

// A banner's size. Type 1 with width and height 0 is the smart banner, sized by the client for
// the screen's width.
struct AdSize {
    int type = 0;
    int width = 0;
    int height = 0;

    static constexpr int kFixed = 0;
    static constexpr int kSmart = 1;
    static AdSize Banner() { return {kFixed, 320, 50}; }
    static AdSize MediumRectangle() { return {kFixed, 300, 250}; }
    static AdSize SmartBanner() { return {kSmart, 0, 0}; }
    bool operator==(const AdSize&) const = default;
};

// Position codes as the client takes them.
enum AdPosition : int { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };

struct InitializationStatus {};
struct AdError {
    int code = 0;  // 0 internal error, 2 network error, 3 no fill
    std::string message;
};
struct Reward {
    std::string type;
    double amount = 0;
};
struct AdValue {
    long long valueMicros = 0;
    std::string currencyCode;
};

using Handler = std::function<void()>;
using ErrorHandler = std::function<void(const AdError&)>;
using RewardHandler = std::function<void(const Reward&)>;
using PaidHandler = std::function<void(const AdValue&)>;

// Every ad object can have any number of handlers per event; attaching is thread-safe.
class IBannerView {
public:
    virtual ~IBannerView() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void SetPosition(int adPosition) = 0;
    virtual void Destroy() = 0;
    virtual void OnAdLoaded(Handler handler) = 0;
    virtual void OnAdFailedToLoad(ErrorHandler handler) = 0;
    virtual void OnAdOpening(Handler handler) = 0;
    virtual void OnAdClosed(Handler handler) = 0;
};

class IInterstitialAd {
public:
    virtual ~IInterstitialAd() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;
    virtual void OnAdLoaded(Handler handler) = 0;
    virtual void OnAdFailedToLoad(ErrorHandler handler) = 0;
    virtual void OnAdOpening(Handler handler) = 0;
    virtual void OnAdClosed(Handler handler) = 0;
};

class IRewardedAd {
public:
    virtual ~IRewardedAd() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    // Harmless when the ad is not ready: the client answers with the failed-to-show event.
    virtual void Show() = 0;
    virtual void Destroy() = 0;
    virtual void OnAdLoaded(Handler handler) = 0;
    virtual void OnAdFailedToLoad(ErrorHandler handler) = 0;
    virtual void OnAdOpening(Handler handler) = 0;
    virtual void OnAdFailedToShow(ErrorHandler handler) = 0;
    virtual void OnAdClosed(Handler handler) = 0;
    virtual void OnUserEarnedReward(RewardHandler handler) = 0;
};

class IRewardedInterstitialAd {
public:
    virtual ~IRewardedInterstitialAd() = default;
    // The reward callback runs when the user has watched to the end.
    virtual void Show(RewardHandler onUserEarnedReward) = 0;
    virtual void Destroy() = 0;
    virtual void OnAdFailedToPresentFullScreenContent(ErrorHandler handler) = 0;
    virtual void OnAdDidPresentFullScreenContent(Handler handler) = 0;
    virtual void OnAdDidDismissFullScreenContent(Handler handler) = 0;
    virtual void OnPaidEvent(PaidHandler handler) = 0;
};

// The ad delivered by a rewarded-interstitial load, or none together with the error.
using RewardedInterstitialLoaded =
    std::function<void(std::shared_ptr<IRewardedInterstitialAd> ad, const AdError* error)>;

class IAdClient {
public:
    virtual ~IAdClient() = default;
    virtual void SetiOSAppPauseOnBackground(bool pause) = 0;
    virtual void SetRequestConfiguration(const RequestConfiguration& configuration) = 0;
    // The completion runs once, on the client's thread, when initialisation has finished.
    virtual void Initialize(std::function<void(const InitializationStatus&)> completion) = 0;
    // Runs the action on the main thread during the next frame.
    virtual void ExecuteInMainThread(std::function<void()> action) = 0;
    // Runs the action on the client's own thread after `delay`; what waits there never holds up
    // the main thread.
    virtual void RunOnClientThreadAfter(std::chrono::milliseconds delay, std::function<void()> action) = 0;

    virtual std::shared_ptr<IBannerView> CreateBannerView(const std::string& adUnitId, AdSize size, int adPosition) = 0;
    virtual std::shared_ptr<IInterstitialAd> CreateInterstitialAd(const std::string& adUnitId) = 0;
    virtual std::shared_ptr<IRewardedAd> CreateRewardedAd(const std::string& adUnitId) = 0;
    virtual void LoadRewardedInterstitialAd(const std::string& adUnitId, const AdRequest& request,
                                            RewardedInterstitialLoaded completion) = 0;
};

}  // namespace br::ads
