// The settings this build was made with, and the links a release may change without a rebuild.
#pragma once

#include <filesystem>
#include <string>

#include "platform/app_settings.h"
#include "platform/device_log.h"

namespace br {

inline constexpr const char* kDefaultRateUsLink = "https://store.busroute.example/app/bus-route";
inline constexpr const char* kDefaultMoreAppsLink = "https://busroute.example/games";

class BuildSettings : public IAppSettings {
public:
    // The links come from `links.json` in the content folder ({"rateUsLink": ..., "moreAppsLink":
    // ...}, either may be left out) when it is there; a file that cannot be read, or a value that
    // is not an http or https link, keeps the built-in link and writes one diagnostic line saying
    // which file and key.
    BuildSettings() = default;
    BuildSettings(const std::filesystem::path& contentDir, IDeviceLog& log);

    // BR_PRODUCT_NAME of the build (CMake cache value of that name).
    std::string productName() const override;
    std::string rateUsLink() const override { return rateUs_; }
    std::string moreAppsLink() const override { return moreApps_; }

private:
    std::string rateUs_ = kDefaultRateUsLink;
    std::string moreApps_ = kDefaultMoreAppsLink;
};

}  // namespace br
