// A panel that covers the whole window under every other piece of the UI (a dimming behind a
// menu) can be mixed into the 3D view by its own shaders instead of blended over it afterwards:
// on a software rasteriser that blend touches every pixel of the window a second time.
#pragma once

#include "frontend/ui_view.h"
#include "platform/types.h"

namespace br::app::window {

// Takes such a panel out of the frame (it is left in as a transparent fill, so the frame's
// targets still index it) and returns its colour; captions under a black panel are dimmed in its
// place. Alpha 0, and the frame untouched, when the panel is not a fill over the whole window of
// that size, or something other than captions lies under it.
Color takeVeil(UiFrame& frame, float windowWidth, float windowHeight);

}  // namespace br::app::window
