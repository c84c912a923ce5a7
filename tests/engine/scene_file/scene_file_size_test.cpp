// Scene files and the scene list above the size limit are refused before they are read, with a
// message naming the file, its size and the limit.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/scene_file/scene_file_source.h"
#include "scene_dir.h"
#include "scene_test_components.h"

namespace br::engine::scene_test {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A file of `bytes` that takes no room on disk: reading it would still cost its whole size.
void makeSparse(const fs::path& file, std::uintmax_t bytes) {
    fs::create_directories(file.parent_path());
    { std::ofstream create(file, std::ios::binary); }
    fs::resize_file(file, bytes);
}

class SceneFileSizeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registerSceneTestComponents(); }
    SceneDir dir;
};

TEST_F(SceneFileSizeTest, AFileAboveTheDefaultLimitIsRefusedUnread) {
    // Three gigabytes of zero bytes: read, they would take seconds and twice that in memory.
    makeSparse(dir.path() / "scenes/huge.json", 3ull << 30);
    dir.write("scenes/fine.json", R"({ "objects": [] })");
    dir.writeList({"scenes/fine.json", "scenes/huge.json"});
    EXPECT_THAT(checkContent(dir.path()),
                ElementsAre("scenes/huge.json: is 3221225472 bytes (3072.0 MB), above the limit of 64 MB for scene "
                            "files and the scene list; raise it with --max-scene-file-mb"));
}

TEST_F(SceneFileSizeTest, TheLimitIsASettingAndAFileOfExactlyItsSizeIsRead) {
    const std::string scene = R"({ "objects": [ { "name": "A" } ] })";
    dir.write("scenes/a.json", scene);
    dir.writeList({"scenes/a.json"});
    const SceneFileLimits exact{scene.size()};
    EXPECT_THAT(checkSceneFile(dir.path() / "scenes/a.json", "scenes/a.json", exact), IsEmpty());
    const SceneFileLimits smaller{scene.size() - 1};
    EXPECT_THAT(checkSceneFile(dir.path() / "scenes/a.json", "scenes/a.json", smaller),
                ElementsAre("scenes/a.json: is " + std::to_string(scene.size()) +
                            " bytes (0.0 MB), above the limit of " + std::to_string(scene.size() - 1) +
                            " bytes for scene files and the scene list; raise it with --max-scene-file-mb"));
}

TEST_F(SceneFileSizeTest, ASceneListAboveTheLimitIsRefusedAndLoadsNothing) {
    dir.write("scenes/a.json", R"({ "objects": [] })");
    dir.writeList({"scenes/a.json"});
    SceneFileSource source(dir.path(), SceneFileLimits{16});
    EXPECT_FALSE(source.ok());
    EXPECT_FALSE(source.has(0));
    EXPECT_THAT(source.problems(), ElementsAre(::testing::StartsWith("scenes.json: is ")));
    EXPECT_THAT(source.problems(), ElementsAre(::testing::HasSubstr("above the limit of 16 bytes")));
}

}  // namespace
}  // namespace br::engine::scene_test
