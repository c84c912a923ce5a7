#include "session/log_file.h"

#include <sys/types.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <utility>

namespace br::app {

std::optional<std::filesystem::path> logFilePath() {
    const char* state = std::getenv("XDG_STATE_HOME");
    // The XDG rules take only an absolute XDG_STATE_HOME; a relative one is ignored.
    if (state && *state && state[0] == '/') return std::filesystem::path(state) / "busroute" / kLogFileName;
    const char* home = std::getenv("HOME");
    if (home && *home) return std::filesystem::path(home) / ".local" / "state" / "busroute" / kLogFileName;
    return std::nullopt;
}

LogFile::LogFile(std::filesystem::path file, std::FILE* alsoTo, std::uintmax_t limit)
    : path_(std::move(file)), alsoTo_(alsoTo), limit_(limit) {
    std::error_code ec;
    std::filesystem::create_directories(path_.parent_path(), ec);
    const auto size = std::filesystem::file_size(path_, ec);
    if (!ec && size >= limit_) rotate();
    else if (!ec) written_ = size;
    if (!file_) file_ = std::fopen(path_.c_str(), "a");
    if (!file_) {
        error_ = "the log file " + path_.string() + " cannot be opened (" + std::strerror(errno) + ")";
        return;
    }
    cookie_io_functions_t io{};
    io.write = &LogFile::write;
    tee_ = fopencookie(this, "w", io);
    if (tee_) setvbuf(tee_, nullptr, _IOLBF, 0);
}

LogFile::~LogFile() {
    if (tee_) std::fclose(tee_);  // flushes through write() while file_ is still open
    if (file_) std::fclose(file_);
}

void LogFile::rotate() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    std::error_code ec;
    std::filesystem::rename(path_, path_.string() + ".1", ec);
    file_ = std::fopen(path_.c_str(), "w");
    written_ = 0;
}

ssize_t LogFile::write(void* self, const char* data, std::size_t size) {
    auto& log = *static_cast<LogFile*>(self);
    if (log.alsoTo_) {
        std::fwrite(data, 1, size, log.alsoTo_);
        std::fflush(log.alsoTo_);
    }
    if (log.written_ + size > log.limit_ && log.written_ > 0) log.rotate();
    if (log.file_) {
        std::fwrite(data, 1, size, log.file_);
        std::fflush(log.file_);
        log.written_ += size;
    }
    return static_cast<ssize_t>(size);
}

}  // namespace br::app
