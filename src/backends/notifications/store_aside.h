// Setting a damaged notification store out of the way, so the schedule can start afresh while the
// old file stays for whoever wants to look at it.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>

namespace br {

struct AsideResult {
    bool moved = false;
    std::filesystem::path movedTo;  // the database's new name
    std::string error;
};

// Renames `database` to "<database>.damaged-<UTC time as YYYYMMDDTHHMMSSZ>" (then "-2", "-3", ...
// while that name is taken), with its rollback journal and write-ahead files beside it under the
// same new name plus their own suffix. The companions go first: a journal left beside a fresh
// database would be played back into it.
AsideResult moveStoreAside(const std::filesystem::path& database,
                           std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

}  // namespace br
