// One run of the game: the chosen services, the scene list and the runtime that uses them.
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "engine/scene_file/bounded_read.h"
#include "backends/bullet_physics/bullet_physics_step.h"
#include "backends/notifications/notification_store.h"
#include "backends/notifications/scheduled_notifications.h"
#include "backends/sim_ads/sim_ad_client.h"
#include "engine/world.h"
#include "platform/app_settings.h"
#include "platform/audio.h"
#include "platform/haptics.h"
#include "platform/links.h"
#include "platform/local_clock.h"
#include "platform/network_probe.h"
#include "platform/notification_display.h"
#include "platform/null/fixed_network_probe.h"
#include "platform/null/recording_log.h"
#include "platform/preferences.h"
#include "platform/random.h"
#include "session/real_devices.h"
#include "session/reset_notifying_prefs.h"

namespace br::app {

// The simulated ad network of a run and the network state it sees.
struct AdNetworkConfig {
    sim_ads::SimAdSettings settings;
    // Set: the network is taken as up or down (--online, --offline, every scenario); unset: the
    // machine's own state, read from the kernel.
    std::optional<bool> online;
    // Stepped on game time, answering only when the runner delivers (headless runs and scenarios,
    // so they are reproducible); otherwise free-running on the wall clock (a window).
    bool stepped = true;
    // No player: each full-screen ad is watched to its end and closed (headless runs).
    bool autoClose = false;
};

struct SessionConfig {
    std::filesystem::path contentDir;
    engine::SceneFileLimits sceneFiles;  // scene files and the scene list above it are refused unread
    std::filesystem::path dataDir;       // where the preferences database lives
    unsigned seed = 1;
    // Real sound, rumble, link opening and desktop notifications (a played game), made by the window
    // module; null: recording stand-ins that tests and scenario runs can read back.
    RealDevices* realDevices = nullptr;
    std::FILE* echoLog = nullptr;  // device log lines are echoed here as written
    // The log's lines kept for log() to read back, and without real devices the sounds played and
    // haptics felt: a long run nobody reads back keeps none.
    bool keepRecords = true;
    // The local clock, when the caller keeps one across sessions (a scenario's settable clock);
    // otherwise the system's.
    ILocalClock* clock = nullptr;
    AdNetworkConfig ads;
    // Bodies, colliders and vehicles on Bullet; off, nothing moves by physics and overlaps come
    // only from the scenario runner and tests.
    bool physics = true;
};

class GameSession {
public:
    explicit GameSession(const SessionConfig& config);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    engine::World& world() { return *world_; }
    RecordingLog& log() { return log_; }
    IPreferences& prefs() { return *gamePrefs_; }
    // Called after the game's full reset has emptied the preferences.
    void onFullReset(std::function<void()> listener) { gamePrefs_->onDeleteAll(std::move(listener)); }
    IAudio& audio() { return *audio_; }
    IHaptics& haptics() { return *haptics_; }
    ILinkOpener& links() { return *links_; }
    ILocalClock& clock() { return *clock_; }
    ScheduledNotifications& notifications() { return *notifications_; }
    // The physics step the world runs, or null when the run has no physics.
    BulletPhysicsStep* physics() { return physics_.get(); }
    sim_ads::SimAdClient& ads() { return *ads_; }
    // The network switch of a run whose network state is set, else null.
    FixedNetworkProbe* networkSwitch() { return networkSwitch_; }
    // A stepped ad network answers what is due by now; a free-running one needs no call.
    void deliverAdAnswers();
    // Shows the notifications that are due by the local clock. A session does it once as it
    // opens (what came due while the game was closed) and the runners after every frame.
    void deliverDueNotifications();
    const SessionConfig& config() const { return config_; }
    // False when the scene list could not be read; its problems are in the log.
    bool scenesReadable() const { return scenesReadable_; }

private:
    SessionConfig config_;
    RecordingLog log_;
    std::unique_ptr<IPreferences> prefs_;
    std::unique_ptr<ResetNotifyingPrefs> gamePrefs_;
    std::unique_ptr<IAudio> audio_;
    std::unique_ptr<IHaptics> haptics_;
    std::unique_ptr<ILinkOpener> links_;
    std::unique_ptr<IRandom> random_;
    std::unique_ptr<ILocalClock> ownClock_;
    ILocalClock* clock_ = nullptr;
    std::unique_ptr<IAppSettings> settings_;
    std::unique_ptr<NotificationStore> notificationStore_;
    std::unique_ptr<NotificationDisplay> notificationDisplay_;
    std::unique_ptr<ScheduledNotifications> notifications_;
    std::unique_ptr<INetworkProbe> network_;
    FixedNetworkProbe* networkSwitch_ = nullptr;
    std::unique_ptr<sim_ads::SimAdClient> ads_;
    std::unique_ptr<BulletPhysicsStep> physics_;
    std::unique_ptr<engine::SceneSource> scenes_;
    bool scenesReadable_ = false;
    std::unique_ptr<engine::World> world_;
};

}  // namespace br::app
