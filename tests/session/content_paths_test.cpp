/*
 * Checks where the game looks for its content and how it learns its own path. resolveContentDir
 * takes a folder from the command line first, then BUSROUTE_CONTENT, and otherwise searches from
 * the executable's place. The tests build small folder trees and pass in paths of executables that
 * do not exist, so no game is started.
 */
#include "session/content_paths.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace br::app {
namespace {

// An empty object in scenes.json is enough for the folder to be found as content.
void makeContent(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "scenes.json") << "{}";
}

struct LayoutCase {
    const char* what;
    const char* executable;     // under the temporary folder
    const char* contentFolder;  // the one made, under the temporary folder
};

TEST(ContentPaths, ContentIsFoundFromTheExecutableWhereverTheGameIsStarted) {
    const LayoutCase cases[] = {
        {"installed under a prefix", "prefix/bin/busroute", "prefix/share/busroute/content"},
        {"a build folder beside the content", "build/busroute", "content"},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.what);
        br::test::TempDir dir;
        // An empty value counts as no override, so a variable set on the machine cannot decide the
        // result.
        br::test::ScopedEnv noOverride("BUSROUTE_CONTENT", "");
        makeContent(dir.path() / c.contentFolder);
        EXPECT_EQ(resolveContentDir(std::nullopt, dir.path() / c.executable),
                  std::filesystem::weakly_canonical(dir.path() / c.contentFolder));
    }
}

TEST(ContentPaths, TheCommandLineThenTheEnvironmentComeBeforeTheExecutablesPlace) {
    br::test::TempDir dir;
    makeContent(dir.path() / "prefix/share/busroute/content");
    const auto exe = dir.path() / "prefix/bin/busroute";
    {
        br::test::ScopedEnv env("BUSROUTE_CONTENT", "/from/env");
        // Neither folder under /from is made here: a place named outright is returned as given,
        // even though real content lies under the prefix.
        EXPECT_EQ(resolveContentDir(std::string("/from/cli"), exe), "/from/cli");
        EXPECT_EQ(resolveContentDir(std::nullopt, exe), "/from/env");
    }
}

TEST(ContentPaths, TheRunningExecutableIsReadFromTheKernelNotFromHowItWasNamed) {
    // A game started by name from $PATH gets a bare argv[0]; it must not be taken as the
    // current directory's.
    const auto self = executablePath("busroute");
    EXPECT_TRUE(self.is_absolute()) << self;
    EXPECT_NE(self, std::filesystem::current_path() / "busroute");
}

}  // namespace
}  // namespace br::app
