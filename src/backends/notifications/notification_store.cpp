/*
 * Keeps notification channels, the schedule and the time of the last showing in an SQLite
 * database, and falls back to a database in memory when the file cannot be used. The constructor
 * settles which of these db_ points to: it finishes an interrupted move, opens and checks the
 * file, and replaces a damaged one. The methods after it go through prepare, which returns null
 * without a database; writes then hand their statement to run, which steps and finalizes it, while
 * reads hold theirs in a Statement. The column lists, bind numbers and read indexes have to agree
 * with the schema.
 */
#include "backends/notifications/notification_store.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <set>
#include <system_error>

#include "backends/damaged_files/damaged_file.h"

namespace br {

namespace {

namespace fs = std::filesystem;

// How long a call on the file waits for a lock held by another connection before it fails with
// SQLITE_BUSY.
constexpr int kBusyTimeoutMs = 1000;

// openFile runs these in one transaction for a new file, openInMemory one at a time. The nullable
// columns are those of optional fields: the repeat, the color and the custom timestamp. The check
// on "one" holds the shown table to a single row. A change here has to go with kSchemaObjects, the
// column lists and kFormatVersion, since opening compares a file with them.
constexpr const char* kSchema[] = {
    "CREATE TABLE channels (id TEXT PRIMARY KEY NOT NULL, name TEXT NOT NULL, description TEXT NOT NULL, "
    "importance INTEGER NOT NULL, bypass_dnd INTEGER NOT NULL, show_badge INTEGER NOT NULL, "
    "lights INTEGER NOT NULL, vibration INTEGER NOT NULL, vibration_pattern TEXT NOT NULL, "
    "lock_screen INTEGER NOT NULL)",
    "CREATE TABLE scheduled (id INTEGER PRIMARY KEY, channel TEXT NOT NULL, title TEXT NOT NULL, "
    "body TEXT NOT NULL, small_icon TEXT NOT NULL, large_icon TEXT NOT NULL, fire_ticks INTEGER NOT NULL, "
    "fire_offset INTEGER NOT NULL, repeat_ticks INTEGER, color INTEGER, style INTEGER NOT NULL, "
    "number INTEGER NOT NULL, auto_cancel INTEGER NOT NULL, grp TEXT NOT NULL, group_summary INTEGER NOT NULL, "
    "group_alert INTEGER NOT NULL, sort_key TEXT NOT NULL, intent_data TEXT NOT NULL, "
    "show_timestamp INTEGER NOT NULL, custom_ticks INTEGER, custom_offset INTEGER)",
    "CREATE TABLE shown (one INTEGER PRIMARY KEY CHECK (one = 1), fire_ticks INTEGER NOT NULL, "
    "fire_offset INTEGER NOT NULL)",
};
// Every object of an intact file: the tables and the index of the channels' key.
const std::set<std::string> kSchemaObjects = {"table channels", "table scheduled", "table shown",
                                              "index sqlite_autoindex_channels_1"};

// channels() reads these by position, so the order is part of its code: id is column 0 and
// lock_screen column 9.
constexpr const char* kChannelColumns =
    "id, name, description, importance, bypass_dnd, show_badge, lights, vibration, vibration_pattern, lock_screen";
// scheduled() selects id in front of this list, which shifts each position by one: channel is
// column 1 and fire_ticks, sixth here, is column 6.
constexpr const char* kScheduledColumns =
    "channel, title, body, small_icon, large_icon, fire_ticks, fire_offset, repeat_ticks, color, style, number, "
    "auto_cancel, grp, group_summary, group_alert, sort_key, intent_data, show_timestamp, custom_ticks, custom_offset";

// Built by appending: GCC 12 warns falsely about a chain of + here.
std::string quoted(const fs::path& p) {
    std::string out = "\"";
    out += p.string();
    out += '"';
    return out;
}

// Owns a prepared statement for one use.
struct Statement {
    sqlite3_stmt* s = nullptr;
    ~Statement() { sqlite3_finalize(s); }
    operator sqlite3_stmt*() const { return s; }
};

// A string_view without data would be bound as NULL, which the NOT NULL text columns refuse, so it
// is bound as an empty string. SQLITE_TRANSIENT makes SQLite copy the bytes at once, which lets
// callers pass temporaries such as the result of patternText.
void bindText(sqlite3_stmt* s, int index, std::string_view text) {
    sqlite3_bind_text64(s, index, text.data() ? text.data() : "", text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}
void bindInt(sqlite3_stmt* s, int index, std::int64_t v) { sqlite3_bind_int64(s, index, v); }
// An unset value is stored as NULL, so it stays distinct from a stored zero. Callers have to name
// T, because a lambda turns into the function pointer only once the parameter type is known.
template <class T>
void bindOptional(sqlite3_stmt* s, int index, const std::optional<T>& v, std::int64_t (*as)(const T&)) {
    if (v)
        sqlite3_bind_int64(s, index, as(*v));
    else
        sqlite3_bind_null(s, index);
}

// The text is fetched before its size because sqlite3_column_bytes then counts the UTF-8 form just
// produced. The copy is needed: SQLite's pointer lasts only until the next step or finalize. NULL
// reads as an empty string.
std::string columnText(sqlite3_stmt* s, int i) {
    const unsigned char* t = sqlite3_column_text(s, i);
    return t ? std::string(reinterpret_cast<const char*>(t), static_cast<std::size_t>(sqlite3_column_bytes(s, i)))
             : std::string();
}
std::int64_t columnInt(sqlite3_stmt* s, int i) { return sqlite3_column_int64(s, i); }
bool columnNull(sqlite3_stmt* s, int i) { return sqlite3_column_type(s, i) == SQLITE_NULL; }

// Joins the numbers with commas, so {0, 250, 100} becomes "0,250,100" and an empty pattern an
// empty string.
std::string patternText(const std::vector<std::int64_t>& pattern) {
    std::string out;
    for (std::int64_t v : pattern) {
        if (!out.empty()) out += ',';
        out += std::to_string(v);
    }
    return out;
}
// Reverses patternText. Reading stops without an error at the first thing that is not a number,
// keeping what came before: "5,x" gives {5}, and an empty text gives an empty pattern.
std::vector<std::int64_t> patternFrom(const std::string& text) {
    std::vector<std::int64_t> out;
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        std::int64_t v = 0;
        const auto r = std::from_chars(p, end, v);
        if (r.ec != std::errc()) break;
        out.push_back(v);
        // Only a comma leads on to another number; anything else after a number ends the loop, so
        // "5;6" gives {5}.
        p = r.ptr < end && *r.ptr == ',' ? r.ptr + 1 : end;
    }
    return out;
}

// One byte for each part, red highest and alpha lowest: r 1, g 2, b 3, a 4 gives 0x01020304.
// Widening to 64 bits before the shift keeps a red of 128 or more out of the sign bit.
std::int64_t packColor(const AccentColor& c) {
    return (std::int64_t{c.r} << 24) | (std::int64_t{c.g} << 16) | (std::int64_t{c.b} << 8) | std::int64_t{c.a};
}
// Each cast keeps the low eight bits after its shift: 0x01020304 >> 16 is 0x0102, which leaves a
// green of 2.
AccentColor unpackColor(std::int64_t v) {
    return {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
            static_cast<std::uint8_t>(v)};
}

// The files of one store besides the database: SQLite's rollback journal, or its write-ahead log and
// the log's index.
constexpr const char* kStoreCompanions[] = {"-journal", "-wal", "-shm"};

// Extended result codes carry the primary code in their low byte, so SQLITE_CORRUPT_INDEX, 779,
// masks to 11, SQLITE_CORRUPT. Other failures, such as a lock or missing permission, say nothing
// against the contents and must not get the file moved aside.
bool isDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

}  // namespace

// Each way out leaves the store in one of three states: on the file with persistent_ true, in
// memory with persistent_ false, or with no database at all when LeaveAbsent finds no file.
NotificationStore::NotificationStore(const fs::path& dataDir, IDeviceLog& log, Missing missing)
    : log_(log), path_(dataDir / kFileName) {
    // A move aside that a kill cut short is finished before anything opens the store: whatever still
    // sits under its names belongs to the damaged set.
    for (const MoveAsideResult& finished : finishInterruptedMoves(path_, kStoreCompanions)) {
        if (finished.moved) {
            log_.diagnostic(
                "notifications: finished setting aside a damaged store that the last run had begun to "
                "move; it is in " +
                quoted(finished.movedTo));
        } else {
            // The constructor stops here without trying the file: a journal still lying under the
            // old name could be played back into a fresh database.
            openInMemory("a damaged store is only half set aside (" + finished.error +
                         "); make the data directory writable, or move every file named " + std::string(kFileName) +
                         "* out of it by hand");
            return;
        }
    }
    // The error_code overload keeps exists from throwing. If the check itself fails it returns
    // false, so the file counts as absent. db_ then stays null, reads come back empty and writes
    // do nothing.
    std::error_code ec;
    if (missing == Missing::LeaveAbsent && !fs::exists(path_, ec)) return;

    // Looking at a store never makes one, even when its file goes between the check above and here.
    auto problem = openFile(missing == Missing::Create);
    // Only damage leads to a move. A file that is locked, unreadable for lack of permission or
    // written by a later build stays where it is, and the run goes on in memory.
    if (problem && problem->damaged) {
        // The connection has to let go of the database before its files are renamed.
        close();
        const MoveAsideResult aside = moveAside(path_, kStoreCompanions);
        if (!aside.moved) {
            openInMemory("it is damaged (" + problem->reason + ") and could not be moved aside (" + aside.error + ")");
            return;
        }
        log_.diagnostic("notifications: " + quoted(path_) + " is damaged (" + problem->reason + "); moved it to " +
                        quoted(aside.movedTo) + " and starting with no scheduled notifications");
        // Creation is allowed here even under LeaveAbsent: a store did exist, and its name is free
        // after the move, so opening without creation would fail.
        problem = openFile(true);
    }
    if (problem) {
        // openInMemory writes a new handle into db_, so the failed one is released first; SQLite
        // usually hands out a handle even when opening fails.
        close();
        openInMemory(problem->reason);
        return;
    }
    persistent_ = true;
}

NotificationStore::~NotificationStore() { close(); }

// Closing a null handle does nothing, so this may run after a failed open and again in the
// destructor. Clearing db_ is what makes prepare and present() see that no database is left.
void NotificationStore::close() {
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

// Returns nothing when the file is ready for use, otherwise the reason and whether it counts as
// damage. On a problem db_ may still hold a handle, which the caller closes.
std::optional<NotificationStore::Problem> NotificationStore::openFile(bool create) {
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr);
    // Reads rc and db_ as they stand at the moment of the call, so it has to be called before
    // another SQLite call replaces the error. Without a handle there is no message to ask for, and
    // the text comes from the code alone.
    auto fail = [&](const std::string& what) {
        const std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        return Problem{isDamage(rc), what + ": " + message};
    };
    if (rc != SQLITE_OK) return fail("cannot open it");
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);

