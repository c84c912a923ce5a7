// Moving a damaged database out of the way, so the game can start afresh without destroying what was
// there. The database and its write-ahead log and index go into one folder whose name says when, so
// the set stays together and can be opened as it was.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace br {

// The companions of a database in write-ahead-log mode: its log and the log's index.
inline constexpr const char* kWriteAheadCompanions[] = {"-wal", "-shm"};

// "<database>.damaged-<UTC time as YYYYMMDDTHHMMSSZ>", e.g. preferences.sqlite3.damaged-20261223T010203Z.
std::filesystem::path damagedName(const std::filesystem::path& database, std::chrono::system_clock::time_point when);

struct MoveAsideResult {
    bool moved = false;
    std::filesystem::path movedTo;  // the folder that now holds the files, when moved
    std::string error;              // what went wrong when not moved
};

// Called after each step of a move aside with the step's name ("gathering", "-wal", "-shm", "database",
// "named"); tests stop the process there to see an interrupted move finished at the next start.
using MoveAsideStep = std::function<void(std::string_view step)>;

// Moves `database` and its "-wal" and "-shm" companions, when present, into a new folder
// damagedName(database, now) (with "-2", "-3", ... when that name is taken), under their own names.
// The files are gathered in the same name plus ".moving" first, which one rename then gives its
// final name: a move cut short leaves a ".moving" folder that finishInterruptedMoves completes. The
// companions go first: a stale write-ahead log left beside a fresh database would be replayed into it.
MoveAsideResult moveAside(const std::filesystem::path& database,
                          std::chrono::system_clock::time_point now = std::chrono::system_clock::now(),
                          const MoveAsideStep& afterStep = {});
// The same for a database whose set holds other companions (a rollback journal too, say), each named
// by the suffix of its file; after each step `afterStep` gets that suffix.
MoveAsideResult moveAside(const std::filesystem::path& database, std::span<const char* const> companions,
                          std::chrono::system_clock::time_point now = std::chrono::system_clock::now(),
                          const MoveAsideStep& afterStep = {});

// Completes every move aside of `database` that a kill cut short: whatever of the set still sits under
// its own name joins the gathered files (nothing new is created there before a move is complete), and
// the folder gets its final name. One result per folder found.
std::vector<MoveAsideResult> finishInterruptedMoves(const std::filesystem::path& database,
                                                    std::span<const char* const> companions = kWriteAheadCompanions);

}  // namespace br
