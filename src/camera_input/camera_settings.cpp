/*
 * Multiplies the main camera's field of view by height / width * 0.5625: 1080x1920 gives 1,
 * 1080x2400 gives 1.25.
 */
#include "camera_input/camera_settings.h"

#include "platform/runtime.h"
#include "platform/input_screen.h"

namespace br {

void CameraSettings::Start() {
    const IScreen& screen = *services().screen;
    Camera* main = screen.mainCamera();
    if (!main) return missing_(*this, "no camera is on to fit to the screen");
    const float factor = static_cast<float>(screen.height()) / static_cast<float>(screen.width());
    main->setFieldOfView(main->fieldOfView() * factor * refRatio());
}

}  // namespace br
