// The layout of the preferences database, by format version. Each version lists every schema object
// its files may hold; a file whose schema holds anything else (a trigger, a view, an index, another
// table) is not one of ours and is treated as damaged, so nothing foreign ever runs on the game's
// writes. SQLite's own tables (the statistics of ANALYZE, the AUTOINCREMENT counters) are allowed in
// every version. A later version adds its list and a migration here; the rule stays the same.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace br::save_format {

// Marks the file as ours in the SQLite header ("BRPF"), so a database of some other program that
// happens to sit under our name is recognised as foreign rather than written into.
inline constexpr int kApplicationId = 0x42525046;

// The version this build writes (PRAGMA user_version).
inline constexpr int kCurrentVersion = 1;

// One row of sqlite_schema, as SQLite keeps it (the SQL text verbatim).
struct SchemaObject {
    std::string type;
    std::string name;
    std::string tableName;
    std::string sql;

    bool operator==(const SchemaObject&) const = default;
};

// The statements that create a fresh file of the current version, in order.
std::span<const std::string_view> createStatements();

// Why a file of `version` with these schema objects cannot be used, or nullopt when it is an intact
// file of a version this build reads. The order of `objects` does not matter.
std::optional<std::string> schemaProblem(int version, const std::vector<SchemaObject>& objects);

}  // namespace br::save_format
