#include "backends/sqlite_prefs/sqlite_preferences.h"

#include <sqlite3.h>
#include <stdlib.h>

#include <cmath>
#include <limits>
#include <system_error>
#include <vector>

#include "backends/damaged_files/damaged_file.h"
#include "backends/sqlite_prefs/save_format.h"
#include "backends/sqlite_prefs/write_problem.h"

namespace br {
namespace {

namespace fs = std::filesystem;

// Another process on the same data directory may hold the write lock for a moment.
constexpr int kBusyTimeoutMs = 1000;

constexpr const char* kMemory = ":memory:";

bool isDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Built by appending: GCC 12 warns falsely about a chain of + here.
std::string quoted(const fs::path& path) {
    std::string out = "\"";
    out += path.string();
    out += '"';
    return out;
}

// A string_view may have a null data pointer, which SQLite would bind as NULL instead of "".
int bindText(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text64(statement, index, text.data() ? text.data() : "", text.size(), SQLITE_STATIC,
                               SQLITE_UTF8);
}

// A private folder for a copy of the database, removed with the copy when the object goes away.
class CopyFolder {
public:
    CopyFolder() {
        std::error_code ec;
        std::string pattern = (fs::temp_directory_path(ec) / "busroute-prefs-copy-XXXXXX").string();
        if (!ec && mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~CopyFolder() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    CopyFolder(const CopyFolder&) = delete;
    CopyFolder& operator=(const CopyFolder&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

}  // namespace

SqlitePreferences::SqlitePreferences(const fs::path& dataDir, IDeviceLog& log) : log_(log), path_(dataDir / kFileName) {
    // A move aside that a kill cut short is finished before anything opens the database: whatever
    // still sits under its name belongs to the damaged set, and a log without its database (or the
    // other way round) would read as valid and stale.
    for (const MoveAsideResult& finished : finishInterruptedMoves(path_)) {
        if (finished.moved) {
            log_.diagnostic(
                "preferences: finished setting aside damaged preferences that the last run had "
                "begun to move; they are in " +
                quoted(finished.movedTo));
        } else {
            startInMemory({Outcome::Failed, "damaged preferences are only half set aside (" + finished.error + ")",
                           "make the data directory writable, or move every file named " + std::string(kFileName) +
                               "* out of it by hand"});
            return;
        }
    }

    OpenStatus status = open(path_);
    const bool damaged = status.outcome == Outcome::Damaged;
    if (damaged) {
        const MoveAsideResult moved = moveAside(path_);
        if (moved.moved) {
            log_.diagnostic("preferences: " + quoted(path_) + " is damaged (" + status.reason + "); moved it to " +
                            quoted(moved.movedTo) + " and starting with empty preferences");
            status = open(path_);
        } else {
            const WriteProblem problem = whyNotWritable(path_, SQLITE_CANTOPEN, moved.error);
            status = {Outcome::Failed,
                      "it is damaged (" + status.reason + ") and could not be moved aside (" + moved.error + ")",
                      problem.fix + ", or move that file away by hand"};
        }
    }
    if (status.outcome == Outcome::Ready) {
        persistent_ = true;
        return;
    }
    if (status.outcome == Outcome::Failed && damaged) {
        startInMemory(status);  // what it holds cannot be trusted, wherever it is read
        return;
    }
    if (status.outcome == Outcome::Failed) {
        // The file may still be readable elsewhere: a write-ahead log in a read-only folder, say,
        // cannot be opened in place without an index file that cannot be created there.
        std::error_code absent;
        const OpenStatus copy = readCopy();
        if (copy.outcome != Outcome::Ready) {
            if (copy.outcome == Outcome::Damaged) {
                status.reason += "; a copy of it shows it is damaged (" + copy.reason + ")";
            } else if (fs::exists(fs::symlink_status(path_, absent))) {
                status.reason += "; it cannot be read from a copy either (" + copy.reason + ")";
            }
            startInMemory(status);
            return;
        }
    } else {
        bool valuesRead = false;
        if (!keepInMemory(&valuesRead) || !valuesRead) {
            startInMemory(status);
            return;
        }
    }
    log_.diagnostic(
        "preferences: cannot save to " + quoted(path_) + ": " + status.reason +
        "; its saved values were read, and changes are kept in memory for this run only; fix: " + status.fix);
}

SqlitePreferences::~SqlitePreferences() { close(); }

void SqlitePreferences::close() {
    sqlite3_finalize(select_);
    sqlite3_finalize(upsert_);
    sqlite3_finalize(deleteAll_);
    select_ = upsert_ = deleteAll_ = nullptr;
    sqlite3_close_v2(db_);  // folds the write-ahead log back into the database file, unless told not to
    db_ = nullptr;
}

SqlitePreferences::OpenStatus SqlitePreferences::failure(int code, const std::string& what) {
    const std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    close();
    if (isDamage(code)) return {Outcome::Damaged, what + ": " + message, {}};
    const WriteProblem problem = whyNotWritable(path_, code, message);
    // A cause found on disk says it all; SQLite's own message needs to say what was being done.
    return {Outcome::Failed, problem.reason == message ? what + ": " + message : problem.reason, problem.fix};
}

// The file was read and checked, but a write did not land: the connection stays open for reading.
SqlitePreferences::OpenStatus SqlitePreferences::cannotWrite(int code, const std::string& what) {
    if (isDamage(code)) return failure(code, what);
    const WriteProblem problem = whyNotWritable(path_, code, sqlite3_errmsg(db_));
    return {Outcome::ReadOnly, problem.reason, problem.fix};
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

SqlitePreferences::OpenStatus SqlitePreferences::open(const fs::path& file) {
    int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return failure(rc, "cannot open the database");
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);

    // Until the file has passed its checks and taken a write, closing must leave it and its
    // write-ahead log exactly as found (a close normally folds the log into the file and deletes it),
    // so that a damaged file is moved aside with everything that belonged to it.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    bool fresh = false;
    if (OpenStatus status = checkExisting(fresh); status.outcome != Outcome::Ready) return status;

    // A read-only file, or a folder where the log's index belongs, opens and reads as if all were
    // well and refuses only the first write: so the first thing done with a checked file is a write.
    // It also stamps the current format version, which is where a migration would end.
    const std::string stampVersion = "PRAGMA user_version = " + std::to_string(save_format::kCurrentVersion);
    if (!fresh && (rc = sqlite3_exec(db_, stampVersion.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK) {
        return cannotWrite(rc, "cannot write the database");
    }

    // Durability: with a write-ahead log and synchronous=NORMAL, a commit has appended its frames to
    // the -wal file with write() before sqlite3_step returns; SQLite only syncs at checkpoints. Once
    // write() returns the data belongs to the kernel's page cache, which outlives our process, so a
    // process that is killed or crashes at any instant keeps every committed write, and the log is
    // replayed on the next open. Only a power cut or kernel crash can drop the last few commits (never
    // corrupting the file); guarding against that would need synchronous=FULL, an fsync per write,
    // which costs milliseconds on a real disk for no gain against the case the game faces.
    std::string mode;
    if ((rc = query("PRAGMA journal_mode = WAL", mode)) != SQLITE_OK) {
        return cannotWrite(rc, "cannot switch to the write-ahead log");
    }
    if (mode != "wal") {
        log_.diagnostic("preferences: " + quoted(path_) + " cannot use a write-ahead log (journal mode \"" + mode +
                        "\"); every write is still committed before it returns, only more slowly");
    }
    std::string ignored;
    if ((rc = query("PRAGMA synchronous = NORMAL", ignored)) != SQLITE_OK) {
        return failure(rc, "cannot set the sync mode");
    }

    if (fresh) {
        std::string create = "BEGIN IMMEDIATE; ";
        for (std::string_view statement : save_format::createStatements()) create += std::string(statement) + "; ";
        create += "PRAGMA application_id = " + std::to_string(save_format::kApplicationId) + "; " + stampVersion +
                  "; COMMIT;";
        if ((rc = sqlite3_exec(db_, create.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return cannotWrite(rc, "cannot create the preferences table");
        }
    }
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

    if (!prepareStatements()) return failure(sqlite3_errcode(db_), "cannot prepare the preferences statements");
    return {Outcome::Ready, {}, {}};
}

bool SqlitePreferences::prepareStatements() {
    const struct {
        sqlite3_stmt** statement;
        const char* sql;
    } statements[] = {
        {&select_, "SELECT type, value FROM preferences WHERE key = ?1"},
        {&upsert_,
         "INSERT INTO preferences (key, type, value) VALUES (?1, ?2, ?3) "
         "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value"},
        {&deleteAll_, "DELETE FROM preferences"},
    };
    for (const auto& s : statements) {
        if (sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.statement, nullptr) != SQLITE_OK) {
            return false;
        }
    }
    return true;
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

    std::string applicationId, version;
    if ((rc = query("PRAGMA application_id", applicationId)) != SQLITE_OK ||
        (rc = query("PRAGMA user_version", version)) != SQLITE_OK) {
        return failure(rc, "cannot read the database header");
    }
    std::vector<save_format::SchemaObject> objects;
    sqlite3_stmt* statement = nullptr;
    rc = sqlite3_prepare_v2(db_, "SELECT type, name, tbl_name, sql FROM sqlite_schema", -1, &statement, nullptr);
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(statement);
        if (rc != SQLITE_ROW) break;
        auto column = [&](int i) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
            return std::string(text ? text : "");
        };
        objects.push_back({column(0), column(1), column(2), column(3)});
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) return failure(rc, "cannot read the database layout");

    fresh = objects.empty() && applicationId == "0" && version == "0";
    if (fresh) return {Outcome::Ready, {}, {}};

    std::optional<std::string> wrong;
    if (applicationId != std::to_string(save_format::kApplicationId)) {
        wrong = "not a preferences database of this game (application id " + applicationId + ")";
    } else {
        wrong = save_format::schemaProblem(static_cast<int>(std::strtol(version.c_str(), nullptr, 10)), objects);
    }
    if (wrong) {
        close();
        return {Outcome::Damaged, *wrong, {}};
    }
    return {Outcome::Ready, {}, {}};
}

// Reads a copy of the database and its write-ahead log, taken into a private folder where SQLite can
// build the log's index (opening the file read-only in place would need that index, and opening it
// as immutable would ignore the log and read stale values).
SqlitePreferences::OpenStatus SqlitePreferences::readCopy() {
    std::error_code ec;
    const CopyFolder folder;
    if (folder.path().empty()) return {Outcome::Failed, "no temporary folder for a copy", {}};
    const fs::path copy = folder.path() / kFileName;
    fs::copy_file(path_, copy, ec);
    const fs::path log(path_.string() + "-wal");
    std::error_code absent;
    if (!ec && fs::exists(fs::symlink_status(log, absent))) fs::copy_file(log, fs::path(copy.string() + "-wal"), ec);
    if (ec) return {Outcome::Failed, "cannot copy it: " + ec.message(), {}};

    OpenStatus status = open(copy);
    bool valuesRead = false;
    if (status.outcome == Outcome::Ready && (!keepInMemory(&valuesRead) || !valuesRead)) {
        status = {Outcome::Failed, "cannot read the copy", {}};
    }
    return status;
}

// Replaces the connection with an in-memory database holding everything the file holds (or an empty
// store when there is no connection or it cannot be read; `valuesRead` tells which). False when not
// even an in-memory store can be had.
bool SqlitePreferences::keepInMemory(bool* valuesRead) {
    sqlite3* memory = nullptr;
    if (sqlite3_open_v2(kMemory, &memory, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(memory);
        return false;
    }
    bool copied = false;
    if (db_ != nullptr) {
        sqlite3_reset(select_);
        sqlite3_reset(upsert_);
        sqlite3_reset(deleteAll_);
        if (sqlite3_backup* backup = sqlite3_backup_init(memory, "main", db_, "main")) {
            copied = sqlite3_backup_step(backup, -1) == SQLITE_DONE;
            sqlite3_backup_finish(backup);
        }
        // Leave the files exactly as they are: they may be the only place the player's values live.
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    close();
    db_ = memory;
    sqlite3_extended_result_codes(db_, 1);
    if (valuesRead) *valuesRead = copied;
    std::string objects;
    if (!copied || (query("SELECT count(*) FROM sqlite_schema", objects) == SQLITE_OK && objects == "0")) {
        std::string create;
        for (std::string_view statement : save_format::createStatements()) create += std::string(statement) + "; ";
        if (sqlite3_exec(db_, create.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    }
    return prepareStatements();
}

void SqlitePreferences::startInMemory(const OpenStatus& why) {
    close();
    log_.diagnostic("preferences: cannot use " + quoted(path_) + ": " + why.reason +
                    "; preferences are kept in memory for this run only; fix: " + why.fix);
    if (!keepInMemory()) {
        log_.diagnostic("preferences: cannot even open an in-memory database; no preference will be kept");
    }
}

void SqlitePreferences::switchToMemory(const std::string& what, int code) {
    const WriteProblem problem = whyNotWritable(path_, code, sqlite3_errmsg(db_));
    std::string line = "preferences: " + what + " in " + quoted(path_) + ": " + problem.reason +
                       "; this and later changes are kept in memory for this run only; fix: " + problem.fix;
    persistent_ = false;
    bool valuesRead = false;
    if (!keepInMemory(&valuesRead) || !valuesRead) line += "; the values saved so far could not be read either";
    log_.diagnostic(line);
}

void SqlitePreferences::reportError(const std::string& what, int code) {
    log_.diagnostic("preferences: " + what + " in " + quoted(path_) + ": " + sqlite3_errmsg(db_) +
                    "; fix: " + fixForResultCode(code));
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

int SqlitePreferences::lookupInto(std::string_view key, std::optional<PreferenceValue>& value) {
    value.reset();
    bindText(select_, 1, key);
    const int rc = sqlite3_step(select_);
    if (rc == SQLITE_ROW) value = currentRowValue(key);
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
    return rc == SQLITE_ROW ? SQLITE_DONE : rc;
}

std::optional<PreferenceValue> SqlitePreferences::lookup(std::string_view key) {
    if (select_ == nullptr) return std::nullopt;
    std::optional<PreferenceValue> value;
    if (const int rc = lookupInto(key, value); rc != SQLITE_DONE) reportError("cannot read key " + quotedKey(key), rc);
    return value;
}

// The read and the write under one write lock, taken before the read (BEGIN IMMEDIATE): another
// process changing the same key waits for the lock instead of writing in between, so neither
// update is lost and a check made on the value read still holds when the write lands. SQLite's
// busy timeout bounds that wait. `result` is what `change` made of the value, written or not.
int SqlitePreferences::changeInOneTransaction(std::string_view key, const IntChange& change,
                                              std::optional<int>& result) {
    result.reset();
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return rc;
    std::optional<PreferenceValue> stored;
    rc = lookupInto(key, stored);
    if (rc == SQLITE_DONE) {
        result = change(readPreference<int>(key, stored ? &*stored : nullptr, &log_));
        if (result) rc = bindAndStep(key, *result);
    }
    if (rc == SQLITE_DONE) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return SQLITE_DONE;
    const int failed = rc;
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return failed;
}

bool SqlitePreferences::changeInt(std::string_view key, const IntChange& change, std::optional<int>& result) {
    result.reset();
    if (upsert_ == nullptr) {
        log_.diagnostic("preferences: key " + quotedKey(key) + " was not saved: no database is open");
        return false;
    }
    int rc = changeInOneTransaction(key, change, result);
    if (rc == SQLITE_DONE) return true;
    if (!persistent_) {
        reportError("cannot keep key " + quotedKey(key), rc);
        return false;
    }
    // Nothing of the failed transaction landed, so the change is made again on the values read into memory.
    switchToMemory("cannot save key " + quotedKey(key), rc);
    if (upsert_ != nullptr && (rc = changeInOneTransaction(key, change, result)) == SQLITE_DONE) return true;
    reportError("cannot keep key " + quotedKey(key), rc);
    return false;
}

// In autocommit mode the statement is its own transaction: when sqlite3_step returns DONE the write
// is committed to the write-ahead log. A value SQLite refuses to bind comes back as the bind's code.
int SqlitePreferences::bindAndStep(std::string_view key, const PreferenceValue& value) {
    bindText(upsert_, 1, key);
    bindText(upsert_, 2, preferenceTypeName(typeOf(value)));
    int rc = SQLITE_OK;
    if (const int* i = std::get_if<int>(&value)) {
        rc = sqlite3_bind_int(upsert_, 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        rc = std::isnan(*f) ? sqlite3_bind_null(upsert_, 3) : sqlite3_bind_double(upsert_, 3, static_cast<double>(*f));
    } else {
        rc = bindText(upsert_, 3, std::get<std::string>(value));
    }
    if (rc == SQLITE_OK) rc = sqlite3_step(upsert_);
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
    return rc;
}

void SqlitePreferences::store(std::string_view key, const PreferenceValue& value) {
    if (upsert_ == nullptr) {
        log_.diagnostic("preferences: key " + quotedKey(key) + " was not saved: no database is open");
        return;
    }
    int rc = bindAndStep(key, value);
    if (rc == SQLITE_DONE) return;
    if (rc == SQLITE_TOOBIG) {
        const auto* text = std::get_if<std::string>(&value);
        log_.diagnostic("preferences: cannot save key " + quotedKey(key) + ": " + sqlite3_errstr(rc) + " (" +
                        std::to_string(text ? text->size() : 0) + " bytes)");
        return;
    }
    if (!persistent_) {
        reportError("cannot keep key " + quotedKey(key), rc);
        return;
    }
    switchToMemory("cannot save key " + quotedKey(key), rc);
    if (upsert_ != nullptr && (rc = bindAndStep(key, value)) != SQLITE_DONE) {
        reportError("cannot keep key " + quotedKey(key), rc);
    }
}

int SqlitePreferences::GetInt(std::string_view key) {
    const auto value = lookup(key);
    return readPreference<int>(key, value ? &*value : nullptr, &log_);
}

void SqlitePreferences::SetInt(std::string_view key, int value) { store(key, value); }

int SqlitePreferences::AddInt(std::string_view key, int delta) {
    std::optional<int> sum;
    changeInt(
        key, [delta](int stored) { return std::optional<int>(clampedSum(stored, delta)); }, sum);
    return sum.value_or(0);
}

bool SqlitePreferences::TakeInt(std::string_view key, int amount) {
    if (amount < 0) return false;
    std::optional<int> left;
    const bool landed = changeInt(
        key, [amount](int stored) { return stored >= amount ? std::optional<int>(stored - amount) : std::nullopt; },
        left);
    return landed && left.has_value();
}

float SqlitePreferences::GetFloat(std::string_view key) {
    const auto value = lookup(key);
    return readPreference<float>(key, value ? &*value : nullptr, &log_);
}

void SqlitePreferences::SetFloat(std::string_view key, float value) { store(key, value); }

std::string SqlitePreferences::GetString(std::string_view key) {
    const auto value = lookup(key);
    return readPreference<std::string>(key, value ? &*value : nullptr, &log_);
}

void SqlitePreferences::SetString(std::string_view key, std::string_view value) { store(key, std::string(value)); }

void SqlitePreferences::DeleteAll() {
    if (deleteAll_ == nullptr) return;
    int rc = sqlite3_step(deleteAll_);
    sqlite3_reset(deleteAll_);
    if (rc == SQLITE_DONE) return;
    if (!persistent_) {
        reportError("cannot delete the preferences", rc);
        return;
    }
    switchToMemory("cannot delete the preferences", rc);
    if (deleteAll_ != nullptr && (rc = sqlite3_step(deleteAll_)) != SQLITE_DONE) {
        reportError("cannot delete the preferences", rc);
    }
    if (deleteAll_ != nullptr) sqlite3_reset(deleteAll_);
}

}  // namespace br
