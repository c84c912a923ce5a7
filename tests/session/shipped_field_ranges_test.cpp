// The game's own classes carry the ranges their code relies on, so a scene file giving a bus five
// wheels or an ad an eighth position is refused when it is checked, not built into something else.
#include <gmock/gmock.h>

#include <string>

#include "engine/scene_file/scene_file_source.h"
#include "session/game_classes.h"
#include "support/temp_dir.h"

namespace br::app {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* kFile = "scenes/s.scene.json";

struct RangeCase {
    const char* name;
    std::string object;   // one object of the scene
    std::string problem;  // the one line expected after "scenes/s.scene.json: "; empty: accepted
    friend void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }
};

std::string bus(const std::string& fields) {
    return R"({ "name": "Bus", "components": [ { "type": "VehicleController", "fields": { )" + fields + " } } ] }";
}
std::string adPanel(int position) {
    return R"({ "name": "Canvas", "children": [ { "name": "Ad", "components": [
      { "type": "CustomAdPanel", "fields": { "adPosition": )" +
           std::to_string(position) + " } } ] } ] }";
}
std::string layered(int layer) { return R"({ "name": "Wall", "layer": )" + std::to_string(layer) + " }"; }

class ShippedFieldRanges : public ::testing::TestWithParam<RangeCase> {
protected:
    static void SetUpTestSuite() { registerGameClasses(); }
    test::TempDir dir;
};

TEST_P(ShippedFieldRanges, RefuseWhatTheCodeCannotUseAndAcceptTheRest) {
    const RangeCase& c = GetParam();
    const auto path = dir.write(kFile, R"({ "objects": [ )" + c.object + " ] }");
    if (c.problem.empty())
        EXPECT_THAT(engine::checkSceneFile(path, kFile), IsEmpty());
    else
        EXPECT_THAT(engine::checkSceneFile(path, kFile), ElementsAre(std::string(kFile) + ": " + c.problem));
}

const RangeCase kCases[] = {
    {"FiveWheels", bus(R"("wheelCount": 5)"),
     "Bus [VehicleController.wheelCount]: out of range: allowed 4 or 6, got 5"},
    {"FourWheels", bus(R"("wheelCount": 4)"), ""},
    {"SixWheels", bus(R"("wheelCount": 6)"), ""},
    {"SteerPastFullLock", bus(R"("steerInput": -1.5)"),
     "Bus [VehicleController.steerInput]: out of range: allowed -1 to 1, got -1.5"},
    {"AdPositionSeven", adPanel(7), "Canvas/Ad [CustomAdPanel.adPosition]: out of range: allowed 0 to 6, got 7"},
    {"AdPositionCentre", adPanel(6), ""},
    {"AdPositionTop", adPanel(0), ""},
    {"LayerThirtyTwo", layered(32), "Wall [layer]: out of range: layers run from 0 to 31, got 32"},
    {"LayerThirtyOne", layered(31), ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, ShippedFieldRanges, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace br::app
