#include "backends/notifications/desktop_display.h"

#include <libnotify/notify.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

namespace br {

namespace {

// How long a closing game waits for the notification service to take what it was handed.
constexpr std::chrono::milliseconds kWaitAtExit{2000};
// How long the worker may take to come back once its connection is closed under it; a call on a
// closed connection fails at once, so this is only a bound for what cannot happen.
constexpr std::chrono::milliseconds kWaitAfterClose{5000};

// The library keeps process-wide state and is not made for threads: a display whose worker is
// still stuck in a call to a hung service when another display starts must not share it at once.
std::mutex& libraryLock() {
    static std::mutex lock;
    return lock;
}

std::atomic<int> workersRunning{0};

struct CloseAll {};
using Job = std::variant<ShownNotification, CloseAll>;

constexpr const char* kServiceName = "org.freedesktop.Notifications";
constexpr int kBusCallTimeoutMs = 2000;

// Asks the bus itself (which always answers) whether a notification service runs or can be started,
// so a missing one is found without the library's own attempt, which costs more and keeps memory.
bool serviceOnBus(GDBusConnection* bus) {
    auto ask = [&](const char* method, GVariant* args, const GVariantType* type) {
        return g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                           method, args, type, G_DBUS_CALL_FLAGS_NONE, kBusCallTimeoutMs, nullptr,
                                           nullptr);
    };
    bool found = false;
    if (GVariant* owned = ask("NameHasOwner", g_variant_new("(s)", kServiceName), G_VARIANT_TYPE("(b)"))) {
        gboolean has = FALSE;
        g_variant_get(owned, "(b)", &has);
        g_variant_unref(owned);
        found = has;
    }
    if (found) return true;
    if (GVariant* names = ask("ListActivatableNames", nullptr, G_VARIANT_TYPE("(as)"))) {
        GVariantIter* iter = nullptr;
        const char* name = nullptr;
        g_variant_get(names, "(as)", &iter);
        while (!found && g_variant_iter_next(iter, "&s", &name)) found = std::string_view(name) == kServiceName;
        g_variant_iter_free(iter);
        g_variant_unref(names);
    }
    return found;
}

// The title and text come from scene files and from notifications.sqlite3. A service that renders
// body markup would show a link or a local image where the text holds one, and a bare & or < makes
// the body malformed: both go out as the text they are.
std::string asText(const std::string& text) {
    gchar* escaped = g_markup_escape_text(text.c_str(), static_cast<gssize>(text.size()));
    std::string out(escaped);
    g_free(escaped);
    return out;
}

NotifyUrgency urgencyOf(NotificationImportance importance) {
    return importance == NotificationImportance::None || importance == NotificationImportance::Low
               ? NOTIFY_URGENCY_LOW
               : NOTIFY_URGENCY_NORMAL;
}

}  // namespace

// Shared with the worker thread, which may outlive the display when the service hangs at exit.
struct DesktopDisplay::State {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Job> jobs;
    bool busy = false;
    bool stopping = false;
    bool stopped = false;
    bool failureReported = false;
    std::vector<std::string> toReport;
    // The connection the worker is using for the job in hand, so a closing display can close it
    // under a call to a service that never answers; and, once it has, that no job is to be started.
    GDBusConnection* inUse = nullptr;
    bool abandoned = false;

    // Touched by the worker thread alone: the service's ids of what this display showed. The
    // library's notification objects are released before the library shuts down after each job
    // (one released later would disconnect a handler from a proxy made afresh, and GLib warns).
    std::vector<guint32> shown;

    void fail(const std::string& line) {
        std::lock_guard lock(mutex);
        if (failureReported) return;
        failureReported = true;
        toReport.push_back(line);
    }

    void showNow(const std::string& appName, const ShownNotification& n, GDBusConnection* bus,
                 const std::string& busFailure) {
        if (!bus) {
            fail("notifications: no desktop notification service answers (no session bus: " + busFailure +
                 "); reminders stay scheduled but are not shown on screen");
            return;
        }
        if (!serviceOnBus(bus)) {
            fail("notifications: no desktop notification service answers (none runs on the session bus); "
                 "reminders stay scheduled but are not shown on screen");
            return;
        }
        if (!notify_is_initted() && !notify_init(appName.c_str())) {
            fail("notifications: the desktop notification library cannot start; reminders stay scheduled but "
                 "are not shown on screen");
            return;
        }
        NotifyNotification* note = notify_notification_new(asText(n.title).c_str(), asText(n.text).c_str(),
                                                           n.icon.empty() ? nullptr : n.icon.c_str());
        notify_notification_set_urgency(note, urgencyOf(n.importance));
        GError* error = nullptr;
        if (notify_notification_show(note, &error)) {
            gint id = 0;
            g_object_get(note, "id", &id, nullptr);
            if (id > 0) shown.push_back(static_cast<guint32>(id));
            g_object_unref(note);
            return;
        }
        const std::string why = error ? error->message : "no reason given";
        if (error) g_error_free(error);
        g_object_unref(note);
        fail("notifications: no desktop notification service answers (" + why +
             "); reminders stay scheduled but are not shown on screen");
    }

