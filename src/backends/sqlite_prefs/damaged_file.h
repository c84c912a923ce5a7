// Moving a damaged database out of the way, so the game can start afresh without destroying what was
// there: the file is kept under a name that says when it was set aside.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>

namespace br {

// "<database>.damaged-<UTC time as YYYYMMDDTHHMMSSZ>", e.g. preferences.sqlite3.damaged-20261223T010203Z.
std::filesystem::path damagedName(const std::filesystem::path& database, std::chrono::system_clock::time_point when);

struct MoveAsideResult {
    bool moved = false;
    std::filesystem::path movedTo;  // the new name of the database file when moved
    std::string error;              // what went wrong when not moved
};

// Renames `database` and its "-wal" and "-shm" companions, when present, to damagedName(database, now)
// plus the same suffixes; a counter ("-2", "-3", ...) is appended when that name is taken. The
// companions go first: a stale write-ahead log left beside a fresh database would be replayed into it.
MoveAsideResult moveAside(const std::filesystem::path& database,
                          std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

}  // namespace br
