// The two links of the build come from links.json in the content folder when it is there, and a
// file or value that cannot be used keeps the built-in link with one line naming file and key.
#include <gtest/gtest.h>

#include <fstream>

#include "backends/system/build_settings.h"
#include "platform/null/recording_log.h"
#include "support/temp_dir.h"

namespace br::test {
namespace {

struct Case {
    const char* name;
    const char* file;  // null: no links.json
    std::string rateUs, moreApps;
    int diagnostics;
};

TEST(BuildSettingsLinks, ReadFromTheContentFolderOrKeptBuiltIn) {
    const std::string rate = kDefaultRateUsLink, more = kDefaultMoreAppsLink;
    const Case cases[] = {
        {"absent", nullptr, rate, more, 0},
        {"both", R"({"rateUsLink": "https://a.example/r", "moreAppsLink": "http://b.example/m"})",
         "https://a.example/r", "http://b.example/m", 0},
        {"one left out", R"({"moreAppsLink": "https://b.example/m"})", rate, "https://b.example/m", 0},
        {"not JSON", "{\"rateUsLink\": ", rate, more, 1},
        {"not an object", "[1, 2]", rate, more, 1},
        {"not a web link", R"({"rateUsLink": "file:///etc/passwd", "moreAppsLink": 7})", rate, more, 2},
    };
    for (const Case& c : cases) {
        TempDir content;
        if (c.file) std::ofstream(content.path() / "links.json") << c.file;
        RecordingLog log;
        const BuildSettings settings(content.path(), log);
        EXPECT_EQ(settings.rateUsLink(), c.rateUs) << c.name;
        EXPECT_EQ(settings.moreAppsLink(), c.moreApps) << c.name;
        ASSERT_EQ(static_cast<int>(log.lines().size()), c.diagnostics) << c.name;
        for (const auto& line : log.lines()) EXPECT_NE(line.find("links.json"), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace br::test
