// Where a frame's drawing time goes, pass by pass, for finding what to make faster. Off unless the
// environment sets BR_PASS_TIMES; then each mark waits for the GPU to finish (so a pass's time is
// its own, not the next one's) and the means per frame are written to stderr when the process ends.
// Waiting slows the frame a little: the figures are for comparing passes, not for frame rates.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace br::app::render {

class PassTimes {
public:
    static PassTimes& instance();
    bool on() const { return on_; }
    // The time since the previous mark is charged to `pass`. A mark of the first pass of a frame
    // starts the frame.
    void mark(const char* pass);
    ~PassTimes();

private:
    PassTimes();
    struct Pass {
        std::string name;
        double seconds = 0;
        long long count = 0;
    };
    bool on_ = false;
    std::chrono::steady_clock::time_point last_{};
    bool started_ = false;
    static constexpr long long kSkippedFrames = 3;
    std::string first_;
    long long frame_ = 0;
    std::vector<Pass> passes_;
};

}  // namespace br::app::render
