// The device log keeps its lines for reading back, or, told not to, only echoes them and hands them
// to its listener, so a long run that nobody reads back holds nothing for its log.
#include "platform/null/recording_log.h"

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace br::engine {
namespace {

TEST(RecordingLog, KeepsLinesUnlessToldNotToButEchoesAndListensEitherWay) {
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "keeping" : "not keeping");
        std::FILE* echo = std::tmpfile();
        ASSERT_NE(echo, nullptr);
        RecordingLog log(echo);
        std::vector<std::string> heard;
        log.setListener([&](const std::string& line) { heard.push_back(line); });
        log.write("before");
        log.setKeeping(keep);
        log.write("one");
        log.diagnostic("two");

        const std::string two = std::string(kDiagnosticPrefix) + "two";
        EXPECT_EQ(heard, (std::vector<std::string>{"before", "one", two}));
        if (keep)
            EXPECT_EQ(log.lines(), (std::vector<std::string>{"before", "one", two}));
        else
            EXPECT_TRUE(log.lines().empty()) << "what was kept before is let go too";
        std::rewind(echo);
        char text[128] = {};
        const std::size_t n = std::fread(text, 1, sizeof text - 1, echo);
        EXPECT_EQ(std::string(text, n), "before\none\n" + two + "\n");
        std::fclose(echo);
    }
}

}  // namespace
}  // namespace br::engine
