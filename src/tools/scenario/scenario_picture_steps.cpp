#include "tools/scenario/scenario_picture_steps.h"

#include <filesystem>
#include <optional>
#include <string>

#include "session/command_line_numbers.h"
#include "tools/scenario/scenario_values.h"

namespace br::app::scenario {

namespace {

namespace fs = std::filesystem;

// The largest picture: 8K's size. X11 cannot size a window past 32767 pixels, and a software
// rasteriser keeps several buffers of the window's size in memory.
constexpr int kMostWidth = 7680;
constexpr int kMostHeight = 4320;

// "1920x1080" as a size, read as the command line's --window-size is; nullopt when the words are
// not two whole numbers in range.
std::optional<PictureSize> parseSize(const std::string& s) {
    std::string problem;
    const auto typed = readSize(s, 1, kMostWidth, problem);
    if (!typed || typed->height > kMostHeight) return std::nullopt;
    return PictureSize{static_cast<int>(typed->width), static_cast<int>(typed->height)};
}

void stepScreenshot(ScenarioContext& run, const ScenarioLine& l) {
    if (!run.arity(l, 1, 2, "screenshot FILE [WIDTHxHEIGHT]")) return;
    std::optional<PictureSize> size;
    if (l.words.size() == 3) {
        size = parseSize(l.words[2].text);
        if (!size)
            return run.stepError(l, "the size " + quote(l.words[2].text) +
                                        " is not WIDTHxHEIGHT in pixels, such as 1920x1080, from 1x1 to " +
                                        std::to_string(kMostWidth) + "x" + std::to_string(kMostHeight));
    }
    if (!run.picture())
        return run.stepError(l, "this run cannot draw (busroute scenario takes pictures only where a window opens)");
    const fs::path file = l.words[1].text;
    std::string error;
    if (!run.picture()(run.session(), file, size, error))
        run.stepError(l, "no picture of " + quote(file.string()) + ": " + error);
}

}  // namespace

void addPictureSteps(ScenarioSteps& steps) { steps["screenshot"] = &stepScreenshot; }

}  // namespace br::app::scenario
