// A link opener for tests and headless runs: applies the rules every opener applies
// (platform/web_link_rules.h) and records what it would have opened and what it refused, opening
// nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/device_log.h"
#include "platform/links.h"

namespace br {

class RecordingLinkOpener : public ILinkOpener {
public:
    RecordingLinkOpener() = default;
    // With a log, a refused link writes the same diagnostic line as the desktop opener's.
    explicit RecordingLinkOpener(IDeviceLog& log) : log_(&log) {}

    bool open(std::string_view url) override;

    const std::vector<std::string>& opened() const { return opened_; }
    const std::vector<std::string>& refused() const { return refused_; }

private:
    IDeviceLog* log_ = nullptr;
    std::vector<std::string> opened_;
    std::vector<std::string> refused_;
};

}  // namespace br
