#include "backends/sqlite_prefs/sqlite_preferences.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>

#include "backends/sqlite_prefs/damaged_file.h"

namespace br {
namespace {

// Marks the file as ours in the SQLite header ("BRPF"), so a database of some other program that
// happens to sit under our name is recognised as foreign rather than written into.
constexpr int kApplicationId = 0x42525046;
constexpr int kSchemaVersion = 1;

// Another process on the same data directory may hold the write lock for a moment.
constexpr int kBusyTimeoutMs = 1000;

// One row per key. `value` is a column without type affinity, so each value keeps exactly the
// storage class it was written with: a float stays a REAL (negative zero included) instead of being
// folded into an integer. SQLite cannot store a NaN REAL; a NaN float is kept as NULL.
// SQLite keeps this text verbatim in its schema table; an existing file must match it exactly.
constexpr const char* kCreateTable =
    "CREATE TABLE preferences ("
    "key TEXT PRIMARY KEY NOT NULL, "
    "type TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')), "
    "value ANY, "
    "CHECK ((type = 'int' AND typeof(value) = 'integer') OR "
    "(type = 'float' AND typeof(value) IN ('real', 'null')) OR "
    "(type = 'string' AND typeof(value) = 'text'))"
    ") STRICT, WITHOUT ROWID";

bool isDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string quoted(const std::filesystem::path& path) {
    std::string out = "\"";
    out += path.string();
    out += '"';
    return out;
}

// What the player can do about a failure with this result code.
std::string_view fixFor(int code) {
    switch (code & 0xff) {
        case SQLITE_FULL: return "free some disk space";
        case SQLITE_READONLY:
        case SQLITE_PERM: return "make the data directory writable";
        case SQLITE_CANTOPEN: return "make sure the data directory is writable and nothing else sits under that name";
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return "close any other busroute that uses the same data directory";
        case SQLITE_IOERR: return "check the disk that holds the data directory";
        default: return "pass --data-dir DIR to use another directory";
    }
}

// A string_view may have a null data pointer, which SQLite would bind as NULL instead of "".
int bindText(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text64(statement, index, text.data() ? text.data() : "", text.size(), SQLITE_STATIC,
                               SQLITE_UTF8);
}

}  // namespace

SqlitePreferences::SqlitePreferences(const std::filesystem::path& dataDir, IDeviceLog& log)
    : log_(log), path_(dataDir / kFileName) {
    OpenStatus status = open(path_.string());
    if (status.outcome == Outcome::Damaged) {
        const MoveAsideResult moved = moveAside(path_);
        if (moved.moved) {
            log_.diagnostic("preferences: " + quoted(path_) + " is damaged (" + status.reason + "); moved it to " +
                            quoted(moved.movedTo) + " and starting with empty preferences");
            status = open(path_.string());
        } else {
            status = {Outcome::Failed,
                      "it is damaged (" + status.reason + ") and could not be moved aside (" + moved.error + ")",
                      "move that file away by hand"};
        }
    }
    if (status.outcome == Outcome::Ready) {
        persistent_ = true;
        return;
    }
    log_.diagnostic("preferences: cannot use " + quoted(path_) + ": " + status.reason +
                    "; preferences are kept in memory for this run only; fix: " + status.fix);
    if (open(":memory:").outcome != Outcome::Ready) {
        log_.diagnostic("preferences: cannot even open an in-memory database; no preference will be kept");
    }
}

SqlitePreferences::~SqlitePreferences() { close(); }

void SqlitePreferences::close() {
    sqlite3_finalize(select_);
    sqlite3_finalize(upsert_);
    sqlite3_finalize(deleteAll_);
    select_ = upsert_ = deleteAll_ = nullptr;
    sqlite3_close_v2(db_);  // also folds the write-ahead log back into the database file
    db_ = nullptr;
}

SqlitePreferences::OpenStatus SqlitePreferences::failure(int code, const std::string& what) {
    std::string reason = what + ": " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code));
    close();
    return {isDamage(code) ? Outcome::Damaged : Outcome::Failed, reason, std::string(fixFor(code))};
}

// Runs `sql` to the end and keeps the first column of its first row as text.
int SqlitePreferences::query(const char* sql, std::string& firstValue) {
    firstValue.clear();
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
    bool first = true;
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW && first) {
            const unsigned char* text = sqlite3_column_text(statement, 0);
            if (text) firstValue.assign(reinterpret_cast<const char*>(text));
            first = false;
        }
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

