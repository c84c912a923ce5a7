// The device log: plain text lines, exactly as the game writes them.
#pragma once

#include <string_view>

namespace br {

class IDeviceLog {
public:
    virtual ~IDeviceLog() = default;
    // A line written by the game.
    virtual void write(std::string_view line) = 0;
    // A diagnostic of the runtime or a service; carries a prefix of its own so it never mixes with
    // the game's lines.
    virtual void diagnostic(std::string_view line) = 0;
};

// The prefix every diagnostic line carries.
inline constexpr std::string_view kDiagnosticPrefix = "[busroute] ";

}  // namespace br
