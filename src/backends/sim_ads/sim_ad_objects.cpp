/*
 * Builds the four kinds of simulated ad on one scheme: a call from the game checks the ad's flags
 * and queues an answer on the network's thread, and the queued method fires the handlers attached
 * by then. Load outcomes are drawn from the network when the answer is due. Full-screen ads also
 * claim the network's single screen, which calls back paid() and closed(). Ads hold the network
 * weakly while its queue and screen hold ads strongly, so no reference cycle keeps both alive.
 */
#include "backends/sim_ads/sim_ad_objects.h"

#include <atomic>

namespace br::sim_ads {

namespace {

// What every ad object has: its network, its id and the lock of its own state.
class AdBase {
protected:
    explicit AdBase(const std::shared_ptr<SimNetwork>& network) : network_(network), id_(network->nextId()) {}

    // Runs `fn` of `self` on the network's thread after `delay`, unless the network is gone.
    template <class Self, class Fn>
    void later(Ticks delay, std::shared_ptr<Self> self, Fn fn) {
        // The lambda owns a reference to the ad, so an ad the game has let go of still lives until
        // its queued answer has run.
        if (auto n = network_.lock()) n->thread().after(delay, [self, fn] { ((*self).*fn)(); });
    }
    void diagnostic(const std::string& line) {
        if (auto n = network_.lock()) n->log().diagnostic("ad network: " + line);
    }
    Ticks latency() {
        auto n = network_.lock();
        return n ? n->latency() : Ticks{0};
    }
    std::optional<ads::AdError> answer() {
        auto n = network_.lock();
        return n ? n->drawAnswer() : std::optional<ads::AdError>{ads::AdError{0, "the ad network is gone"}};
    }
    template <class... A, class... V>
    void fire(EventSlot<A...>& slot, const std::string& what, V&&... args) {
        // Handlers run right here on the calling thread, so methods called from the game go
        // through later() first to get their events onto the network's thread.
        if (auto n = network_.lock()) slot.fire(n->log(), what, std::forward<V>(args)...);
    }

    std::weak_ptr<SimNetwork> network_;
    const std::uint64_t id_;
    std::atomic<bool> destroyed_{false};
    std::atomic<bool> loaded_{false};
};

// A full-screen ad's time on screen, shared by the three kinds.
class FullScreenBase : public AdBase, public ShownFullScreen {
protected:
    explicit FullScreenBase(const std::shared_ptr<SimNetwork>& network) : AdBase(network) {}
    // False covers both a taken screen and a network that is gone. The caller passes its own
    // shared pointer because the screen keeps the ad alive while it is shown, even if the game
    // drops it.
    bool show(FullScreenKind kind, bool rewarded, std::shared_ptr<ShownFullScreen> self) {
        auto n = network_.lock();
        return n && n->putOnScreen(kind, id_, rewarded, std::move(self));
    }
    // A destroyed ad leaves the screen at once and never reads as loaded again.
    void destroy() {
        // Taking the ad off the screen calls neither paid() nor closed(), so this call itself
        // brings no reward and no closed event. When another ad holds the screen the id does not
        // match and that ad stays.
        destroyed_ = true;
        loaded_ = false;
        if (auto n = network_.lock()) n->takeOffScreen(id_);
    }
};

// The load and the four events a banner, an interstitial and a rewarded ad have alike, over the
// kind's own interface; `Base` is what the kind is besides (a full-screen ad takes the screen).
template <class Derived, class Interface, class Base>
class LoadedAd : public Interface, public Base, public std::enable_shared_from_this<Derived> {
public:
    void LoadAd(const ads::AdRequest&) override {
        if (this->destroyed_) return this->diagnostic("a destroyed " + noun_ + " was asked to load; nothing happens");
        this->later(this->latency(), this->shared_from_this(), &LoadedAd::answerLoad);
    }
    void OnAdLoaded(ads::Handler h) override { loadedSlot_.add(std::move(h)); }
    void OnAdFailedToLoad(ads::ErrorHandler h) override { failedSlot_.add(std::move(h)); }
    void OnAdOpening(ads::Handler h) override { openingSlot_.add(std::move(h)); }
    void OnAdClosed(ads::Handler h) override { closedSlot_.add(std::move(h)); }

protected:
    // `noun` names the kind in diagnostics, `events` in its events' names. A banner that fails to
    // load again shows nothing; a full-screen ad that had loaded stays loaded until it is shown.
    LoadedAd(const std::shared_ptr<SimNetwork>& network, std::string noun, std::string events, bool failedLoadUnloads)
        : Base(network), noun_(std::move(noun)), events_(std::move(events)), failedLoadUnloads_(failedLoadUnloads) {}

    void fireOpening() { this->fire(openingSlot_, events_ + " opening"); }
    void fireClosed() { this->fire(closedSlot_, events_ + " closed"); }

private:
    void answerLoad() {
        // Checked again because the ad may have been destroyed during the latency; no answer is
        // drawn then, so the seeded sequence does not advance.
        if (this->destroyed_) return;
        if (auto error = this->answer()) {
            // A visible banner whose reload gets no fill turns loaded_ to false, so visible()
            // becomes false. An interstitial in the same case keeps loaded_ true and can still be
            // shown.
            if (failedLoadUnloads_) this->loaded_ = false;
            this->fire(failedSlot_, events_ + " failed to load", *error);
        } else {
            // Set before the event, so a handler that checks IsLoaded() or calls Show() straight
            // away finds the ad ready.
            this->loaded_ = true;
            this->fire(loadedSlot_, events_ + " loaded");
        }
    }

