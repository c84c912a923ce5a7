/*
 * Checks how adNetworkFrom turns command-line arguments into an ad network configuration. A
 * settings file is read first, NAME=VALUE settings are then applied over it in order, and the
 * online and offline flags fill an optional network state. On failure it returns no value and puts
 * the reason in the error string passed in.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "session/ad_network_options.h"
#include "support/temp_dir.h"

namespace br::app {
namespace {

TEST(AdNetworkOptions, SettingsComeFromTheFileThenTheCommandLineInOrder) {
    test::TempDir dir;
    const auto file = dir.path() / "ads.json";
    // The unnamed stream closes at the end of this statement, so the text is on disk before
    // adNetworkFrom reads it.
    std::ofstream(file) << R"({"latency-ms": 400, "fill-rate": 0.5})";
    AdNetworkArguments args;
    args.settingsFile = file.string();
    args.settings = {"fill-rate=0.75", "seed=42", "fill-rate=0.9"};
    std::string error;
    const auto config = adNetworkFrom(args, error);
    ASSERT_TRUE(config.has_value()) << error;
    EXPECT_EQ(config->settings.latencyMs, 400);
    // The file gives 0.5, then 0.75 and 0.9 follow, so the last one wins; latency-ms stands in the
    // file alone and keeps its 400.
    EXPECT_EQ(config->settings.fillRate, 0.9);
    EXPECT_EQ(config->settings.seed, 42u);
    EXPECT_FALSE(config->online.has_value());  // the machine's own network state
}

TEST(AdNetworkOptions, OnlineAndOfflineSetTheNetworkState) {
    std::string error;
    AdNetworkArguments args;
    args.offline = true;
    EXPECT_EQ(adNetworkFrom(args, error)->online, false);
    // A fresh struct clears offline, so the next call sees online alone.
    args = {};
    args.online = true;
    EXPECT_EQ(adNetworkFrom(args, error)->online, true);
}

TEST(AdNetworkOptions, BadSettingsNameTheOptionAndTheValue) {
    struct Case {
        const char* setting;
        const char* says;
    };
    for (const Case& c : {Case{"fill-rate", "--ad \"fill-rate\" is not NAME=VALUE"},
                          Case{"fill-rate=1.5", "--ad fill-rate \"1.5\" is not a number from 0 to 1"},
                          Case{"latency-ms=50", "--ad latency-ms \"50\" is not a whole number of milliseconds"},
                          Case{"colour=red", "--ad unknown ad network setting \"colour\""}}) {
        AdNetworkArguments args;
        args.settings = {c.setting};
        std::string error;
        EXPECT_FALSE(adNetworkFrom(args, error).has_value()) << c.setting;
        // rfind from position 0 can match only at the start, so the message must begin with this
        // text but may go on after it.
        EXPECT_EQ(error.rfind(c.says, 0), 0u) << error;
    }
    AdNetworkArguments args;
    test::TempDir dir;
    std::ofstream(dir.path() / "bad.json") << "{";
    args.settingsFile = (dir.path() / "bad.json").string();
    std::string error;
    EXPECT_FALSE(adNetworkFrom(args, error).has_value());
    EXPECT_NE(error.find("--ad-settings " + (dir.path() / "bad.json").string()), std::string::npos) << error;
}

}  // namespace
}  // namespace br::app