SqlitePreferences::OpenStatus SqlitePreferences::open(const std::string& filename) {
    int rc = sqlite3_open_v2(filename.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return failure(rc, "cannot open the database");
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);

    // Until the file has passed its checks, closing must leave it and its write-ahead log exactly as
    // found (a close normally folds the log into the file and deletes it), so that a damaged file is
    // moved aside with everything that belonged to it.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    bool fresh = false;
    if (OpenStatus status = checkExisting(fresh); status.outcome != Outcome::Ready) return status;
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

    // Durability: with a write-ahead log and synchronous=NORMAL, a commit has appended its frames to
    // the -wal file with write() before sqlite3_step returns; SQLite only syncs at checkpoints. Once
    // write() returns the data belongs to the kernel's page cache, which outlives our process, so a
    // process that is killed or crashes at any instant keeps every committed write, and the log is
    // replayed on the next open. Only a power cut or kernel crash can drop the last few commits (never
    // corrupting the file); guarding against that would need synchronous=FULL, an fsync per write,
    // which costs milliseconds on a real disk for no gain against the case the game faces.
    std::string mode;
    if ((rc = query("PRAGMA journal_mode = WAL", mode)) != SQLITE_OK) {
        return failure(rc, "cannot switch to the write-ahead log");
    }
    if (mode != "wal" && filename != ":memory:") {
        log_.diagnostic("preferences: " + quoted(path_) + " cannot use a write-ahead log (journal mode \"" + mode +
                        "\"); every write is still committed before it returns, only more slowly");
    }
    std::string ignored;
    if ((rc = query("PRAGMA synchronous = NORMAL", ignored)) != SQLITE_OK) {
        return failure(rc, "cannot set the sync mode");
    }

    if (fresh) {
        const std::string create = std::string("BEGIN IMMEDIATE; ") + kCreateTable + "; PRAGMA application_id = " +
                                   std::to_string(kApplicationId) + "; PRAGMA user_version = " +
                                   std::to_string(kSchemaVersion) + "; COMMIT;";
        if ((rc = sqlite3_exec(db_, create.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK) {
            return failure(rc, "cannot create the preferences table");
        }
    }

    const struct {
        sqlite3_stmt** statement;
        const char* sql;
    } statements[] = {
        {&select_, "SELECT type, value FROM preferences WHERE key = ?1"},
        {&upsert_, "INSERT INTO preferences (key, type, value) VALUES (?1, ?2, ?3) "
                   "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value"},
        {&deleteAll_, "DELETE FROM preferences"},
    };
    for (const auto& s : statements) {
        rc = sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.statement, nullptr);
        if (rc != SQLITE_OK) return failure(rc, "cannot prepare the preferences statements");
    }
    return {Outcome::Ready, {}, {}};
}

// Decides whether the open file is an intact preferences database of ours, or a fresh empty one.
SqlitePreferences::OpenStatus SqlitePreferences::checkExisting(bool& fresh) {
    std::string result;
    int rc = query("PRAGMA quick_check", result);
    if (rc != SQLITE_OK) return failure(rc, "cannot check the database");
    if (result != "ok") {
        close();
        return {Outcome::Damaged, "integrity check failed: " + result, {}};
    }

    std::string objects, applicationId, version, table;
    if ((rc = query("SELECT count(*) FROM sqlite_schema", objects)) != SQLITE_OK ||
        (rc = query("PRAGMA application_id", applicationId)) != SQLITE_OK ||
        (rc = query("PRAGMA user_version", version)) != SQLITE_OK ||
        (rc = query("SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = 'preferences'", table)) !=
            SQLITE_OK) {
        return failure(rc, "cannot read the database layout");
    }
    fresh = objects == "0" && applicationId == "0" && version == "0";
    if (fresh) return {Outcome::Ready, {}, {}};

    std::string wrong;
    if (applicationId != std::to_string(kApplicationId)) {
        wrong = "not a preferences database of this game (application id " + applicationId + ")";
    } else if (version != std::to_string(kSchemaVersion)) {
        wrong = "schema version " + version + ", expected " + std::to_string(kSchemaVersion);
    } else if (table != kCreateTable) {
        wrong = table.empty() ? "the preferences table is missing" : "the preferences table has another layout";
    }
    if (!wrong.empty()) {
        close();
        return {Outcome::Damaged, wrong, {}};
    }
    return {Outcome::Ready, {}, {}};
}

void SqlitePreferences::reportError(const std::string& what, int code) {
    log_.diagnostic("preferences: " + what + " in " + quoted(path_) + ": " + sqlite3_errmsg(db_) + "; fix: " +
                    std::string(fixFor(code)));
}

std::optional<PreferenceValue> SqlitePreferences::currentRowValue(std::string_view key) {
    const auto* typeName = reinterpret_cast<const char*>(sqlite3_column_text(select_, 0));
    const std::optional<PreferenceType> type = preferenceTypeFromName(typeName ? typeName : "");
    if (!type) {
        log_.diagnostic("preferences: key " + quotedKey(key) + " has an unknown stored type \"" +
                        (typeName ? typeName : "") + "\"; reading it as missing");
        return std::nullopt;
    }
    switch (*type) {
        case PreferenceType::Int: return static_cast<int>(sqlite3_column_int64(select_, 1));
        case PreferenceType::Float:
            if (sqlite3_column_type(select_, 1) == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
            return static_cast<float>(sqlite3_column_double(select_, 1));
        case PreferenceType::String: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select_, 1));
            const int size = sqlite3_column_bytes(select_, 1);
            return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
        }
    }
    return std::nullopt;
}

