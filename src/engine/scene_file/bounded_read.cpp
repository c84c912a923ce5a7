#include "engine/scene_file/bounded_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace br::engine {

namespace {

std::string megabytes(std::uintmax_t bytes) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / static_cast<double>(kBytesPerMegabyte));
    return text;
}

// A limit that is not a whole number of megabytes is given in bytes, so the message never rounds
// it.
std::string limitText(std::uintmax_t maxBytes) {
    if (maxBytes % kBytesPerMegabyte == 0) return std::to_string(maxBytes / kBytesPerMegabyte) + " MB";
    return std::to_string(maxBytes) + " bytes";
}

std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// Closes the descriptor however the read ends.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// The one reader behind both entry points. `limitFor` ends the too-large message; `unreadable` is
// what a file that cannot be read is said to be (with the reason after it when `withReason`).
ReadResult readAtMost(const std::filesystem::path& file, std::uintmax_t maxBytes, const std::string& limitFor,
                      bool withReason, std::string& text, std::string& problem) {
    text.clear();
    const auto cannot = [&](int error) {
        problem = "cannot be read";
        if (withReason) problem += std::string(" (") + std::strerror(error) + ")";
        return ReadResult::Unreadable;
    };
    // Opened without waiting, and looked at through the descriptor that is then read: a pipe or a
    // device under the name (which would block, or never end) is refused before a byte is read,
    // and nothing can be swapped in between the look and the read.
    const Descriptor in{::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (in.fd < 0) return cannot(errno);
    struct stat st {};
    if (::fstat(in.fd, &st) != 0) return cannot(errno);
    if (!S_ISREG(st.st_mode)) {
        problem = withReason ? "is " + kindOf(st.st_mode) + ", not a file of its own" : "cannot be read";
        return ReadResult::Unreadable;
    }
    const auto size = static_cast<std::uintmax_t>(st.st_size);
    if (size > maxBytes) {
        problem = "is " + std::to_string(size) + " bytes (" + megabytes(size) + "), above the limit of " +
                  limitText(maxBytes) + limitFor;
        return ReadResult::TooLarge;
    }
    text.resize(static_cast<std::size_t>(size));
    std::size_t got = 0;
    // A file that grew after its size was taken is held to the limit all the same.
    for (;;) {
        if (got == text.size()) {
            if (got > maxBytes) {
                problem = "grew while it was read to more than the limit of " + limitText(maxBytes) + limitFor;
                text.clear();
                return ReadResult::TooLarge;
            }
            text.resize(text.size() + 4096);
        }
        const ssize_t n = ::read(in.fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int error = errno;
            text.clear();
            return cannot(error);
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    text.resize(got);
    if (text.size() > maxBytes) {
        problem = "grew while it was read to more than the limit of " + limitText(maxBytes) + limitFor;
        text.clear();
        return ReadResult::TooLarge;
    }
    return ReadResult::Read;
}

}  // namespace

ReadResult readBoundedFile(const std::filesystem::path& file, std::uintmax_t maxBytes, std::string& text,
                           std::string& problem) {
    return readAtMost(file, maxBytes, " for scene files and the scene list; raise it with --max-scene-file-mb", false,
                      text, problem);
}

ReadResult readCappedFile(const std::filesystem::path& file, std::uintmax_t maxBytes, std::string_view what,
                          std::string& text, std::string& problem) {
    return readAtMost(file, maxBytes, " for " + std::string(what), true, text, problem);
}

}  // namespace br::engine
