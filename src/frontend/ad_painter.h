// Draws the simulated network's ads over the UI: banners as marked plates, and a full-screen ad as
// an overlay with its title, the countdown of a rewarded kind and a close button.
#pragma once

#include "frontend/ad_layout.h"

struct ImDrawList;
struct ImFont;

namespace br::app::window {

void paintAds(const AdFrame& frame, float windowWidth, float windowHeight, float scale, ImDrawList& list, ImFont* font);

}  // namespace br::app::window