    const std::string noun_, events_;
    const bool failedLoadUnloads_;
    EventSlot<> loadedSlot_, openingSlot_, closedSlot_;
    EventSlot<const ads::AdError&> failedSlot_;
};

class SimBanner final : public LoadedAd<SimBanner, ads::IBannerView, AdBase> {
public:
    SimBanner(const std::shared_ptr<SimNetwork>& network, ads::AdSize size, int position)
        : LoadedAd(network, "banner", std::string(bannerKindName(bannerKindOf(size))) + " banner", true),
          size_(size),
          position_(position) {}

    std::uint64_t id() const { return id_; }
    BannerState state() const {
        return {id_, bannerKindOf(size_), size_, position_.load(), loaded_.load(), hidden_.load(), destroyed_.load()};
    }

    void Show() override { hidden_ = false; }
    void Hide() override { hidden_ = true; }
    void SetPosition(int adPosition) override { position_ = adPosition; }
    void Destroy() override { destroyed_ = true; }
    // The player taps the banner: its ad opens, and when the player is back in the game it has
    // closed; both events come on the network's thread, as a phone's client sends them.
    bool tap() {
        if (!state().visible()) return false;
        later(Ticks{0}, shared_from_this(), &SimBanner::opened);
        return true;
    }

private:
    void opened() {
        fireOpening();
        fireClosed();
    }

    const ads::AdSize size_;
    std::atomic<int> position_;
    std::atomic<bool> hidden_{false};
};

class SimInterstitial final : public LoadedAd<SimInterstitial, ads::IInterstitialAd, FullScreenBase> {
public:
    explicit SimInterstitial(const std::shared_ptr<SimNetwork>& network)
        : LoadedAd(network, "interstitial", "interstitial", false) {}

    bool IsLoaded() const override { return loaded_ && !destroyed_; }
    void Show() override {
        if (destroyed_) return diagnostic("a destroyed interstitial was asked to show; nothing is shown");
        if (!loaded_) return diagnostic("an interstitial that has not loaded was asked to show; nothing is shown");
        if (!show(FullScreenKind::Interstitial, false, shared_from_this()))
            return diagnostic("an interstitial was asked to show while another ad is on screen; nothing is shown");
        // Cleared only after the screen was won: an ad refused because another is showing stays
        // loaded and can be tried again.
        loaded_ = false;  // an interstitial is shown once
        later(Ticks{0}, shared_from_this(), &SimInterstitial::fireOpening);
    }
    void Destroy() override { destroy(); }

    // An interstitial goes on screen with `rewarded` false, and the network's pay() skips such
    // ads, so there is nothing to do here.
    void paid() override {}
    void closed() override { fireClosed(); }
};

class SimRewarded final : public LoadedAd<SimRewarded, ads::IRewardedAd, FullScreenBase> {
public:
    explicit SimRewarded(const std::shared_ptr<SimNetwork>& network)
        : LoadedAd(network, "rewarded ad", "rewarded ad", false) {}

    bool IsLoaded() const override { return loaded_ && !destroyed_; }
    void Show() override {
        if (destroyed_) return diagnostic("a destroyed rewarded ad was asked to show; nothing is shown");
        // The order matters: an ad that is not loaded stops at the first test and does not claim
        // the screen. Unlike the interstitial, either refusal reaches the game as a failed-to-show
        // event, not just as a diagnostic.
        if (!loaded_ || !show(FullScreenKind::Rewarded, true, shared_from_this())) {
            later(Ticks{0}, shared_from_this(), &SimRewarded::refused);
            return;
        }
        loaded_ = false;
        later(Ticks{0}, shared_from_this(), &SimRewarded::fireOpening);
    }
    void Destroy() override { destroy(); }
    void OnAdFailedToShow(ads::ErrorHandler h) override { failedToShow.add(std::move(h)); }
    void OnUserEarnedReward(ads::RewardHandler h) override { reward.add(std::move(h)); }