    // Takes the first column of the first row as text, which SQLite also supplies for integers. A
    // row counts as success, so rc goes back to SQLITE_OK; with no row, value stays as it was. On
    // failure rc keeps the code for fail to judge.
    auto pragma = [&](const char* sql, std::string& value) {
        Statement s;
        rc = sqlite3_prepare_v2(db_, sql, -1, &s.s, nullptr);
        if (rc == SQLITE_OK && (rc = sqlite3_step(s)) == SQLITE_ROW) {
            value = columnText(s, 0);
            rc = SQLITE_OK;
        }
        return rc == SQLITE_OK || rc == SQLITE_DONE;
    };
    std::string check, appId, version, tables;
    // This comes before the other reads because SQLite looks at the contents only on first use: a
    // file that is no database may open without complaint and fail here.
    if (!pragma("PRAGMA quick_check", check)) return fail("cannot read it");
    // An intact file gives the single row "ok"; otherwise the first row describes a fault, which
    // becomes part of the reason.
    if (check != "ok") return Problem{true, "its integrity check says " + check};
    if (!pragma("PRAGMA application_id", appId) || !pragma("PRAGMA user_version", version) ||
        !pragma("SELECT count(*) FROM sqlite_schema", tables))
        return fail("cannot read it");

    if (appId == "0" && version == "0" && tables == "0") {
        // A new file: laid out whole in one transaction, so a kill leaves it empty, never half made.
        std::string sql = "BEGIN; ";
        for (const char* statement : kSchema) sql += std::string(statement) + "; ";
        sql += "PRAGMA application_id = " + std::to_string(kApplicationId) +
               "; PRAGMA user_version = " + std::to_string(kFormatVersion) + "; COMMIT;";
        if ((rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK) {
            // The message is taken before the ROLLBACK, which would replace the connection's last
            // error.
            Problem p = fail("cannot create it");
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return p;
        }
        return std::nullopt;
    }
    // Both sides are decimal text: 0x42524E54 is compared as "1112690260".
    if (appId != std::to_string(kApplicationId))
        return Problem{true, "it is not a notification store of this game (application id " + appId + ")"};
    const int v = std::atoi(version.c_str());
    // A higher format is not damage: the file stays in place for the build that can read it, and
    // this run keeps its schedule in memory. A format of 2 ends here, while 0 or a negative one
    // falls to the next check and is treated as damage.
    if (v > kFormatVersion)
        return Problem{false, "it was written by a later build (format " + version + ", this build reads " +
                                  std::to_string(kFormatVersion) + ")"};
    if (v != kFormatVersion) return Problem{true, "it has no format this build knows (format " + version + ")"};
    return checkSchema();
}

// An intact file holds exactly our tables with exactly our columns: nothing foreign (a trigger, a
// view) ever runs on our writes.
std::optional<NotificationStore::Problem> NotificationStore::checkSchema() {
    std::set<std::string> found;
    Statement s;
    if (sqlite3_prepare_v2(db_, "SELECT type, name FROM sqlite_schema", -1, &s.s, nullptr) != SQLITE_OK)
        return Problem{true, "cannot read its layout"};
    while (sqlite3_step(s) == SQLITE_ROW) found.insert(columnText(s, 0) + " " + columnText(s, 1));
    // Comparing sets ignores the order of creation. Only the channels table has an automatic
    // index, for its text key; the integer keys of the other two are the rowid itself.
    if (found != kSchemaObjects) return Problem{true, "its tables are not those of format 1"};
    const std::string reads[] = {std::string("SELECT ") + kChannelColumns + " FROM channels",
                                 std::string("SELECT id, ") + kScheduledColumns + " FROM scheduled",
                                 "SELECT fire_ticks, fire_offset FROM shown"};
    // Preparing is enough, with no step: SQLite resolves column names while compiling, so a
    // missing column fails here rather than in a later read.
    for (const std::string& sql : reads) {
        Statement q;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &q.s, nullptr) != SQLITE_OK)
            return Problem{true, "its columns are not those of format 1 (" + std::string(sqlite3_errmsg(db_)) + ")"};
    }
    return std::nullopt;
}

