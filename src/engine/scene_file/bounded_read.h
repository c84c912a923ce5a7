// Reading a whole content file (the scene list, a scene file) with a limit on its size, checked
// before a byte is read: the loader holds a file and its parsed form in memory at once, so a huge
// file would take twice its size before its first problem could be reported.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace br::engine {

inline constexpr std::uintmax_t kBytesPerMegabyte = 1024 * 1024;

struct SceneFileLimits {
    // Scene files and the scene list above this many bytes are refused unread.
    std::uintmax_t maxFileBytes = 64 * kBytesPerMegabyte;
};

enum class ReadResult { Read, Unreadable, TooLarge };

// The whole of `file` in `text`; otherwise `problem` is set to what follows the file's name in a
// message: "cannot be read", "is 3221225472 bytes (3072.0 MB), above the limit of 64 MB for scene
// files and the scene list; raise it with --max-scene-file-mb".
ReadResult readBoundedFile(const std::filesystem::path& file, std::uintmax_t maxBytes, std::string& text,
                           std::string& problem);

// The same for any other file the game reads (settings, scripts), `what` naming its kind in the limit's
// message: "is 52428800 bytes (50.0 MB), above the limit of 1 MB for window settings". A folder, pipe
// or device under the name is refused unread ("is a device, not a file of its own"), and a file that
// cannot be opened says why: "cannot be read (Permission denied)".
ReadResult readCappedFile(const std::filesystem::path& file, std::uintmax_t maxBytes, std::string_view what,
                          std::string& text, std::string& problem);

}  // namespace br::engine