    // Called by the network with its lock released, so a reward handler may call back into the
    // client. The payout is fixed at 50 coins, whatever the countdown length.
    void paid() override { fire(reward, std::string("rewarded ad reward"), ads::Reward{"coins", 50}); }
    void closed() override { fireClosed(); }

private:
    void refused() {
        fire(failedToShow, std::string("rewarded ad failed to show"), ads::AdError{0, "the ad is not ready"});
    }
    EventSlot<const ads::AdError&> failedToShow;
    EventSlot<const ads::Reward&> reward;
};

// It has no load step of its own: loadRewardedInterstitial creates it only once its load is
// filled, so loaded_ is not consulted and used_ decides whether it can be shown.
class SimRewardedInterstitial final : public ads::IRewardedInterstitialAd,
                                      public FullScreenBase,
                                      public std::enable_shared_from_this<SimRewardedInterstitial> {
public:
    explicit SimRewardedInterstitial(const std::shared_ptr<SimNetwork>& network) : FullScreenBase(network) {}
    void Show(ads::RewardHandler onReward) override {
        if (destroyed_) return diagnostic("a destroyed rewarded interstitial was asked to show; nothing is shown");
        // Shown once: the same ad asked again is refused, as the network refuses a used ad.
        if (used_.exchange(true)) {
            later(Ticks{0}, shared_from_this(), &SimRewardedInterstitial::refused);
            return;
        }
        // In place before the ad is on screen: its countdown may end on the network's thread at once.
        {
            std::lock_guard lock(lock_);
            onReward_ = std::move(onReward);
        }
        if (!show(FullScreenKind::RewardedInterstitial, true, shared_from_this())) {
            {
                std::lock_guard lock(lock_);
                onReward_ = nullptr;
            }
            used_ = false;  // never on screen: it may be shown later
            later(Ticks{0}, shared_from_this(), &SimRewardedInterstitial::refused);
            return;
        }
        later(Ticks{0}, shared_from_this(), &SimRewardedInterstitial::presented);
    }
    void Destroy() override { destroy(); }
    void OnAdFailedToPresentFullScreenContent(ads::ErrorHandler h) override { failedToPresent.add(std::move(h)); }
    void OnAdDidPresentFullScreenContent(ads::Handler h) override {
        presentedSlot.add([h] { h(); });
    }
    void OnAdDidDismissFullScreenContent(ads::Handler h) override {
        dismissed.add([h] { h(); });
    }
    void OnPaidEvent(ads::PaidHandler h) override { paidSlot.add(std::move(h)); }

    void paid() override {
        ads::RewardHandler onReward;
        {
            std::lock_guard lock(lock_);
            // Taken out under the lock and called outside it: the reward handler goes off at most
            // once per showing, and it can call back into this ad without deadlocking on lock_.
            onReward = std::move(onReward_);
            // A moved-from std::function has an unspecified value, so it is emptied explicitly;
            // the test below relies on that if paid() is called again.
            onReward_ = nullptr;
        }
        if (onReward) onReward(ads::Reward{"coins", 50});
    }
    void closed() override { fire(dismissed, std::string("rewarded interstitial dismissed")); }

private:
    void refused() {
        fire(failedToPresent, std::string("rewarded interstitial failed to present"),
             ads::AdError{0, "the ad was shown already or the screen is taken"});
    }
    void presented() {
        fire(presentedSlot, std::string("rewarded interstitial presented"));
        // One queued action fires both events, which fixes their order. This paid event is apart
        // from paid(): it goes out as the ad appears, while the reward waits for the countdown or
        // a watch to the end.
        fire(paidSlot, std::string("rewarded interstitial paid"), ads::AdValue{1000, "USD"});
    }
    std::atomic<bool> used_{false};
    // Guards onReward_ alone, which Show() writes on the game's thread and paid() empties on the
    // network's.
    std::mutex lock_;
    ads::RewardHandler onReward_;
    EventSlot<> presentedSlot, dismissed;
    EventSlot<const ads::AdError&> failedToPresent;
    EventSlot<const ads::AdValue&> paidSlot;
};

}  // namespace

std::shared_ptr<ads::IBannerView> makeBanner(const std::shared_ptr<SimNetwork>& network, ads::AdSize size,
                                             int position) {
    auto banner = std::make_shared<SimBanner>(network, size, position);
    // The record must not own the banner: with weak references it is freed once the game drops it,
    // reads as destroyed from then on and is left out of banners().
    std::weak_ptr<SimBanner> weak = banner;
    network->recordBanner(
        banner->id(),
        [weak]() -> BannerState {
            if (auto b = weak.lock()) return b->state();
            BannerState gone;
            gone.destroyed = true;
            return gone;
        },
        [weak] {
            auto b = weak.lock();
            return b && b->tap();
        });
    return banner;
}

std::shared_ptr<ads::IInterstitialAd> makeInterstitial(const std::shared_ptr<SimNetwork>& network) {
    return std::make_shared<SimInterstitial>(network);
}

std::shared_ptr<ads::IRewardedAd> makeRewarded(const std::shared_ptr<SimNetwork>& network) {
    return std::make_shared<SimRewarded>(network);
}

void loadRewardedInterstitial(const std::shared_ptr<SimNetwork>& network, ads::RewardedInterstitialLoaded completion) {
    std::weak_ptr<SimNetwork> weak = network;
    // The latency is read now, but the answer is drawn when the delay is over, so a setAnswer() in
    // between still counts.
    network->thread().after(network->latency(), [weak, completion = std::move(completion)] {
        auto n = weak.lock();
        if (!n) return;
        if (auto error = n->drawAnswer()) {
            // The error pointer refers to a local here and is valid only during the call; a
            // completion that needs it later must copy the error.
            completion(nullptr, &*error);
        } else {
            completion(std::make_shared<SimRewardedInterstitial>(n), nullptr);
        }
    });
}

}  // namespace br::sim_ads
