/*
 * Returns a view of one static table, so the lines outlive every caller and nothing needs freeing.
 */
#include "frontend/controls_list.h"

namespace br::app::window {

std::span<const ControlLine> fixedControls() {
    static constexpr ControlLine kLines[] = {
        {"Pause", "Escape", "Start"}, {"Fullscreen", "F11", "-"}, {"Move focus", "Tab, arrows here", "D-pad"},
        {"Choose", "Enter", "A"},     {"Back", "Escape", "B"},
    };
    return kLines;
}

}  // namespace br::app::window
