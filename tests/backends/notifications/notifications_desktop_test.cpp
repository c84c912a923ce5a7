// The desktop display against a notification service of the test's own, on a private session bus
// (a dbus-daemon started for this process), so nothing reaches the desktop of whoever runs it.
#include <gio/gio.h>
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <thread>

#include "backends/desktop_notifications/desktop_display.h"
#include "backends/notifications/notification_store.h"
#include "notifications/round_trip_time.h"
#include "platform/null/recording_log.h"
#include "support/run_busroute.h"
#include "support/temp_dir.h"

extern char** environ;

#if defined(__SANITIZE_THREAD__)
// GLib is not built for ThreadSanitizer: its slice allocator and its D-Bus thread synchronise in ways
// the tool cannot see, and it reports them as races. Our own hand-over between the game's thread and
// the display's worker is still checked.
extern "C" const char* __tsan_default_suppressions() {
    return "race:libglib-2.0.so\nrace:libgio-2.0.so\nrace:libgobject-2.0.so\nrace:libnotify.so\n";
}
#endif

namespace br {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// How long a wait for the bus, the service or the display's worker may take before the test gives
// up: each wait ends at the event it waits for, so only a broken run pays this, and a loaded or
// sanitized one never runs out of it.
constexpr std::chrono::milliseconds kPatience = 60s;

// One bus for the whole process: GLib keeps its session-bus connection for good.
class PrivateBus {
public:
    static PrivateBus& get() {
        static PrivateBus bus;
        return bus;
    }
    bool up() const { return up_; }
    const std::string& address() const { return address_; }

private:
    PrivateBus() {
        const fs::path socket = dir_.path() / "bus";
        address_ = "unix:path=" + socket.string();
        dir_.write("bus.conf", "<busconfig><type>session</type><listen>" + address_ +
                                   "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                                   "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                                   "<allow own=\"*\"/></policy></busconfig>");
        const std::string config = "--config-file=" + (dir_.path() / "bus.conf").string();
        // The daemon prints its address once it listens: the socket file alone may be there a moment
        // before a connection is accepted, and a loaded machine can stretch that moment.
        int ready[2];
        if (pipe(ready) != 0) return;
        const std::string printAddress = "--print-address=" + std::to_string(kReadyFd);
        char* argv[] = {const_cast<char*>("dbus-daemon"),        const_cast<char*>(config.c_str()),
                        const_cast<char*>("--nofork"),           const_cast<char*>("--nopidfile"),
                        const_cast<char*>(printAddress.c_str()), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, ready[0]);
        posix_spawn_file_actions_adddup2(&actions, ready[1], kReadyFd);
        const bool spawned = posix_spawnp(&pid_, "dbus-daemon", &actions, nullptr, argv, environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        close(ready[1]);
        if (!spawned) pid_ = 0;
        const bool listening = spawned && lineArrives(ready[0]);
        close(ready[0]);
        setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1);
        up_ = listening && fs::exists(socket);
    }
    // True once a whole line comes through `fd`; false when the writer goes first, or out of patience.
    static bool lineArrives(int fd) {
        for (;;) {
            pollfd waiting{fd, POLLIN, 0};
            const int ready = poll(&waiting, 1, static_cast<int>(kPatience.count()));
            if (ready < 0 && errno == EINTR) continue;
            if (ready <= 0) return false;
            char c = 0;
            const ssize_t n = read(fd, &c, 1);
            if (n <= 0) return false;
            if (c == '\n') return true;
        }
    }
    static constexpr int kReadyFd = 3;
    ~PrivateBus() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    test::TempDir dir_;
    std::string address_;
    pid_t pid_ = 0;
    bool up_ = false;
};

constexpr const char* kInterface = R"(<node><interface name="org.freedesktop.Notifications">
  <method name="Notify"><arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
    <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
    <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/><arg type="u" direction="out"/></method>
  <method name="CloseNotification"><arg type="u" direction="in"/></method>
  <method name="GetCapabilities"><arg type="as" direction="out"/></method>
  <method name="GetServerInformation"><arg type="s" direction="out"/><arg type="s" direction="out"/>
    <arg type="s" direction="out"/><arg type="s" direction="out"/></method>
</interface></node>)";

// A notification service on the private bus, run on a thread of its own. When `answer` is false it
// takes Notify calls and never replies, as a hung service would.
class FakeNotificationService {
public:
    struct Received {
        std::string app, summary, body, icon;
        int urgency = -1;
    };

    explicit FakeNotificationService(bool answer) : answer_(answer) {
        thread_ = std::thread([this] { run(); });
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, kPatience, [&] { return owned_ || failed_; });
    }
    ~FakeNotificationService() {
        g_main_loop_quit(loop_);
        thread_.join();
    }
    bool owned() {
        std::lock_guard lock(mutex_);
        return owned_;
    }
    // Waits for the `n`th Notify call to arrive.
    bool waitFor(std::size_t n, std::chrono::milliseconds limit = kPatience) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, limit, [&] { return received_.size() >= n; });
    }
    std::vector<Received> received() {
        std::lock_guard lock(mutex_);
        return received_;
    }
    int closes() {
        std::lock_guard lock(mutex_);
        return closes_;
    }

