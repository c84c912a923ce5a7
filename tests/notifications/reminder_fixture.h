// A world holding one scene with a MobileNotificationManager, built in code and served as a scene
// file would be (so a reload builds a second manager), with recording services and a settable clock.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "backends/sqlite_prefs/memory_preferences.h"
#include "engine/world.h"
#include "notifications/mobile_notification_manager.h"
#include "notifications/round_trip_time.h"
#include "platform/null/fixed_app_settings.h"
#include "platform/null/recording_log.h"
#include "platform/null/recording_notifications.h"
#include "platform/null/scripted_random.h"
#include "platform/null/settable_clock.h"

namespace br::test {

inline LocalDateTime at(const char* roundTrip) { return *parseRoundTrip(roundTrip); }

class ReminderTest : public ::testing::Test {
protected:
    static constexpr const char* kLaunch = "2024-03-05T18:07:09.1234567+02:00";

    RecordingLog log;
    MemoryPreferences prefs;
    RecordingNotifications notifications;
    ScriptedRandom random;
    SettableClock clock{at(kLaunch)};
    FixedAppSettings app{"Bus Route"};
    std::vector<std::string> messages{"Your bus is waiting!", "Passengers are at the stop", "Drive again today"};
    std::vector<std::string> secondMessages;  // a second manager in the scene, when not empty

    struct Scenes final : engine::SceneSource {
        std::function<void(engine::World&)> build_;
        bool has(int buildIndex) const override { return buildIndex == 0; }
        std::optional<std::vector<engine::SceneObject*>> build(int, engine::World& world,
                                                               std::vector<std::string>&) override {
            const std::size_t before = world.roots().size();
            build_(world);
            std::vector<engine::SceneObject*> roots;
            for (std::size_t i = before; i < world.roots().size(); ++i) roots.push_back(world.roots()[i].get());
            return roots;
        }
    } scenes;

    // Declared last, so it goes first, while the services it uses are still there.
    std::unique_ptr<engine::World> world;

    void SetUp() override {
        scenes.build_ = [this](engine::World& w) {
            engine::SceneObject& o = w.createObject("Reminder");
            w.addComponent<MobileNotificationManager>(o).messages = messages;
            if (!secondMessages.empty()) {
                engine::SceneObject& other = w.createObject("Reminder2");
                w.addComponent<MobileNotificationManager>(other).messages = secondMessages;
            }
        };
        world = std::make_unique<engine::World>(Services{.prefs = &prefs,
                                                         .log = &log,
                                                         .random = &random,
                                                         .clock = &clock,
                                                         .notifications = &notifications,
                                                         .settings = &app});
        world->setSceneSource(&scenes);
    }

    // Loads the scene and runs its first frame, where the manager's start step runs.
    void start() {
        ASSERT_TRUE(world->loadSceneNow(0));
        world->step();
    }
    // The scene loaded again, as a retry does, and its first frame.
    void reload() {
        world->LoadScene(0);
        world->step();
        world->step();
    }

    MobileNotificationManager& manager() {
        return *world->findObject("Reminder")->GetComponent<MobileNotificationManager>();
    }
    std::vector<std::string> gameLines() const {
        std::vector<std::string> out;
        for (const auto& line : log.lines())
            if (!line.starts_with(kDiagnosticPrefix)) out.push_back(line);
        return out;
    }
    std::vector<std::string> diagnostics() const {
        std::vector<std::string> out;
        for (const auto& line : log.lines())
            if (line.starts_with(kDiagnosticPrefix)) out.push_back(line);
        return out;
    }
};

}  // namespace br::test