// Expects db_ to hold no open handle, since it is overwritten. The tables are the same as in the
// file, so the other methods need not know which kind they work on.
void NotificationStore::openInMemory(const std::string& why) {
    log_.diagnostic("notifications: cannot keep the schedule in " + quoted(path_) + ": " + why +
                    "; notifications scheduled in this run are kept in memory only");
    persistent_ = false;
    if (sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK) {
        for (const char* statement : kSchema) sqlite3_exec(db_, statement, nullptr, nullptr, nullptr);
    }
}

// Gives null both when there is no database and when the SQL does not compile. Callers skip
// binding then but still pass the null to run, which reports the compile error left on the
// connection.
sqlite3_stmt* NotificationStore::prepare(const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (db_ && sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) != SQLITE_OK) {
        sqlite3_finalize(s);
        s = nullptr;
    }
    return s;
}

// Steps a write to its end; the first failure of a run is reported, the rest would say the same.
bool NotificationStore::run(const char* what, sqlite3_stmt* statement) {
    const int rc = statement ? sqlite3_step(statement) : SQLITE_ERROR;
    const bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
    if (!ok && db_ && !reportedWriteFailure_) {
        reportedWriteFailure_ = true;
        // sqlite3_errmsg is read before the finalize below, while it still describes this step.
        log_.diagnostic(std::string("notifications: cannot ") + what + " in " + quoted(path_) + ": " +
                        sqlite3_errmsg(db_) + "; the schedule may not be kept after this run");
    }
    sqlite3_finalize(statement);
    return ok;
}

