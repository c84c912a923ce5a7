#include "camera_input/view_switcher.h"

#include "camera_input/smooth_mouse_look.h"
#include "game_common/scene_checks.h"
#include "platform/input.h"
#include "platform/runtime.h"

namespace br {

void ViewSwitcher::ShowView(int index) {
    const int count = static_cast<int>(views.size());
    if (index < -1 || index >= count) {
        reportProblem(*this, outOfRangeMessage("views", index, views.size()) + "; the driving camera is shown");
        index = -1;
    }
    current = index;
    for (int i = 0; i < count; ++i)
        if (GameObject* view = views[static_cast<std::size_t>(i)].get()) view->SetActive(i == current);
    if (!looksByMouse()) release();
}

void ViewSwitcher::NextView() {
    const int count = static_cast<int>(views.size());
    ShowView(current + 1 < count ? current + 1 : -1);
}

bool ViewSwitcher::looksByMouse() const {
    if (current < 0 || current >= static_cast<int>(views.size())) return false;
    GameObject* view = views[static_cast<std::size_t>(current)].get();
    return view && view->activeInHierarchy() && view->GetComponent<SmoothMouseLook>();
}

void ViewSwitcher::Update() {
    // Paused, the look gives the pointer back every frame; taking it again waits for the game.
    if (!looksByMouse() || runtime().time().timeScale() <= 0) return;
    IInput& input = *services().input;
    input.setPointerLocked(true);
    input.setPointerVisible(false);
    locked_ = true;
}

void ViewSwitcher::release() {
    if (!locked_) return;
    locked_ = false;
    IInput& input = *services().input;
    input.setPointerLocked(false);
    input.setPointerVisible(true);
}

void ViewSwitcher::OnDisable() { release(); }

}  // namespace br
