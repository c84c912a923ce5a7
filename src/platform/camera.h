// A view into the scene: the front end draws through the active camera (enabled, on an object active
// in the hierarchy) of highest depth, so a camera switched on over another (the boarding camera over
// the follow camera) takes the picture while it is on.
#pragma once

#include "platform/scene.h"

namespace br {

class Camera : public Component {
public:
    static constexpr const char* kTypeName = "Camera";
    // Vertical, in degrees.
    virtual float fieldOfView() const = 0;
    virtual void setFieldOfView(float degrees) = 0;
    // Of two active cameras the one of higher depth is drawn through.
    virtual float depth() const = 0;
    virtual void setDepth(float depth) = 0;
};

}  // namespace br
