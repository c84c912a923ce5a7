// Why the preferences database cannot be written, in words a player can act on: the folder or file
// that stands in the way and what to do about it, rather than SQLite's own message alone.
#pragma once

#include <filesystem>
#include <string>

namespace br {

struct WriteProblem {
    std::string reason;  // what is wrong, naming the path
    std::string fix;     // what the player can do about it
};

// What the player can do about a failure with this SQLite result code, when nothing on disk says more.
std::string fixForResultCode(int code);

// Looks at `database`, its folder and its "-wal" and "-shm" companions for what keeps a write from
// landing: a folder that is not writable while a file must be created in it, a read-only file, or
// something other than a file where a companion belongs. When nothing there explains it, the SQLite
// result `code` and `message` do (another process holding the lock, a full disk, ...).
WriteProblem whyNotWritable(const std::filesystem::path& database, int code, const std::string& message);

}  // namespace br
