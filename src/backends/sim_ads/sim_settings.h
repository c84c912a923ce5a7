// How the simulated ad network answers: its latency, how often it fills a request and how a
// request it does not fill fails, the seed of its draws, and how long a rewarded ad must be watched.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace br::sim_ads {

enum class Failure { NoFill, NetworkError, InternalError };

struct SimAdSettings {
    // No real network answers faster, so a handler attached in the frame after a request is in place.
    static constexpr int kMinLatencyMs = 100;
    int latencyMs = 300;
    double fillRate = 1.0;  // the share of loads that are filled; the default shows every ad kind
    Failure failure = Failure::NoFill;
    std::uint32_t seed = 1;
    double rewardSeconds = 5.0;  // the countdown of the rewarded kinds
};

// Applies one setting by its name ("latency-ms", "fill-rate", "failure", "seed",
// "reward-seconds"). An empty result means applied; otherwise it says what is wrong.
std::string applySetting(SimAdSettings& settings, std::string_view name, std::string_view value);

// Reads a JSON object of settings by the same names. Errors name the file and the setting.
std::optional<SimAdSettings> readSettingsFile(const std::filesystem::path& file, SimAdSettings base,
                                              std::string& error);

std::string_view failureName(Failure failure);

}  // namespace br::sim_ads
