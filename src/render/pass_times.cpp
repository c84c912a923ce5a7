/*
 * Charges the time between successive marks to named passes and prints the means at exit. Each
 * mark closes the interval the previous one opened, so a pass is marked when its drawing is done.
 */
#include "render/pass_times.h"

#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>

namespace br::app::render {

PassTimes& PassTimes::instance() {
    static PassTimes times;
    return times;
}

PassTimes::PassTimes() : on_(std::getenv("BR_PASS_TIMES") != nullptr) {}

void PassTimes::mark(const char* pass) {
    if (!on_) return;
    glFinish();
    const auto now = std::chrono::steady_clock::now();
    if (first_.empty()) first_ = pass;
    // The first name ever marked counts the frames, so recording starts at its fourth mark.
    if (first_ == pass) ++frame_;
    // The first frames compile shaders and read models: they would hide what a frame costs.
    if (frame_ > kSkippedFrames && started_) {
        auto it = passes_.begin();
        while (it != passes_.end() && it->name != pass) ++it;
        // Passes are kept in the order they were first recorded, which is the order of the report.
        if (it == passes_.end()) it = passes_.insert(passes_.end(), Pass{pass});
        it->seconds += std::chrono::duration<double>(now - last_).count();
        ++it->count;
    }
    started_ = true;
    last_ = now;
}

PassTimes::~PassTimes() {
    if (!on_ || passes_.empty()) return;
    double total = 0;
    // Each mean is over the pass's own marks, so the total adds up passes that ran in different
    // numbers of frames.
    for (const Pass& p : passes_) total += p.count ? p.seconds / static_cast<double>(p.count) : 0;
    std::fprintf(stderr, "pass times, mean per frame:\n");
    for (const Pass& p : passes_)
        std::fprintf(stderr, "  %-16s %8.2f ms  (%lld frames)\n", p.name.c_str(),
                     p.count ? 1000 * p.seconds / static_cast<double>(p.count) : 0.0, p.count);
    std::fprintf(stderr, "  %-16s %8.2f ms\n", "all", 1000 * total);
}

}  // namespace br::app::render
