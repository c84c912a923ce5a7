// The device log kept in a file as well, for players who start the game from the desktop's menu
// and see no terminal: $XDG_STATE_HOME/busroute/busroute.log (~/.local/state/busroute when unset),
// or busroute.log in the folder given by --data-dir.
// It is kept to a bounded size: past its limit the file becomes busroute.log.1 (replacing the one
// before) and a fresh one is started, so at most twice the limit is ever kept. Where that rename
// fails, the old log is kept and appended to up to twice the limit, and then no more is written to it.
#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace br::app {

inline constexpr const char* kLogFileName = "busroute.log";

// Where the log file goes by the XDG rules; nullopt when neither XDG_STATE_HOME nor HOME is set.
std::optional<std::filesystem::path> logFilePath();

class LogFile {
public:
    static constexpr std::uintmax_t kDefaultLimit = 1024 * 1024;

    // Opens (appending) the file, rotating it first if it is already past the limit; `error`
    // says why when it cannot.
    LogFile(std::filesystem::path file, std::FILE* alsoTo, std::uintmax_t limit = kDefaultLimit);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // A stream that writes to the file and to `alsoTo` (standard output) alike; `alsoTo` alone
    // when the file could not be opened.
    std::FILE* stream() const { return tee_ ? tee_ : alsoTo_; }
    bool open() const { return file_ != nullptr; }
    const std::string& error() const { return error_; }
    const std::filesystem::path& path() const { return path_; }

private:
    static ssize_t write(void* self, const char* data, std::size_t size);
    void rotate();
    void say(const std::string& line);

    std::filesystem::path path_;
    std::FILE* alsoTo_;
    std::uintmax_t limit_;
    std::FILE* file_ = nullptr;
    std::FILE* tee_ = nullptr;
    std::uintmax_t written_ = 0;
    bool rotationFailed_ = false;  // the old log is appended to, and no rotation is tried again
    std::string error_;
};

}  // namespace br::app
