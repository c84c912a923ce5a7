// A level set-up driven by stored keys: control scheme, vehicle and level come from "Controls",
// "SelectedCar" and "LevelNumber" when the object is enabled.
#pragma once

#include <vector>

#include "platform/scene.h"

namespace br {

class M_LevelManager final : public Component {
public:
    BR_COMPONENT_TYPE("M_LevelManager")

    ObjectRef _arrows;
    ObjectRef _wheel;
    ObjectRef _321Canvas;
    ObjectRef _321Panel;
    ObjectRef _carCamera;
    std::vector<int> _checkpointsInEachLevel;
    std::vector<ObjectRef> _levels;  // the checkpoints of a level are the children of its first child
    std::vector<ObjectRef> PlayerPositions;
    std::vector<ObjectRef> CamerPositions;
    std::vector<ObjectRef> PlayerVehicles;
    int _selectedCarIndex = 0;
    int _selectedCarCamerIndex = 0;
    int _selectedLevelIndex = 0;  // keeps its value between enablings
    ObjectRef Envirenonment;

    void describe(Describer& d) override;
    void OnEnable() override;

private:
    int storedLevelIndex(bool report);
    void enableCheckpointColliders();
    void placeAt(GameObject& object, const std::vector<ObjectRef>& poses, int index, const char* field);
};

}  // namespace br
