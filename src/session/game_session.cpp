/*
 * Builds the services of one run, hands them to the world as plain pointers and then gives the
 * world its physics and scenes. The session owns what it builds, so the construction order follows
 * what each service needs from the ones before it. Teardown runs the other way round: the ad
 * client stops first, then the world goes, and the services it points to go last.
 */
#include "session/game_session.h"

#include "backends/links/desktop_link_opener.h"
#include "backends/network_probe/kernel_network_probe.h"
#include "backends/sqlite_prefs/sqlite_preferences.h"
#include "backends/system/build_settings.h"
#include "backends/system/system_clock.h"
#include "backends/system/seeded_random.h"
#include "engine/scene_file/content_path.h"
#include "engine/scene_file/scene_file_source.h"
#include "platform/null/fixed_network_probe.h"
#include "platform/null/recording_audio.h"
#include "platform/null/recording_display.h"
#include "platform/null/recording_haptics.h"
#include "platform/null/recording_link_opener.h"

namespace br::app {

GameSession::GameSession(const SessionConfig& config) : config_(config), log_(config.echoLog) {
    log_.setKeeping(config.keepRecords);
    prefs_ = std::make_unique<SqlitePreferences>(config.dataDir, log_);
    // The game is given this wrapper rather than the database itself, so a full reset made through
    // it can reach the onFullReset listener.
    gamePrefs_ = std::make_unique<ResetNotifyingPrefs>(*prefs_);
    if (config.realDevices) {
        audio_ = config.realDevices->audio(log_, engine::soundClipFinder(config.contentDir));
        haptics_ = config.realDevices->haptics(log_);
        links_ = std::make_unique<DesktopLinkOpener>(log_);
    } else {
        auto audio = std::make_unique<RecordingAudio>();
        audio->setKeeping(config.keepRecords);
        audio_ = std::move(audio);
        auto haptics = std::make_unique<RecordingHaptics>();
        haptics->setKeeping(config.keepRecords);
        haptics_ = std::move(haptics);
        links_ = std::make_unique<RecordingLinkOpener>(log_);
    }
    random_ = std::make_unique<SeededRandom>(config.seed);
    if (config.clock) {
        // A clock passed in stays the caller's and must outlive the session; ownClock_ is then
        // left null.
        clock_ = config.clock;
    } else {
        ownClock_ = std::make_unique<SystemClock>();
        clock_ = ownClock_.get();
    }
    // Made ahead of the notification display, which may need the product name.
    settings_ = std::make_unique<BuildSettings>(config.contentDir, log_);
    notificationStore_ = std::make_unique<NotificationStore>(config.dataDir, log_);
    if (config.realDevices)
        notificationDisplay_ = config.realDevices->notificationDisplay(settings_->productName());
    else
        notificationDisplay_ = std::make_unique<RecordingDisplay>();
    notifications_ = std::make_unique<ScheduledNotifications>(*notificationStore_, *notificationDisplay_, log_);
    // Needs both clock_ and notifications_, so it cannot move further up.
    deliverDueNotifications();

    if (config.ads.online) {
        auto fixed = std::make_unique<FixedNetworkProbe>(*config.ads.online);
        // The plain pointer is taken before ownership moves to network_, which knows the probe
        // only by its interface.
        networkSwitch_ = fixed.get();
        network_ = std::move(fixed);
    } else {
        network_ = std::make_unique<KernelNetworkProbe>(log_);
    }
    sim_ads::Clock adClock;
    // The clock reads world_ at each call, not now: the ad client is built before the world, and
    // until the world exists the time is 0.
    if (config.ads.stepped) adClock = [this] { return sim_ads::Ticks{world_ ? world_->unscaledNowFlicks() : 0}; };
    ads_ = std::make_unique<sim_ads::SimAdClient>(config.ads.settings, log_, std::move(adClock));
    ads_->setAutoClose(config.ads.autoClose);

    Services services;
    services.prefs = gamePrefs_.get();
    services.log = &log_;
    services.audio = audio_.get();
    services.haptics = haptics_.get();
    services.links = links_.get();
    services.random = random_.get();
    services.clock = clock_;
    services.notifications = notifications_.get();
    services.settings = settings_.get();
    services.ads = ads_.get();
    services.network = network_.get();
    world_ = std::make_unique<engine::World>(services);
    // Has to wait for the world, while the world's services already needed the ad client; hence
    // the two steps.
    ads_->attachMainThread(*world_);
    if (config.physics) {
        physics_ = std::make_unique<BulletPhysicsStep>();
        world_->setPhysics(physics_.get());
    }

    auto source = std::make_unique<engine::SceneFileSource>(config.contentDir, config.sceneFiles);
    // The result and the problems are read while source still owns the object; after the move
    // below it is null. An unreadable list does not throw here, so the caller has to check
    // scenesReadable().
    scenesReadable_ = source->ok();
    for (const auto& problem : source->problems()) log_.diagnostic(problem);
    scenes_ = std::move(source);
    world_->setSceneSource(scenes_.get());
}

void GameSession::deliverAdAnswers() {
    if (ads_->stepped()) ads_->deliverDue();
}

void GameSession::deliverDueNotifications() { notifications_->deliverDue(clock_->now()); }

GameSession::~GameSession() {
    // The ad network's thread calls into components and posts to the runtime: it is joined first.
    ads_->shutdown();
    world_.reset();  // components still use the services while they are destroyed
    // The world held a plain pointer to the physics step, so the step may go only after it.
    physics_.reset();
}

}  // namespace br::app
