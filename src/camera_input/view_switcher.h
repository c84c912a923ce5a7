// The player's choice of view while driving: the driving camera (none of `views` shown), then each
// of `views` in turn (a free-look camera, a rigid chase camera, ...), each a camera object drawn
// over the driving camera while it is shown. While a view that looks by mouse (one carrying
// SmoothMouseLook) is shown and the game runs, the pointer is locked and hidden; it is given back
// when the view goes, and SmoothMouseLook itself gives it back while the game is paused. With
// `followDriven`, a view is pointed at the vehicle being driven as it is shown (its CarCamera's
// and smoothFollowPosition's targets), since which bus that is changes with the player's choice.
#pragma once

#include <vector>

#include "platform/scene.h"

namespace br {

class ViewSwitcher final : public Component {
public:
    BR_COMPONENT_TYPE("ViewSwitcher")

    std::vector<ObjectRef> views;
    int current = -1;  // -1: the driving camera
    bool followDriven = true;

    void Start() override { ShowView(current); }
    void Update() override;
    void OnDisable() override;
    // The next view after the current one, wrapping round to the driving camera.
    void NextView();
    // -1 for the driving camera; an index outside `views` is said once and shows the driving camera.
    void ShowView(int index);
    void describe(Describer& d) override {
        d.field("views", views);
        d.field("current", current, FieldRule::atLeast(-1).about("an index of views; -1 the driving camera"));
        d.field("followDriven", followDriven);
        d.op("NextView", this, &ViewSwitcher::NextView);
        d.op("ShowView", this, &ViewSwitcher::ShowView);
    }

private:
    bool looksByMouse() const;
    void pointAtDrivenVehicle(GameObject& view) const;
    void release();
    bool locked_ = false;
};

}  // namespace br
