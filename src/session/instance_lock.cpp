#include "session/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace br::app {

namespace {

// Built by appending: GCC 12 warns falsely about a chain of + here.
std::string quoted(const std::filesystem::path& path) {
    std::string out = "\"";
    out += path.string();
    out += '"';
    return out;
}

// The process id the holder wrote, or empty when the file holds none (it is written just after the
// lock is taken, so a holder that has only just started may not have written it yet).
std::string holderId(int fd) {
    char buffer[32] = {};
    const ssize_t got = pread(fd, buffer, sizeof buffer - 1, 0);
    if (got <= 0) return {};
    std::string id(buffer, static_cast<std::size_t>(got));
    while (!id.empty() && (id.back() == '\n' || id.back() == ' ')) id.pop_back();
    if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos) return {};
    return id;
}

}  // namespace

InstanceLock::InstanceLock(const std::filesystem::path& dataDir) {
    const auto file = dataDir / kInstanceLockFileName;
    // O_NOFOLLOW: a symlink planted under the lock's name is not followed to some other file.
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd_ < 0) {
        message_ = "cannot open the lock file " + quoted(file) + " (" + std::strerror(errno) + ")";
        return;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK) {
            message_ = "cannot lock " + quoted(file) + " (" + std::strerror(errno) + ")";
            ::close(fd_);
            fd_ = -1;
            return;
        }
        const std::string id = holderId(fd_);
        outcome_ = Outcome::Taken;
        message_ = "another busroute" + (id.empty() ? std::string() : " (process " + id + ")") +
                   " is already playing with the data directory " + quoted(dataDir) +
                   "; close that one first, or pass --data-dir DIR to play with other saved data";
        ::close(fd_);
        fd_ = -1;
        return;
    }
    outcome_ = Outcome::Held;
    const std::string id = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd_, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(fd_, id.data(), id.size(), 0);
    }
}

InstanceLock::~InstanceLock() {
    if (fd_ >= 0) ::close(fd_);  // drops the lock
}

}  // namespace br::app
