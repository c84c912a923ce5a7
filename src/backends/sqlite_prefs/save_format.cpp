#include "backends/sqlite_prefs/save_format.h"

#include <algorithm>
#include <iterator>

namespace br::save_format {
namespace {

// One row per key. `value` is a column without type affinity, so each value keeps exactly the
// storage class it was written with: a float stays a REAL (negative zero included) instead of being
// folded into an integer. SQLite cannot store a NaN REAL; a NaN float is kept as NULL.
// A WITHOUT ROWID table keeps its primary key in the table itself, so no index object appears.
constexpr std::string_view kPreferencesTable =
    "CREATE TABLE preferences ("
    "key TEXT PRIMARY KEY NOT NULL, "
    "type TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')), "
    "value ANY, "
    "CHECK ((type = 'int' AND typeof(value) = 'integer') OR "
    "(type = 'float' AND typeof(value) IN ('real', 'null')) OR "
    "(type = 'string' AND typeof(value) = 'text'))"
    ") STRICT, WITHOUT ROWID";

constexpr std::string_view kCreateVersion1[] = {kPreferencesTable};

std::vector<SchemaObject> objectsOfVersion1() {
    return {{"table", "preferences", "preferences", std::string(kPreferencesTable)}};
}

// Tables SQLite itself adds to any database: the statistics ANALYZE gathers (what a database tool's
// "optimise" runs) and the counters of AUTOINCREMENT. They hold no code that could run on a write, and
// SQLite keeps them for its own use, so they are no sign of damage.
bool isSqlitesOwn(const SchemaObject& object) {
    static constexpr std::string_view kOwnTables[] = {"sqlite_stat1", "sqlite_stat2", "sqlite_stat3", "sqlite_stat4",
                                                      "sqlite_sequence"};
    if (object.type != "table" || object.tableName != object.name) return false;
    return std::find(std::begin(kOwnTables), std::end(kOwnTables), object.name) != std::end(kOwnTables);
}

std::string describe(const SchemaObject& object) { return object.type + " \"" + object.name + "\""; }

}  // namespace

std::span<const std::string_view> createStatements() { return kCreateVersion1; }

std::optional<std::string> schemaProblem(int version, const std::vector<SchemaObject>& objects) {
    if (version > kCurrentVersion) {
        return "format version " + std::to_string(version) + " is newer than this game's " +
               std::to_string(kCurrentVersion);
    }
    if (version < 1) return "format version " + std::to_string(version) + " was never written by this game";

    const std::vector<SchemaObject> allowed = objectsOfVersion1();
    for (const SchemaObject& object : objects) {
        if (isSqlitesOwn(object)) continue;
        const auto same = std::find(allowed.begin(), allowed.end(), object);
        if (same != allowed.end()) continue;
        const bool sameName = std::any_of(allowed.begin(), allowed.end(), [&](const SchemaObject& a) {
            return a.type == object.type && a.name == object.name;
        });
        return sameName ? "the " + describe(object) + " has another layout"
                        : "it holds a " + describe(object) + " that is no part of the save format";
    }
    for (const SchemaObject& object : allowed) {
        if (std::find(objects.begin(), objects.end(), object) == objects.end()) {
            return "the " + describe(object) + " is missing";
        }
    }
    return std::nullopt;
}

}  // namespace br::save_format