void NotificationStore::removeAllScheduled() { run("cancel the notifications", prepare("DELETE FROM scheduled")); }

// Registering an id again updates its row instead of failing on the key. The numbered parameters
// let the update reuse the values bound for the insert, so each is bound once.
void NotificationStore::putChannel(const NotificationChannel& c) {
    sqlite3_stmt* s = prepare(
        "INSERT INTO channels (id, name, description, importance, bypass_dnd, show_badge, lights, vibration, "
        "vibration_pattern, lock_screen) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10) ON CONFLICT (id) DO UPDATE "
        "SET name = ?2, description = ?3, importance = ?4, bypass_dnd = ?5, show_badge = ?6, lights = ?7, "
        "vibration = ?8, vibration_pattern = ?9, lock_screen = ?10");
    if (s) {
        bindText(s, 1, c.id);
        bindText(s, 2, c.name);
        bindText(s, 3, c.description);
        bindInt(s, 4, static_cast<int>(c.importance));
        bindInt(s, 5, c.canBypassDnd);
        bindInt(s, 6, c.canShowBadge);
        bindInt(s, 7, c.enableLights);
        bindInt(s, 8, c.enableVibration);
        bindText(s, 9, patternText(c.vibrationPattern));
        bindInt(s, 10, static_cast<int>(c.lockScreenVisibility));
    }
    run("register the channel", s);
}

