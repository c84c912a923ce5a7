/*
 * Builds one run of the game: it makes the storage and device services the configuration asks for,
 * hands plain pointers to them to a new world, then gives that world its scenes. The services are
 * made first because the world is constructed from them, and they have to outlive it.
 */
#include "app/game_session.h"

#include "backends/haptics/recording_haptics.h"
#include "backends/haptics/sdl_haptics.h"
#include "backends/links/desktop_link_opener.h"
#include "backends/links/recording_link_opener.h"
#include "backends/notifications/desktop_display.h"
#include "backends/sdl_audio/null_audio.h"
#include "backends/sdl_audio/sdl_audio.h"
#include "backends/sqlite_prefs/sqlite_preferences.h"
#include "backends/system/build_settings.h"
#include "backends/system/local_clocks.h"
#include "backends/system/seeded_random.h"
#include "engine/scene_file/scene_file_source.h"

namespace br::app {

GameSession::GameSession(const SessionConfig& config) : config_(config), log_(config.echoLog) {
    prefs_ = std::make_unique<SqlitePreferences>(config.dataDir, log_);
    if (config.realDevices) {
        audio_ = std::make_unique<SdlAudio>(log_, config.contentDir);
        haptics_ = std::make_unique<SdlHaptics>(log_);
        links_ = std::make_unique<DesktopLinkOpener>(log_);
    } else {
        audio_ = std::make_unique<NullAudio>();
        haptics_ = std::make_unique<RecordingHaptics>();
        links_ = std::make_unique<RecordingLinkOpener>(log_);
    }
    random_ = std::make_unique<SeededRandom>(config.seed);
    // A clock passed in is only borrowed and must outlive the session; otherwise the session owns
    // a system clock and clock_ points at that.
    if (config.clock) {
        clock_ = config.clock;
    } else {
        ownClock_ = std::make_unique<SystemClock>();
        clock_ = ownClock_.get();
    }
    settings_ = std::make_unique<BuildSettings>();
    notificationStore_ = std::make_unique<NotificationStore>(config.dataDir, log_);
    if (config.realDevices)
        notificationDisplay_ = std::make_unique<DesktopDisplay>(settings_->productName());
    else
        notificationDisplay_ = std::make_unique<RecordingDisplay>();
    notifications_ = std::make_unique<ScheduledNotifications>(*notificationStore_, *notificationDisplay_, log_);
    // Needs the clock and the notification service set up above, and runs before there is a world,
    // so due notifications go out ahead of any scene.
    deliverDueNotifications();

    Services services;
    services.prefs = prefs_.get();
    services.log = &log_;
    services.audio = audio_.get();
    services.haptics = haptics_.get();
    services.links = links_.get();
    services.random = random_.get();
    services.clock = clock_;
    services.notifications = notifications_.get();
    services.settings = settings_.get();
    world_ = std::make_unique<engine::World>(services);

    auto source = std::make_unique<engine::SceneFileSource>(config.contentDir, config.sceneFiles);
    // An unreadable scene list does not stop construction: the problems go to the log and the
    // caller has to ask scenesReadable().
    scenesReadable_ = source->ok();
    for (const auto& problem : source->problems()) log_.diagnostic(problem);
    scenes_ = std::move(source);
    world_->setSceneSource(scenes_.get());
}

void GameSession::deliverDueNotifications() { notifications_->deliverDue(clock_->now()); }

GameSession::~GameSession() {
    world_.reset();  // components still use the services while they are destroyed
}

}  // namespace br::app
