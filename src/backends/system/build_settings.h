// The settings this build was made with.
#pragma once

#include "platform/app_settings.h"

namespace br {

class BuildSettings : public IAppSettings {
public:
    // BR_PRODUCT_NAME of the build (CMake cache value of that name).
    std::string productName() const override;
};

}  // namespace br
