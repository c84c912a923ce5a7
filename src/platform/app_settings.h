// Settings of the build that the game reads.
#pragma once

#include <string>

namespace br {

class IAppSettings {
public:
    virtual ~IAppSettings() = default;
    // The application's name as the player sees it.
    virtual std::string productName() const = 0;
};

}  // namespace br
