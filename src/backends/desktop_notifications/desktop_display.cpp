#include "backends/desktop_notifications/desktop_display.h"

#include <gio/gio.h>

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
// How long the worker may take to come back once its call is cancelled; a cancelled call returns at
// once, so this only bounds what cannot happen.
constexpr std::chrono::milliseconds kWaitAfterCancel{5000};

std::atomic<int> workersRunning{0};

struct CloseAll {};
using Job = std::variant<ShownNotification, CloseAll>;

constexpr const char* kServiceName = "org.freedesktop.Notifications";
constexpr int kBusCallTimeoutMs = 2000;

// Asks the bus itself (which always answers) whether a notification service runs or can be started,
// so a missing one is found at once rather than by a Notify call that waits out its timeout.
bool serviceOnBus(GDBusConnection* bus, GCancellable* cancel) {
    auto ask = [&](const char* method, GVariant* args, const GVariantType* type) {
        return g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                           method, args, type, G_DBUS_CALL_FLAGS_NONE, kBusCallTimeoutMs, cancel,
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

// The notification service's urgency levels.
constexpr guchar kUrgencyLow = 0;
constexpr guchar kUrgencyNormal = 1;

guchar urgencyOf(NotificationImportance importance) {
    return importance == NotificationImportance::None || importance == NotificationImportance::Low ? kUrgencyLow
                                                                                                   : kUrgencyNormal;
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
    // Cancels the worker's call to a service that never answers when the display closes; once
    // cancelled, no job is started.
    GCancellable* cancel = g_cancellable_new();
    bool abandoned = false;

    // Touched by the worker thread alone: the service's ids of what this display showed.
    std::vector<guint32> shown;

    ~State() { g_object_unref(cancel); }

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
        if (!serviceOnBus(bus, cancel)) {
            fail(
                "notifications: no desktop notification service answers (none runs on the session bus); "
                "reminders stay scheduled but are not shown on screen");
            return;
        }
        // The Notify call of the notification service, made here rather than through a library
        // whose call cannot be cancelled: a service that takes it and never answers must not keep
        // this thread past the display's end.
        GVariantBuilder hints;
        g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
        g_variant_builder_add(&hints, "{sv}", "urgency", g_variant_new_byte(urgencyOf(n.importance)));
        const std::string title = asText(n.title), text = asText(n.text);
        GError* error = nullptr;
        GVariant* reply = g_dbus_connection_call_sync(
            bus, kServiceName, "/org/freedesktop/Notifications", kServiceName, "Notify",
            g_variant_new("(susss@asa{sv}i)", appName.c_str(), 0u, n.icon.c_str(), title.c_str(), text.c_str(),
                          g_variant_new_strv(nullptr, 0), &hints, -1),
            G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, cancel, &error);
        if (reply) {
            guint32 id = 0;
            g_variant_get(reply, "(u)", &id);
            g_variant_unref(reply);
            if (id > 0) shown.push_back(id);
            return;
        }
        const bool cancelled = error && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
        const std::string why = error ? error->message : "no reason given";
        if (error) g_error_free(error);
        if (cancelled) return;  // the display closed; nobody is left to tell
        fail("notifications: no desktop notification service answers (" + why +
             "); reminders stay scheduled but are not shown on screen");
    }

    void closeNow(GDBusConnection* bus) {
        for (guint32 id : shown) {
            if (!bus) break;
            GVariant* reply = g_dbus_connection_call_sync(
                bus, kServiceName, "/org/freedesktop/Notifications", kServiceName, "CloseNotification",
                g_variant_new("(u)", id), nullptr, G_DBUS_CALL_FLAGS_NONE, kBusCallTimeoutMs, cancel, nullptr);
            if (reply) g_variant_unref(reply);
        }
        shown.clear();
    }

    void run(const std::string& appName) {
        // Whatever GDBus queues for this thread (the replies of its calls, its clean-ups) is
        // dispatched here, between jobs, and not on whatever context the game's thread may have.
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
            // GLib's shared session connection raises SIGTERM in the whole process when the bus goes
            // away unless told not to; it is asked for afresh for each job, so a bus that went and
            // came back is found again.
            GError* busError = nullptr;
            GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, cancel, &busError);
            std::string busFailure;
            if (bus) {
                g_dbus_connection_set_exit_on_close(bus, FALSE);
            } else {
                busFailure = busError ? busError->message : "no reason given";
                if (busError) g_error_free(busError);
            }
            if (auto* n = std::get_if<ShownNotification>(&job))
                showNow(appName, *n, bus, busFailure);
            else
                closeNow(bus);
            if (bus) g_object_unref(bus);
            // Run what the job left queued on this context now: after the last job it would never
            // run, and what it frees would be lost.
            while (g_main_context_iteration(context, FALSE)) {}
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
        // A service that never answers keeps the worker in its call. Cancelling the call makes it
        // return at once, so the worker ends with the display instead of living on into the
        // process's exit; what was still queued is dropped.
        state_->abandoned = true;
        state_->jobs.clear();
        g_cancellable_cancel(state_->cancel);
        state_->changed.notify_all();
        state_->changed.wait_for(lock, kWaitAfterCancel, [&] { return state_->stopped; });
    }
    const bool stopped = state_->stopped;
    lock.unlock();
    // The worker holds its own share of the state: should it still be stuck, it may finish alone.
    if (stopped)
        worker_.join();
    else
        worker_.detach();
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