private:
    static void onCall(GDBusConnection*, const char*, const char*, const char*, const char* method,
                       GVariant* parameters, GDBusMethodInvocation* invocation, gpointer self) {
        static_cast<FakeNotificationService*>(self)->call(method, parameters, invocation);
    }

    void call(const std::string& method, GVariant* parameters, GDBusMethodInvocation* invocation) {
        if (method == "Notify") {
            const char *app, *icon, *summary, *body;
            guint32 replaces;
            GVariant* actions;
            GVariant* hints;
            gint32 timeout;
            g_variant_get(parameters, "(&su&s&s&s@as@a{sv}i)", &app, &replaces, &icon, &summary, &body, &actions,
                          &hints, &timeout);
            Received r{app, summary, body, icon};
            guchar urgency = 0;
            if (g_variant_lookup(hints, "urgency", "y", &urgency)) r.urgency = urgency;
            g_variant_unref(actions);
            g_variant_unref(hints);
            {
                std::lock_guard lock(mutex_);
                received_.push_back(r);
                changed_.notify_all();
            }
            if (answer_)
                g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", 7u));
            else
                held_.push_back(invocation);
        } else if (method == "CloseNotification") {
            std::lock_guard lock(mutex_);
            ++closes_;
            changed_.notify_all();
            g_dbus_method_invocation_return_value(invocation, nullptr);
        } else if (method == "GetCapabilities") {
            const char* caps[] = {"body", nullptr};
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(^as)", caps));
        } else {
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(ssss)", "fake", "test", "1", "1.2"));
        }
    }

    void run() {
        GMainContext* context = g_main_context_new();
        g_main_context_push_thread_default(context);
        loop_ = g_main_loop_new(context, FALSE);
        GError* error = nullptr;
        GDBusConnection* bus =
            g_dbus_connection_new_for_address_sync(PrivateBus::get().address().c_str(),
                                                   GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                                                   nullptr, nullptr, &error);
        GDBusNodeInfo* node = bus ? g_dbus_node_info_new_for_xml(kInterface, &error) : nullptr;
        if (node) {
            static const GDBusInterfaceVTable vtable = {&onCall, nullptr, nullptr, {}};
            g_dbus_connection_register_object(bus, "/org/freedesktop/Notifications", node->interfaces[0], &vtable, this,
                                              nullptr, nullptr);
            GVariant* reply = g_dbus_connection_call_sync(
                bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
                g_variant_new("(su)", "org.freedesktop.Notifications", 4u), G_VARIANT_TYPE("(u)"),
                G_DBUS_CALL_FLAGS_NONE, static_cast<int>(kPatience.count()), nullptr, &error);
            guint32 result = 0;
            if (reply) {
                g_variant_get(reply, "(u)", &result);
                g_variant_unref(reply);
            }
            std::lock_guard lock(mutex_);
            owned_ = result == 1;
            failed_ = !owned_;
            changed_.notify_all();
        } else {
            std::lock_guard lock(mutex_);
            failed_ = true;
            changed_.notify_all();
        }
        if (error) g_error_free(error);
        if (owned_) g_main_loop_run(loop_);
        for (GDBusMethodInvocation* held : held_) g_dbus_method_invocation_return_value(held, g_variant_new("(u)", 8u));
        if (bus) {
            g_dbus_connection_flush_sync(bus, nullptr, nullptr);
            g_dbus_connection_close_sync(bus, nullptr, nullptr);
            g_object_unref(bus);
        }
        if (node) g_dbus_node_info_unref(node);
        g_main_loop_unref(loop_);
        g_main_context_pop_thread_default(context);
        g_main_context_unref(context);
    }

    bool answer_;
    std::thread thread_;
    GMainLoop* loop_ = nullptr;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool owned_ = false, failed_ = false;
    std::vector<Received> received_;
    std::vector<GDBusMethodInvocation*> held_;
    int closes_ = 0;
};

ShownNotification reminder(const char* text) {
    return {"Bus Route", text, "app_icon", NotificationImportance::High, AccentColor{255, 68, 68, 255}};
}

#define REQUIRE_BUS() \
    if (!PrivateBus::get().up()) GTEST_SKIP() << "dbus-daemon could not be started"

