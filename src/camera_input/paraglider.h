// A paraglider prop that rises once its vehicle goes faster than 5 miles per hour: it sets the
// animator's "Rise" every frame from the CarMotor on the same object.
#pragma once

#include "camera_input/car_motor.h"
#include "camera_input/report_once.h"
#include "platform/animation.h"
#include "platform/scene.h"

namespace br {

class Paraglider final : public Component {
public:
    BR_COMPONENT_TYPE("Paraglider")

    Ref<Animator> paraglider;
    Ref<CarMotor> carMotor;

    void Start() override { carMotor = Ref<CarMotor>(GetComponent<CarMotor>()); }
    void Update() override;
    void describe(Describer& d) override { d.field("paraglider", paraglider); }

private:
    ReportOnce missing_;
};

}  // namespace br
