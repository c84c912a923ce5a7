// A level of the gameplay scene: spawn point, time limit, ordered checkpoints and finish. Activating
// the level starts it: the chosen vehicle is placed at the spawn point and the level clock counts
// down every frame; when it runs out, the level fails.
#pragma once

#include <optional>
#include <vector>

#include "platform/scene.h"
#include "platform/ui.h"

namespace br {

class LevelProperties final : public Component {
public:
    BR_COMPONENT_TYPE("LevelProperties")

    ObjectRef playerTransform;  // spawn pose of the vehicle
    float timedata = 240;       // time limit, seconds
    float _starttime = 0;       // elapsed time of the clock; reset only by reloading the scene
    std::vector<ObjectRef> checkPoint;
    ObjectRef finishLine;

    void describe(Describer& d) override;
    void OnEnable() override;
    void Update() override;  // the level clock

    // Places GameManager.VehicleModels[VehicleNumber] at the spawn point and points the follow
    // camera at it.
    void SpawnPlayer();

    // Under this many seconds left the clock turns red, so a glance tells the driver to hurry.
    static constexpr float kClockWarningSeconds = 10;
    static constexpr Color kClockWarningColour{1, 0.22f, 0.16f, 1};

private:
    void showClockUrgency(Text& clock, float remaining);
    bool reportedNoScreen_ = false;  // the clock reports a missing screen once, not every frame
    std::optional<Color> clockColour_;
};

}  // namespace br
