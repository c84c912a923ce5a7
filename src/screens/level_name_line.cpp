#include "screens/level_name_line.h"

#include <string>

#include "progress/game_manager.h"
#include "progress/level_properties.h"
#include "progress/level_title.h"

namespace br {

namespace {

// The title of the level at the manager's index; empty before a manager starts, for an index outside
// its list (a store written by a build with more levels) or a level without a title.
std::string activeTitle() {
    const GameManager* manager = GameManager::instance.get();
    if (!manager) return {};
    const int index = GameManager::LevelNumber;
    if (index < 0 || static_cast<size_t>(index) >= manager->levels.size()) return {};
    const LevelProperties* level = manager->levels[static_cast<size_t>(index)].get();
    if (!level) return {};
    const auto* title = level->GetComponent<LevelTitle>();
    return title ? title->title : std::string();
}

}  // namespace

void LevelNameLine::show() {
    Text* text = label.get();
    if (!text) return;
    // Written only when it changes: a label's text is what the window lays out again.
    std::string title = activeTitle();
    if (text->text() != title) text->setText(std::move(title));
}

}  // namespace br