std::optional<PreferenceValue> SqlitePreferences::lookup(std::string_view key) {
    if (select_ == nullptr) return std::nullopt;
    bindText(select_, 1, key);
    std::optional<PreferenceValue> value;
    const int rc = sqlite3_step(select_);
    if (rc == SQLITE_ROW) {
        value = currentRowValue(key);
    } else if (rc != SQLITE_DONE) {
        reportError("cannot read key " + quotedKey(key), rc);
    }
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
    return value;
}

bool SqlitePreferences::beginWrite(std::string_view key, PreferenceType type) {
    if (upsert_ == nullptr) {
        log_.diagnostic("preferences: key " + quotedKey(key) + " was not saved: no database is open");
        return false;
    }
    bindText(upsert_, 1, key);
    bindText(upsert_, 2, preferenceTypeName(type));
    return true;
}

// In autocommit mode the statement is its own transaction: when sqlite3_step returns DONE the write
// is committed to the write-ahead log.
void SqlitePreferences::finishWrite(std::string_view key) {
    const int rc = sqlite3_step(upsert_);
    if (rc != SQLITE_DONE) reportError("cannot save key " + quotedKey(key), rc);
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
}

int SqlitePreferences::GetInt(std::string_view key) {
    const auto value = lookup(key);
    return readPreference<int>(key, value ? &*value : nullptr, &log_);
}

void SqlitePreferences::SetInt(std::string_view key, int value) {
    if (!beginWrite(key, PreferenceType::Int)) return;
    sqlite3_bind_int(upsert_, 3, value);
    finishWrite(key);
}

float SqlitePreferences::GetFloat(std::string_view key) {
    const auto value = lookup(key);
    return readPreference<float>(key, value ? &*value : nullptr, &log_);
}

void SqlitePreferences::SetFloat(std::string_view key, float value) {
    if (!beginWrite(key, PreferenceType::Float)) return;
    if (std::isnan(value)) {
        sqlite3_bind_null(upsert_, 3);
    } else {
        sqlite3_bind_double(upsert_, 3, static_cast<double>(value));
    }
    finishWrite(key);
}

std::string SqlitePreferences::GetString(std::string_view key) {
    const auto value = lookup(key);
    return readPreference<std::string>(key, value ? &*value : nullptr, &log_);
}

void SqlitePreferences::SetString(std::string_view key, std::string_view value) {
    if (!beginWrite(key, PreferenceType::String)) return;
    if (const int rc = bindText(upsert_, 3, value); rc != SQLITE_OK) {
        log_.diagnostic("preferences: cannot save key " + quotedKey(key) + ": " + sqlite3_errstr(rc) + " (" +
                        std::to_string(value.size()) + " bytes)");
        sqlite3_clear_bindings(upsert_);
        return;
    }
    finishWrite(key);
}

void SqlitePreferences::DeleteAll() {
    if (deleteAll_ == nullptr) return;
    const int rc = sqlite3_step(deleteAll_);
    if (rc != SQLITE_DONE) reportError("cannot delete the preferences", rc);
    sqlite3_reset(deleteAll_);
}

}  // namespace br
