/*
 * Passes failure reports from a static call to the component that Awake registered, which accepts
 * only one cause.
 */
#include "game_common/fail_reason.h"

#include <cctype>

namespace br {

Ref<FailReason> FailReason::instance;

void FailReason::Awake() {
    if (!instance) instance = Ref<FailReason>(this);
}

std::string FailReason::leftArea(std::string_view area) {
    std::string name(area);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (name.empty()) return "The bus left the road.";
    return "The bus left the " + name + ".";
}

void FailReason::note(const std::string& why) {
    FailReason* line = instance.get();
    if (!line || line->noted_) return;
    // Set before the label is looked up, so a missing label still uses up the first cause.
    line->noted_ = true;
    if (Text* text = line->reasonText.get()) text->setText(why);
}

}  // namespace br
