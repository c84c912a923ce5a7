/*
 * Keeps the state the simulated ads share and decides each load's answer, who holds the screen and
 * when a reward is paid. One mutex guards that state; ad methods and handlers are called after it
 * is released, since they may come back into the network and the mutex is not recursive. An ad
 * enters through putOnScreen, which also queues the end of its countdown, and leaves by being
 * closed, watched to its end, or taken off when destroyed.
 */
#include "backends/sim_ads/sim_network.h"

#include <algorithm>

namespace br::sim_ads {

std::string_view bannerKindName(BannerKind kind) {
    switch (kind) {
        case BannerKind::Standard: return "standard";
        case BannerKind::Smart: return "smart";
        case BannerKind::MediumRectangle: return "medium-rectangle";
        case BannerKind::Other: return "other";
    }
    return "other";
}

std::string_view fullScreenKindName(FullScreenKind kind) {
    switch (kind) {
        case FullScreenKind::Interstitial: return "interstitial";
        case FullScreenKind::Rewarded: return "rewarded";
        case FullScreenKind::RewardedInterstitial: return "rewarded-interstitial";
    }
    return "interstitial";
}

BannerKind bannerKindOf(const ads::AdSize& size) {
    if (size == ads::AdSize::SmartBanner()) return BannerKind::Smart;
    if (size == ads::AdSize::Banner()) return BannerKind::Standard;
    if (size == ads::AdSize::MediumRectangle()) return BannerKind::MediumRectangle;
    return BannerKind::Other;
}

SimNetwork::SimNetwork(SimAdSettings settings, IDeviceLog& log, Clock steppedClock)
    : settings_(settings), log_(log), draws_(settings.seed), thread_(std::move(steppedClock)) {}

std::uint64_t SimNetwork::nextId() {
    std::lock_guard lock(lock_);
    return nextId_++;
}

void SimNetwork::setMainThread(IMainThreadQueue* queue) {
    std::lock_guard lock(lock_);
    mainThread_ = queue;
}

void SimNetwork::toMainThread(std::function<void()> action) {
    IMainThreadQueue* queue = nullptr;
    {
        std::lock_guard lock(lock_);
        queue = mainThread_;
    }
    if (queue)
        queue->post(std::move(action));
    else
        log_.diagnostic("ad network: no main thread to run an action on; it is dropped");
}

void SimNetwork::setAnswerSource(AnswerSource source) {
    std::lock_guard lock(lock_);
    answerSource_ = std::move(source);
}

void SimNetwork::setAnswerObserver(AnswerObserver observer) {
    std::lock_guard lock(lock_);
    answerObserver_ = std::move(observer);
}

std::optional<ads::AdError> SimNetwork::drawAnswer() {
    AnswerSource source;
    AnswerObserver observer;
    {
        std::lock_guard lock(lock_);
        source = answerSource_;
        observer = answerObserver_;
    }
    std::optional<ads::AdError> answer;
    // A source that returns false declines, and the load falls back to the draws. When it does
    // answer, draws_ is not advanced.
    if (!source || !source(answer)) answer = drawnAnswer();
    if (observer) observer(answer);
    return answer;
}

std::optional<ads::AdError> SimNetwork::drawnAnswer() {
    std::lock_guard lock(lock_);
    // A fixed answer skips the generator, so switching back to Drawn goes on with the sequence
    // where it stopped.
    Answer answer = answer_;
    if (answer == Answer::Drawn) {
        // Always one draw per load, so a seed gives the same answers whatever the fill rate.
        const double draw = std::uniform_real_distribution<double>(0.0, 1.0)(draws_);
        // With a fillRate of 0.8, a draw of 0.35 fills and 0.93 fails. Draws lie in [0, 1), so a
        // rate of 0 fills nothing and 1 fills every drawn load.
        if (draw < settings_.fillRate) return std::nullopt;
        switch (settings_.failure) {
            case Failure::NoFill: answer = Answer::NoFill; break;
            case Failure::NetworkError: answer = Answer::Error; break;
            case Failure::InternalError: return ads::AdError{0, "internal error"};
        }
    }
    if (answer == Answer::Fill) return std::nullopt;
    if (answer == Answer::NoFill) return ads::AdError{3, "no fill"};
    return ads::AdError{2, "network error"};
}

Ticks SimNetwork::latency() const {
    std::lock_guard lock(lock_);
    return std::chrono::duration_cast<Ticks>(std::chrono::milliseconds(settings_.latencyMs));
}

void SimNetwork::setAnswer(Answer answer) {
    std::lock_guard lock(lock_);
    answer_ = answer;
}

void SimNetwork::setLatencyMs(int ms) {
    std::lock_guard lock(lock_);
    settings_.latencyMs = std::max(ms, SimAdSettings::kMinLatencyMs);
}

double SimNetwork::rewardSeconds() const {
    std::lock_guard lock(lock_);
    return settings_.rewardSeconds;
}

void SimNetwork::setAutoClose(bool autoClose) {
    std::lock_guard lock(lock_);
    autoClose_ = autoClose;
}

void SimNetwork::recordBanner(std::uint64_t id, std::function<BannerState()> read, std::function<bool()> tap) {
    std::lock_guard lock(lock_);
    banners_.push_back({id, std::move(read), std::move(tap)});
}

bool SimNetwork::tapBanner(std::uint64_t id) {
    std::function<bool()> tap;
    {
        std::lock_guard lock(lock_);
        for (const auto& b : banners_)
            if (b.id == id) tap = b.tap;
    }
    return tap && tap();
}

std::vector<BannerState> SimNetwork::banners() const {
    std::vector<std::function<BannerState()>> readers;
    {
        std::lock_guard lock(lock_);
        for (const auto& b : banners_) readers.push_back(b.read);
    }
    std::vector<BannerState> out;
    for (const auto& read : readers) {
        BannerState s = read();
        if (!s.destroyed) out.push_back(s);
    }
    return out;
}

bool SimNetwork::putOnScreen(FullScreenKind kind, std::uint64_t adId, bool rewarded,
                             std::shared_ptr<ShownFullScreen> ad) {
    Ticks end;
    {
        std::lock_guard lock(lock_);
        if (screen_) return false;
        // With rewardSeconds at 5 and the clock at 12 s, the countdown ends at 17 s. An
        // interstitial gets an end too; it earns nothing, but auto-close uses it as its closing
        // time.
        end = thread_.now() + std::chrono::duration_cast<Ticks>(std::chrono::duration<double>(settings_.rewardSeconds));
        screen_ = Screen{kind, adId, rewarded, end, false, std::move(ad)};
    }
    std::weak_ptr<SimNetwork> weak = weak_from_this();
    thread_.at(end, [weak, adId] {
        if (auto n = weak.lock()) n->countdownEnded(adId);
    });
    return true;
}

void SimNetwork::takeOffScreen(std::uint64_t adId) {
    // Declared before the lock so that it is destroyed after it: if this was the last reference,
    // the ad's destructor runs with the mutex free.
    std::shared_ptr<ShownFullScreen> gone;
    std::lock_guard lock(lock_);
    if (screen_ && screen_->adId == adId) {
        gone = std::move(screen_->ad);
        screen_.reset();
    }
}

std::optional<ShownAd> SimNetwork::shown() const {
    std::lock_guard lock(lock_);
    if (!screen_) return std::nullopt;
    const double left =
        std::chrono::duration<double>(std::max(Ticks{0}, screen_->countdownEnd - thread_.now())).count();
    return ShownAd{screen_->kind, screen_->adId, screen_->rewarded, screen_->rewarded ? left : 0.0,
                   screen_->rewardPaid};
}

// Call with `lock` held; it is held again on return, but released while paid() runs. In that gap
// the handler may destroy the ad and clear the screen, so callers must not use `screen` afterwards
// and must look at screen_ afresh.
void SimNetwork::pay(Screen& screen, std::unique_lock<std::mutex>& lock) {
    if (!screen.rewarded || screen.rewardPaid) return;
    // Marked before the lock is released, so the countdown and a watch to the end cannot both pay
    // for one showing.
    screen.rewardPaid = true;
    ++rewardsPaid_;
    auto ad = screen.ad;
    lock.unlock();
    ad->paid();
    lock.lock();
}

int SimNetwork::rewardsPaid() const {
    std::lock_guard lock(lock_);
    return rewardsPaid_;
}

void SimNetwork::countdownEnded(std::uint64_t adId) {
    std::unique_lock lock(lock_);
    // An ad closed early leaves its timer queued. If ad 7 was closed and ad 8 is up when 7's timer
    // fires, the ids differ and 8 keeps its own countdown.
    if (!screen_ || screen_->adId != adId) return;
    pay(*screen_, lock);
    if (autoClose_ && screen_ && screen_->adId == adId) {
        lock.unlock();
        playerCloses();
    }
}

void SimNetwork::playerCloses() {
    std::shared_ptr<ShownFullScreen> ad;
    {
        std::lock_guard lock(lock_);
        if (!screen_) return;
        ad = std::move(screen_->ad);
        // The screen is freed before closed() is called, so a handler can show the next ad from
        // inside the closed event. No reward is paid on this path.
        screen_.reset();
    }
    ad->closed();
}

void SimNetwork::playerWatchesToEnd() {
    {
        std::unique_lock lock(lock_);
        if (!screen_) return;
        // Paying first puts the reward before the closed event. Nothing happens here if the
        // countdown already paid or the ad is not rewarded.
        pay(*screen_, lock);
    }
    playerCloses();
}

}  // namespace br::sim_ads