// Returns the row's id, or 0 when nothing was stored; SQLite numbers the rows of an empty table
// from 1, so 0 is free to mean failure. Without AUTOINCREMENT, the id of a removed row can be
// given out again.
int NotificationStore::addScheduled(const LocalNotification& n, std::string_view channelId) {
    sqlite3_stmt* s = prepare(
        "INSERT INTO scheduled (channel, title, body, small_icon, large_icon, fire_ticks, fire_offset, repeat_ticks, "
        "color, style, number, auto_cancel, grp, group_summary, group_alert, sort_key, intent_data, show_timestamp, "
        "custom_ticks, custom_offset) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, "
        "?17, ?18, ?19, ?20)");
    if (s) {
        bindText(s, 1, channelId);
        bindText(s, 2, n.title);
        bindText(s, 3, n.text);
        bindText(s, 4, n.smallIcon);
        bindText(s, 5, n.largeIcon);
        bindInt(s, 6, n.fireTime.sinceEpoch.count());
        bindInt(s, 7, n.fireTime.utcOffsetMinutes);
        bindOptional<Ticks>(s, 8, n.repeatInterval, [](const Ticks& t) -> std::int64_t { return t.count(); });
        bindOptional<AccentColor>(s, 9, n.color, [](const AccentColor& c) { return packColor(c); });
        bindInt(s, 10, n.style);
        bindInt(s, 11, n.number);
        bindInt(s, 12, n.shouldAutoCancel);
        bindText(s, 13, n.group);
        bindInt(s, 14, n.groupSummary);
        bindInt(s, 15, n.groupAlertBehaviour);
        bindText(s, 16, n.sortKey);
        bindText(s, 17, n.intentData);
        bindInt(s, 18, n.showTimestamp);
        // One optional fills two columns, ticks and offset, so both are NULL or both are set;
        // scheduled() relies on this and tests only the first.
        bindOptional<LocalDateTime>(s, 19, n.customTimestamp,
                                    [](const LocalDateTime& t) -> std::int64_t { return t.sinceEpoch.count(); });
        bindOptional<LocalDateTime>(s, 20, n.customTimestamp,
                                    [](const LocalDateTime& t) -> std::int64_t { return t.utcOffsetMinutes; });
    }
    if (!run("schedule the notification", s)) return 0;
    return static_cast<int>(sqlite3_last_insert_rowid(db_));
}

// The offset is stored with the ticks because the two together make up the fire time that
// scheduled() reads back.
void NotificationStore::setFireTime(int id, LocalDateTime next) {
    sqlite3_stmt* s = prepare("UPDATE scheduled SET fire_ticks = ?1, fire_offset = ?2 WHERE id = ?3");
    if (s) {
        bindInt(s, 1, next.sinceEpoch.count());
        bindInt(s, 2, next.utcOffsetMinutes);
        bindInt(s, 3, id);
    }
    run("reschedule a repeating notification", s);
}

