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
    if (!ec) written_ = size;
    if (!ec && size >= limit_) rotate();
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
    std::error_code ec;
    std::filesystem::rename(path_, path_.string() + ".1", ec);
    if (ec) {
        // Starting afresh under the same name would empty the only copy of the old log: it is kept
        // and appended to instead, up to what a rotation keeps (twice the limit), and then left be.
        rotationFailed_ = true;
        if (!file_) file_ = std::fopen(path_.c_str(), "a");
        say("[busroute] the log file " + path_.string() + " cannot be rotated (" + ec.message() +
            "); appending to it up to " + std::to_string(2 * limit_ / 1024) +
            " KiB, then the log goes to standard output only; make its folder writable to keep it rotating\n");
        return;
    }
    if (file_) std::fclose(file_);
    file_ = std::fopen(path_.c_str(), "w");
    written_ = 0;
}

// A line of the log's own, to the file and to standard output alike.
void LogFile::say(const std::string& line) {
    if (alsoTo_) {
        std::fputs(line.c_str(), alsoTo_);
        std::fflush(alsoTo_);
    }
    if (file_) {
        std::fputs(line.c_str(), file_);
        std::fflush(file_);
        written_ += line.size();
    }
}

ssize_t LogFile::write(void* self, const char* data, std::size_t size) {
    auto& log = *static_cast<LogFile*>(self);
    if (log.alsoTo_) {
        std::fwrite(data, 1, size, log.alsoTo_);
        std::fflush(log.alsoTo_);
    }
    if (log.rotationFailed_) {
        if (log.file_ && log.written_ + size > 2 * log.limit_) {
            std::fclose(log.file_);
            log.file_ = nullptr;
        }
    } else if (log.written_ + size > log.limit_ && log.written_ > 0) {
        log.rotate();
    }
    if (log.file_) {
        std::fwrite(data, 1, size, log.file_);
        std::fflush(log.file_);
        log.written_ += size;
    }
    return static_cast<ssize_t>(size);
}

}  // namespace br::app
