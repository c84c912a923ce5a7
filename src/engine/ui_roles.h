// What a UI object is for, said in the scene so the window can treat it so: the controls drawn for
// touch play, the button that answers a panel's Enter, the line that tells the driving keys. They
// carry no behaviour of their own; the front end reads them.
#pragma once

#include "platform/describe.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace br::engine {

// The object and everything under it are on-screen controls for touch play (the driving buttons,
// Lift, View). While the player drives with the keys or a pad the window neither draws them nor
// lets the pointer reach them; the objects stay active, so the keys still press those buttons.
class TouchControls final : public Component {
public:
    BR_COMPONENT_TYPE("TouchControls")
    void describe(Describer&) override {}
};

// The button of a panel that Enter or a pad's A answers: when the panel opens, the window's focus
// goes to it. On the panel's own object.
class DefaultButton final : public Component {
public:
    BR_COMPONENT_TYPE("DefaultButton")
    void describe(Describer& d) override { d.field("button", button); }
    Ref<Button> button;
};

// A text the window fills with the driving keys as the player has bound them.
class DrivingKeysLine final : public Component {
public:
    BR_COMPONENT_TYPE("DrivingKeysLine")
    void describe(Describer&) override {}
};

}  // namespace br::engine
