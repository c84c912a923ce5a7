// Settings of the build that the game reads.
#pragma once

#include <string>

namespace br {

class IAppSettings {
public:
    virtual ~IAppSettings() = default;
    // The application's name as the player sees it.
    virtual std::string productName() const = 0;
    // The program's page in the app store, where a player rates it.
    virtual std::string rateUsLink() const = 0;
    // A web page listing the maker's other programs.
    virtual std::string moreAppsLink() const = 0;
};

}  // namespace br
