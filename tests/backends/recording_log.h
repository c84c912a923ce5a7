// A device log that keeps its lines, for checking what a backend reported.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/device_log.h"

namespace br::test {

class RecordingLog : public IDeviceLog {
public:
    void write(std::string_view line) override { lines.emplace_back(line); }
    void diagnostic(std::string_view line) override { diagnostics.emplace_back(line); }

    std::vector<std::string> lines;
    std::vector<std::string> diagnostics;
};

}  // namespace br::test