    void closeNow(GDBusConnection* bus) {
        for (guint32 id : shown) {
            if (!bus) break;
            GVariant* reply = g_dbus_connection_call_sync(
                bus, kServiceName, "/org/freedesktop/Notifications", kServiceName, "CloseNotification",
                g_variant_new("(u)", id), nullptr, G_DBUS_CALL_FLAGS_NONE, kBusCallTimeoutMs, nullptr, nullptr);
            if (reply) g_variant_unref(reply);
        }
        shown.clear();
    }

    void run(const std::string& appName) {
        // The library's signals (a service that goes and comes back) are dispatched here, between
        // jobs, and not on whatever context the game's thread may have.
        GMainContext* context = g_main_context_new();
        g_main_context_push_thread_default(context);
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex);
                busy = false;
                changed.notify_all();
                changed.wait(lock, [&] { return stopping || abandoned || !jobs.empty(); });
                if (jobs.empty() || abandoned) break;
                job = std::move(jobs.front());
                jobs.pop_front();
                busy = true;
            }
            std::lock_guard library(libraryLock());
            while (g_main_context_iteration(context, FALSE)) {
            }
            // GLib's shared session connection raises SIGTERM in the whole process when the bus goes
            // away, and libnotify uses that same connection. GLib keeps the shared connection only
            // while someone holds it, so the one told not to end the process is held through the
            // whole job: a connection made afresh inside the library would end the game with the
            // desktop session (or with a test's private bus, while a hung call is still waiting).
            GError* busError = nullptr;
            GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &busError);
            std::string busFailure;
            if (bus) {
                g_dbus_connection_set_exit_on_close(bus, FALSE);
                std::lock_guard lock(mutex);
                inUse = bus;
                // The display gave up on this job before it could reach the connection.
                if (abandoned) g_dbus_connection_close(bus, nullptr, nullptr, nullptr);
            } else {
                busFailure = busError ? busError->message : "no reason given";
                if (busError) g_error_free(busError);
            }
            if (auto* n = std::get_if<ShownNotification>(&job))
                showNow(appName, *n, bus, busFailure);
            else
                closeNow(bus);
            // The library keeps its connection to the service that answered first; a service
            // restarted since (or one that was missing) is found afresh for the next job.
            notify_uninit();
            if (bus) {
                std::lock_guard lock(mutex);
                inUse = nullptr;
            }
            if (bus) g_object_unref(bus);
        }
        g_main_context_pop_thread_default(context);
        g_main_context_unref(context);
        std::lock_guard lock(mutex);
        stopped = true;
        changed.notify_all();
    }
};

DesktopDisplay::DesktopDisplay(std::string appName) : appName_(std::move(appName)) {}

DesktopDisplay::~DesktopDisplay() {
    if (!state_) return;
    std::unique_lock lock(state_->mutex);
    state_->stopping = true;
    state_->changed.notify_all();
    if (!state_->changed.wait_for(lock, kWaitAtExit, [&] { return state_->stopped; })) {
        // A service that never answers keeps the worker in its call. Closing the connection under
        // it makes the call fail at once, so the worker ends with the display instead of living on
        // into the process's exit; what was still queued is dropped.
        state_->abandoned = true;
        state_->jobs.clear();
        if (state_->inUse) g_dbus_connection_close(state_->inUse, nullptr, nullptr, nullptr);
        state_->changed.notify_all();
        state_->changed.wait_for(lock, kWaitAfterClose, [&] { return state_->stopped; });
    }
    const bool stopped = state_->stopped;
    lock.unlock();
    // The worker holds its own share of the state: should it still be stuck, it may finish alone.
    if (stopped) worker_.join();
    else worker_.detach();
}

void DesktopDisplay::start() {
    if (state_) return;
    state_ = std::make_shared<State>();
    ++workersRunning;
    worker_ = std::thread([state = state_, name = appName_] {
        state->run(name);
        --workersRunning;
    });
}

void DesktopDisplay::show(const ShownNotification& notification) {
    start();
    std::lock_guard lock(state_->mutex);
    state_->jobs.push_back(notification);
    state_->changed.notify_all();
}

void DesktopDisplay::closeAll() {
    if (!state_) return;  // nothing was shown by this run
    std::lock_guard lock(state_->mutex);
    state_->jobs.push_back(CloseAll{});
    state_->changed.notify_all();
}

void DesktopDisplay::report(IDeviceLog& log) {
    if (!state_) return;
    std::vector<std::string> lines;
    {
        std::lock_guard lock(state_->mutex);
        lines.swap(state_->toReport);
    }
    for (const std::string& line : lines) log.diagnostic(line);
}

int DesktopDisplay::runningWorkers() { return workersRunning.load(); }

bool DesktopDisplay::failed() const {
    if (!state_) return false;
    std::lock_guard lock(state_->mutex);
    return state_->failureReported;
}

bool DesktopDisplay::finish(std::chrono::milliseconds limit) {
    if (!state_) return true;
    std::unique_lock lock(state_->mutex);
    return state_->changed.wait_for(lock, limit, [&] { return state_->jobs.empty() && !state_->busy; });
}

}  // namespace br
