// A long headless run holds what it needs and nothing more: one process plays a thousand levels
// with the autopilot, and its resident memory after the thousandth is within 2 MB of what it was
// after the hundredth (by then every scene, buffer and pool a level uses has been made once).
#include "tools/drive/level_soak.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace br::app {
namespace {

TEST(LevelSoak, ResidentMemoryGrowsAtMostTwoMegabytesFromLevel100To1000) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // A sanitizer holds freed memory back and keeps shadow memory of its own: what is resident then
    // says nothing of the game's, and a thousand levels take it beyond any time a suite can give.
    GTEST_SKIP() << "resident memory is measured in a build without a sanitizer";
#endif
    test::TempDir data;
    SoakOptions options;
    options.start.contentDir = std::filesystem::path(BR_SOURCE_DIR) / "content";
    options.start.dataDir = data.path();
    options.start.echoLog = nullptr;
    options.levels = 1000;
    options.readAt = {100, 1000};
    const std::vector<SoakReading> readings = playLevels(options);
    ASSERT_EQ(readings.size(), 2u) << "the game stopped before a thousand levels were played";
    const long grown = readings[1].residentKb - readings[0].residentKb;
    EXPECT_LE(grown, 2 * 1024) << "resident " << readings[0].residentKb << " kB after level 100, "
                               << readings[1].residentKb << " kB after level 1000";
}

}  // namespace
}  // namespace br::app
