// A device log that keeps every line (unless told not to), and can echo each one to a stream as it
// is written: every game session's log (the autopilot and the scenario runner read it back), and
// the tests'.
#pragma once

#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device_log.h"

namespace br {

class RecordingLog final : public IDeviceLog {
public:
    explicit RecordingLog(std::FILE* echo = nullptr) : echo_(echo) {}

    void write(std::string_view line) override { add(std::string(line)); }
    void diagnostic(std::string_view line) override { add(std::string(kDiagnosticPrefix) + std::string(line)); }

    // Every line so far, diagnostics with their prefix.
    const std::vector<std::string>& lines() const { return lines_; }
    void clear() { lines_.clear(); }
    // Without keeping, lines are only echoed and handed to the listener: a run that nobody reads
    // back (a long headless one) then holds no memory for its log.
    void setKeeping(bool keep) {
        std::lock_guard lock(lock_);
        keep_ = keep;
        if (!keep) std::vector<std::string>().swap(lines_);
    }
    // Called with every line as it is written.
    void setListener(std::function<void(const std::string&)> listener) { listener_ = std::move(listener); }

private:
    // The ad network's thread writes lines too; one writer at a time keeps lines whole.
    void add(std::string line) {
        std::lock_guard lock(lock_);
        if (echo_) {
            std::fwrite(line.data(), 1, line.size(), echo_);
            std::fputc('\n', echo_);
            std::fflush(echo_);
        }
        if (listener_) listener_(line);
        if (keep_) lines_.push_back(std::move(line));
    }
    std::FILE* echo_;
    bool keep_ = true;
    std::function<void(const std::string&)> listener_;
    std::vector<std::string> lines_;
    std::mutex lock_;
};

}  // namespace br