TEST(DesktopDisplay, HandsTheNotificationToTheServiceAndClosesWhatItShowed) {
    REQUIRE_BUS();
    FakeNotificationService service(true);
    ASSERT_TRUE(service.owned());
    RecordingLog log;
    {
        DesktopDisplay display("Bus Route");
        display.show(reminder("Your bus is waiting!"));
        ASSERT_TRUE(service.waitFor(1));
        EXPECT_TRUE(display.finish(kPatience));
        display.closeAll();
        EXPECT_TRUE(display.finish(kPatience));
        display.report(log);
    }
    const auto got = service.received().at(0);
    EXPECT_EQ(got.app, "Bus Route");
    EXPECT_EQ(got.summary, "Bus Route");
    EXPECT_EQ(got.body, "Your bus is waiting!");
    EXPECT_EQ(got.icon, "app_icon");
    EXPECT_EQ(got.urgency, 1);  // normal
    EXPECT_EQ(service.closes(), 1);
    EXPECT_TRUE(log.lines().empty());
}

// A service that takes the call and never answers holds up nothing: show returns at once, and a
// closing game waits only briefly.
TEST(DesktopDisplay, AServiceThatNeverAnswersHoldsUpNothing) {
    REQUIRE_BUS();
    FakeNotificationService service(false);
    ASSERT_TRUE(service.owned());
    {
        DesktopDisplay display("Bus Route");
        display.show(reminder("one"));
        display.show(reminder("two"));  // queued behind the first, which is still unanswered
        ASSERT_TRUE(service.waitFor(1));
        EXPECT_FALSE(display.finish(50ms));
    }
    // Nothing of the display outlives it, not even the thread that was waiting on the service.
    EXPECT_EQ(DesktopDisplay::runningWorkers(), 0);
}

// Titles and texts come from scene files and from notifications.sqlite3: a service that renders body
// markup must show them as the text they are, never as a link, an image or a malformed body.
TEST(DesktopDisplay, TitleAndTextReachTheServiceAsTextNotMarkup) {
    REQUIRE_BUS();
    FakeNotificationService service(true);
    ASSERT_TRUE(service.owned());
    const struct {
        const char* text;
        const char* escaped;
    } cases[] = {
        {R"(<a href="http://evil.example/">click me</a> <img src="file:///etc/passwd"/>)",
         "&lt;a href=&quot;http://evil.example/&quot;&gt;click me&lt;/a&gt; "
         "&lt;img src=&quot;file:///etc/passwd&quot;/&gt;"},
        {"Fish & chips < 5 coins", "Fish &amp; chips &lt; 5 coins"},
        {"<b>bold</b> 'quoted'", "&lt;b&gt;bold&lt;/b&gt; &apos;quoted&apos;"},
        {"Your bus is waiting!", "Your bus is waiting!"},
    };
    {
        DesktopDisplay display("Bus Route");
        for (const auto& c : cases) {
            ShownNotification n = reminder(c.text);
            n.title = c.text;
            display.show(n);
        }
        ASSERT_TRUE(service.waitFor(std::size(cases)));
        EXPECT_TRUE(display.finish(kPatience));
    }
    const auto got = service.received();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(got.at(i).body, cases[i].escaped);
        EXPECT_EQ(got.at(i).summary, cases[i].escaped);
    }
}

// The command a scheduler of the player's runs: what it prints is its own report, with no warning
// of the libraries under it (GLib's "no handler with id" came from a notification released after
// the library that made it had shut down).
TEST(DesktopDisplay, DeliveringFromTheCommandLinePrintsNoLibraryWarning) {
#if defined(__SANITIZE_THREAD__)
    // The executable run here is built with the sanitizer too, and GLib's D-Bus worker synchronises
    // inside a library the sanitizer cannot see into: its false reports there would be the output
    // this test reads. The other builds hold the command line to printing nothing.
    GTEST_SKIP() << "checked in the builds without ThreadSanitizer";
#endif
    REQUIRE_BUS();
    FakeNotificationService service(true);
    ASSERT_TRUE(service.owned());
    test::TempDir data;
    {
        RecordingLog log;
        NotificationStore store(data.path(), log);
        NotificationChannel channel;
        channel.id = "channel_id";
        channel.name = "Default Channel";
        store.putChannel(channel);
        LocalNotification n;
        n.title = "Bus Route";
        n.text = "Your bus is waiting!";
        n.fireTime = *parseRoundTrip("2020-03-06T02:07:09.1234567+00:00");
        store.addScheduled(n, "channel_id");
    }
    const auto run = test::runBusroute({"notifications", "--deliver-due", "--data-dir", data.path().string()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("1 notification(s) handed to the desktop"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("GLib"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("no handler with id"), std::string::npos) << run.output;
    EXPECT_EQ(service.received().size(), 1u);
}

TEST(DesktopDisplay, WithNoServiceOnTheBusOneDiagnosticSaysSo) {
    REQUIRE_BUS();
    RecordingLog log;
    DesktopDisplay display("Bus Route");
    display.show(reminder("one"));
    display.show(reminder("two"));
    ASSERT_TRUE(display.finish(kPatience));
    display.report(log);
    display.report(log);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("no desktop notification service answers"), std::string::npos) << log.lines()[0];
}

}  // namespace
}  // namespace br
