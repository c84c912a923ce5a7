/*
 * Writes the chunks of an attempt straight to a file descriptor, opening the file at the first
 * append and reporting the first failure only, as failed_ makes later appends return empty without
 * writing.
 */
#include "session/replay/attempt_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace br::replay {

AttemptFile::~AttemptFile() { close(); }

std::string AttemptFile::append(std::string_view bytes) {
    if (failed_) return {};
    if (fd_ < 0) {
        std::filesystem::path temp = file_;
        temp += ".writing";
        fd_ = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd_ < 0) {
            failed_ = true;
            return "cannot write " + temp.string() + ": " + std::strerror(errno);
        }
        // fd_ follows the file through the rename, so later writes land under the final name.
        std::error_code ec;
        std::filesystem::rename(temp, file_, ec);
        if (ec) {
            failed_ = true;
            close();
            std::filesystem::remove(temp, ec);
            return "cannot put the replay at " + file_.string() + ": " + ec.message();
        }
    }
    // write may take only part of the bytes, say 4096 of 10000; the loop then sends the other
    // 5904.
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            failed_ = true;
            const std::string why = n < 0 ? std::strerror(errno) : "nothing written";
            close();
            return "cannot write " + file_.string() + " (is the disk full?): " + why;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

void AttemptFile::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

}  // namespace br::replay
