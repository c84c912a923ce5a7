// The build's settings as a test or a scenario gives them.
#pragma once

#include <string>
#include <utility>

#include "platform/app_settings.h"

namespace br {

// Hands back the three strings given at construction, the same on each call. Either link may be
// left out and then reads as empty. Each getter returns a copy, so a caller may keep or alter it
// without touching the settings.
class FixedAppSettings final : public IAppSettings {
public:
    explicit FixedAppSettings(std::string productName, std::string rateUsLink = {}, std::string moreAppsLink = {})
        : productName_(std::move(productName)),
          rateUsLink_(std::move(rateUsLink)),
          moreAppsLink_(std::move(moreAppsLink)) {}

    std::string productName() const override { return productName_; }
    std::string rateUsLink() const override { return rateUsLink_; }
    std::string moreAppsLink() const override { return moreAppsLink_; }

private:
    std::string productName_;
    std::string rateUsLink_;
    std::string moreAppsLink_;
};

}  // namespace br
