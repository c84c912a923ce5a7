// Opens web links through the desktop's opener program (xdg-open), started directly with the link
// as its one argument: no shell ever sees the link.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "platform/device_log.h"
#include "platform/links.h"

namespace br {

class DesktopLinkOpener : public ILinkOpener {
public:
    // `opener` is looked up on PATH unless it holds a '/'.
    explicit DesktopLinkOpener(IDeviceLog& log, std::string opener = "xdg-open");

    // Starts the opener for an http or https link and returns at once; the opener is reaped in the
    // background when it exits. Anything else, or a failure to start, writes one diagnostic line
    // and returns false.
    bool open(std::string_view url) override;

    // Waits until every opener started by this object has exited; false if some still run when
    // the timeout passes. The game never needs it; tests and an orderly shutdown do.
    bool waitForOpeners(std::chrono::milliseconds timeout);

private:
    struct Running;  // shared with the reaper threads, which may outlive this object

    IDeviceLog& log_;
    std::string opener_;
    std::shared_ptr<Running> running_;
};

}  // namespace br
