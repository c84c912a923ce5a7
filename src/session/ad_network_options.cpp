/*
 * Builds the ad network's configuration in layers, each overriding the one before: defaults,
 * settings file, single settings, network state. The first bad file or setting ends it with no
 * configuration.
 */
#include "session/ad_network_options.h"

namespace br::app {

std::optional<AdNetworkConfig> adNetworkFrom(const AdNetworkArguments& arguments, std::string& error) {
    AdNetworkConfig config;
    if (arguments.settingsFile) {
        auto read = sim_ads::readSettingsFile(*arguments.settingsFile, config.settings, error);
        if (!read) {
            error = "--ad-settings " + error;
            return std::nullopt;
        }
        config.settings = *read;
    }
    for (const std::string& setting : arguments.settings) {
        // Splits at the first '=', so a value may contain more of them: "a=b=c" sets a to "b=c".
        const auto eq = setting.find('=');
        if (eq == std::string::npos) {
            error = "--ad \"" + setting + "\" is not NAME=VALUE";
            return std::nullopt;
        }
        if (auto problem = sim_ads::applySetting(config.settings, setting.substr(0, eq), setting.substr(eq + 1));
            !problem.empty()) {
            error = "--ad " + problem;
            return std::nullopt;
        }
    }
    // Offline is applied last and wins when both are given.
    if (arguments.online) config.online = true;
    if (arguments.offline) config.online = false;
    return config;
}

}  // namespace br::app