void NotificationStore::removeScheduled(int id) {
    sqlite3_stmt* s = prepare("DELETE FROM scheduled WHERE id = ?1");
    if (s) bindInt(s, 1, id);
    run("remove a shown notification", s);
}

// The loop ends at the first step that yields no row, and a null statement skips it, so an absent
// store gives an empty list.
std::vector<NotificationChannel> NotificationStore::channels() {
    std::vector<NotificationChannel> out;
    Statement s;
    s.s = prepare((std::string("SELECT ") + kChannelColumns + " FROM channels ORDER BY id").c_str());
    while (s.s && sqlite3_step(s) == SQLITE_ROW) {
        NotificationChannel c;
        c.id = columnText(s, 0);
        c.name = columnText(s, 1);
        c.description = columnText(s, 2);
        c.importance = static_cast<NotificationImportance>(columnInt(s, 3));
        c.canBypassDnd = columnInt(s, 4) != 0;
        c.canShowBadge = columnInt(s, 5) != 0;
        c.enableLights = columnInt(s, 6) != 0;
        c.enableVibration = columnInt(s, 7) != 0;
        c.vibrationPattern = patternFrom(columnText(s, 8));
        c.lockScreenVisibility = static_cast<LockScreenVisibility>(columnInt(s, 9));
        out.push_back(std::move(c));
    }
    return out;
}

// The ordering by fire_ticks is a promise to deliverDue, which stops at the first row still in the
// future; id settles ties.
std::vector<ScheduledNotification> NotificationStore::scheduled() {
    std::vector<ScheduledNotification> out;
    Statement s;
    s.s = prepare((std::string("SELECT id, ") + kScheduledColumns + " FROM scheduled ORDER BY fire_ticks, id").c_str());
    while (s.s && sqlite3_step(s) == SQLITE_ROW) {
        ScheduledNotification row;
        row.id = static_cast<int>(columnInt(s, 0));
        row.channelId = columnText(s, 1);
        LocalNotification& n = row.notification;
        n.title = columnText(s, 2);
        n.text = columnText(s, 3);
        n.smallIcon = columnText(s, 4);
        n.largeIcon = columnText(s, 5);
        n.fireTime = {Ticks(columnInt(s, 6)), static_cast<int>(columnInt(s, 7))};
        // A NULL has to be told apart before reading, since sqlite3_column_int64 turns it into 0
        // and an unset repeat would look like one of zero ticks.
        if (!columnNull(s, 8)) n.repeatInterval = Ticks(columnInt(s, 8));
        if (!columnNull(s, 9)) n.color = unpackColor(columnInt(s, 9));
        n.style = static_cast<int>(columnInt(s, 10));
        n.number = static_cast<int>(columnInt(s, 11));
        n.shouldAutoCancel = columnInt(s, 12) != 0;
        n.group = columnText(s, 13);
        n.groupSummary = columnInt(s, 14) != 0;
        n.groupAlertBehaviour = static_cast<int>(columnInt(s, 15));
        n.sortKey = columnText(s, 16);
        n.intentData = columnText(s, 17);
        n.showTimestamp = columnInt(s, 18) != 0;
        if (!columnNull(s, 19))
            n.customTimestamp = LocalDateTime{Ticks(columnInt(s, 19)), static_cast<int>(columnInt(s, 20))};
        out.push_back(std::move(row));
    }
    return out;
}

std::optional<LocalDateTime> NotificationStore::lastShown() {
    Statement s;
    s.s = prepare("SELECT fire_ticks, fire_offset FROM shown");
    if (s.s && sqlite3_step(s) == SQLITE_ROW)
        return LocalDateTime{Ticks(columnInt(s, 0)), static_cast<int>(columnInt(s, 1))};
    return std::nullopt;
}

// The key is fixed at 1, so each call replaces the one row, and lastShown finds either that row or
// none.
void NotificationStore::setLastShown(LocalDateTime at) {
    sqlite3_stmt* s = prepare("INSERT OR REPLACE INTO shown (one, fire_ticks, fire_offset) VALUES (1, ?1, ?2)");
    if (s) {
        bindInt(s, 1, at.sinceEpoch.count());
        bindInt(s, 2, at.utcOffsetMinutes);
    }
    run("note a shown notification", s);
}

}  // namespace br
