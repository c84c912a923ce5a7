// Opening web and store links.
#pragma once

#include <string_view>

namespace br {

class ILinkOpener {
public:
    virtual ~ILinkOpener() = default;
    // Opens an http or https link in the desktop's browser. Anything else is refused with a
    // diagnostic line. Returns whether the link was handed to the opener.
    virtual bool open(std::string_view url) = 0;
};

}  // namespace br
