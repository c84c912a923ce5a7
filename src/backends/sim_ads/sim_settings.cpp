/*
 * Turns text into checked ad settings, one name and value at a time or from a JSON file. The file
 * route reads the whole file within a size limit, parses it, and passes each entry as text to the
 * same applySetting that single values use, so both ways share one set of ranges and messages. Bad
 * values come back as messages, not exceptions.
 */
#include "backends/sim_ads/sim_settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <sstream>

#include <nlohmann/json.hpp>

namespace br::sim_ads {

namespace {

template <class T>
bool parseNumber(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // The whole text must be used up: in "100ms" parsing stops at the m and the value is refused.
    // Empty text and a leading plus or space fail too.
    return ec == std::errc() && ptr == end;
}

std::string quoted(std::string_view value) { return "\"" + std::string(value) + "\""; }

}  // namespace

std::string_view failureName(Failure failure) {
    switch (failure) {
        case Failure::NoFill: return "no-fill";
        case Failure::NetworkError: return "network-error";
        case Failure::InternalError: return "internal-error";
    }
    return "no-fill";
}

// An empty return means success; otherwise it is the message, and `settings` is left as it was.
std::string applySetting(SimAdSettings& settings, std::string_view name, std::string_view value) {
    if (name == "latency-ms") {
        long long ms = 0;
        if (!parseNumber(value, ms) || ms < SimAdSettings::kMinLatencyMs || ms > 600'000)
            return "latency-ms " + quoted(value) + " is not a whole number of milliseconds from 100 to 600000";
        settings.latencyMs = static_cast<int>(ms);
        return {};
    }
    if (name == "fill-rate") {
        double rate = 0;
        // from_chars accepts "nan" and "inf". NaN compares false with both bounds, so without
        // isfinite it would pass as a rate.
        if (!parseNumber(value, rate) || !std::isfinite(rate) || rate < 0 || rate > 1)
            return "fill-rate " + quoted(value) + " is not a number from 0 to 1";
        settings.fillRate = rate;
        return {};
    }
    if (name == "failure") {
        for (Failure f : {Failure::NoFill, Failure::NetworkError, Failure::InternalError})
            if (value == failureName(f)) {
                settings.failure = f;
                return {};
            }
        return "failure " + quoted(value) + " is not one of no-fill, network-error, internal-error";
    }
    if (name == "seed") {
        // Parsed wider than the 32 bits it is stored in, so 4294967296 is seen as too large
        // instead of wrapping to 0. A minus sign does not parse for an unsigned type.
        unsigned long long seed = 0;
        if (!parseNumber(value, seed) || seed > 0xFFFFFFFFull)
            return "seed " + quoted(value) + " is not a whole number from 0 to 4294967295";
        settings.seed = static_cast<std::uint32_t>(seed);
        return {};
    }
    if (name == "reward-seconds") {
        double s = 0;
        if (!parseNumber(value, s) || !std::isfinite(s) || s < 0 || s > 3600)
            return "reward-seconds " + quoted(value) + " is not a number from 0 to 3600";
        settings.rewardSeconds = s;
        return {};
    }
    return "unknown ad network setting " + quoted(name) +
           " (known: latency-ms, fill-rate, failure, seed, reward-seconds)";
}

namespace {

// Far above any settings file (a few lines); a file past it is refused unread.
constexpr std::size_t kMostSettingsBytes = 1024 * 1024;

// Closes the file on each way out of readSmallFile. It must not be copied, as both copies would
// close the same descriptor.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// The whole file, or nullopt with `problem` set. Looked at through the descriptor that is read, and
// opened without waiting: a pipe or a device under the name (/dev/zero never ends) is refused unread.
std::optional<std::string> readSmallFile(const std::filesystem::path& file, std::string& problem) {
    const Descriptor in{::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    struct stat st {};
    if (in.fd < 0 || ::fstat(in.fd, &st) != 0) {
        problem = std::string("cannot be read (") + std::strerror(errno) + ")";
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        problem = S_ISDIR(st.st_mode)                          ? "is a folder, not a file of its own"
                  : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? "is a device, not a file of its own"
                  : S_ISFIFO(st.st_mode)                       ? "is a pipe, not a file of its own"
                                                               : "is not a regular file";
        return std::nullopt;
    }
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(in.fd, buffer, sizeof buffer);
        // A signal interrupted the read before any data came; nothing is lost by trying again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            problem = std::string("cannot be read (") + std::strerror(errno) + ")";
            return std::nullopt;
        }
        if (n == 0) return text;
        // Counted on the bytes read, not on st_size, so a file growing meanwhile is caught too.
        // Exactly 1048576 bytes still pass.
        if (text.size() + static_cast<std::size_t>(n) > kMostSettingsBytes) {
            problem = "is above the limit of 1 MB for ad network settings";
            return std::nullopt;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
}

}  // namespace

// `base` is a copy, so an entry that fails halfway leaves the caller's settings untouched and no
// partly changed set is returned. Names absent from the file keep their value from `base`.
std::optional<SimAdSettings> readSettingsFile(const std::filesystem::path& file, SimAdSettings base,
                                              std::string& error) {
    std::string problem;
    const auto text = readSmallFile(file, problem);
    if (!text) {
        error = file.string() + ": " + problem;
        return std::nullopt;
    }
    // With exceptions off, bad JSON gives a discarded value, which is tested next.
    const auto json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        error = file.string() + ": not a JSON object of ad network settings";
        return std::nullopt;
    }
    for (const auto& [name, value] : json.items()) {
        std::string valueText;
        // Numbers go back to text to take the same path as strings: 0.5 becomes "0.5". A
        // latency-ms written as 1500.0 is refused, since whole-number parsing stops at the point.
        if (value.is_string())
            valueText = value.get<std::string>();
        else if (value.is_number())
            valueText = value.dump();
        else {
            error = file.string() + ": " + name + " must be a number or a string";
            return std::nullopt;
        }
        if (auto problem = applySetting(base, name, valueText); !problem.empty()) {
            error = file.string() + ": " + problem;
            return std::nullopt;
        }
    }
    return base;
}

}  // namespace br::sim_ads
