// The window front end is a module of its own, loaded only when a window is wanted: a headless run
// maps none of the window's, sound's or desktop's libraries, and a game whose module is missing,
// damaged or from another build says which file it looked at and what to do, and still plays headless.
#include <gmock/gmock.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

#include "support/run_busroute.h"
#include "support/temp_dir.h"

namespace br::app {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

const std::string kContent = (fs::path(BR_SOURCE_DIR) / "content").string();
const std::string kInstalledModule = BR_WINDOW_MODULE_DESTINATION "/busroute-window.so";

// Libraries of the window, the sound servers, the display servers and the desktop: what the module
// brings. The executable's own (SQLite, Bullet, simdjson, the C++ runtime) are none of them.
const std::regex kWindowLibrary(
    "busroute-window|libSDL2|libepoxy|libimgui|libGL|libEGL|libX11|libxcb|libwayland|libdecor|libxkbcommon|"
    "libpulse|libasound|libsndfile|libgio|libglib|libgobject|libdbus|libnotify|libgdk");

std::set<std::string> windowLibrariesIn(const std::set<std::string>& files) {
    std::set<std::string> found;
    for (const auto& f : files)
        if (std::regex_search(f, kWindowLibrary)) found.insert(f);
    return found;
}

std::string joined(const std::set<std::string>& names) {
    std::string text;
    for (const auto& n : names) text += n + "\n";
    return text;
}

// Every shared object the dynamic loader opened over a whole headless run, at start or later by
// dlopen, as its LD_DEBUG=files trace names them.
TEST(HeadlessRun, OpensNoWindowSoundOrDesktopLibraryFromStartToEnd) {
    const test::TempDir data;
    test::BusrouteExtras traced;
    traced.set = {"LD_DEBUG=files"};
    const auto run = test::runBusroute(
        {"--headless", "--seconds", "20", "--content", kContent, "--data-dir", data.path().string()}, {}, traced);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::set<std::string> opened;
    const std::regex fileLine(R"(file=(\S+) \[\d+\];  (needed|dynamically loaded) by)");
    for (std::sregex_iterator it(run.output.begin(), run.output.end(), fileLine), end; it != end; ++it)
        opened.insert((*it)[1]);
    // The trace is read: the executable's own libraries are in it.
    ASSERT_TRUE(std::any_of(opened.begin(), opened.end(), [](const std::string& f) {
        return f.find("libsqlite3") != std::string::npos;
    })) << run.output.substr(0, 4000);
    EXPECT_EQ(joined(windowLibrariesIn(opened)), "");
}

// What a running headless game has mapped, read from /proc/<pid>/maps while it drives.
TEST(HeadlessRun, MapsNoWindowSoundOrDesktopLibraryWhilePlaying) {
    const test::TempDir data;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const std::string executable = (fs::path(BR_BINARY_DIR) / "busroute").string();
    const std::string dataDir = data.path().string();
    const pid_t child = fork();
    if (child == 0) {
        dup2(fds[1], STDOUT_FILENO);
        dup2(fds[1], STDERR_FILENO);
        close(fds[0]);
        close(fds[1]);
        // Long enough that it is still playing when its maps are read; it is stopped then.
        execl(executable.c_str(), executable.c_str(), "--headless", "--seconds", "100000000", "--content",
              kContent.c_str(), "--data-dir", dataDir.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    // Once a level has been started and driven, everything the run uses has been opened. The run
    // prints as it plays, so the wait is bounded by time; a sanitized build takes a minute at most.
    std::string output;
    char buffer[4096];
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(240);
    while (output.find("autopilot: Level1 completed") == std::string::npos &&
           std::chrono::steady_clock::now() < giveUp) {
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        output.append(buffer, static_cast<size_t>(n));
    }
    std::set<std::string> mapped;
    {
        std::ifstream maps("/proc/" + std::to_string(child) + "/maps");
        for (std::string line; std::getline(maps, line);)
            if (const auto slash = line.find('/'); slash != std::string::npos) mapped.insert(line.substr(slash));
    }
    kill(child, SIGKILL);
    close(fds[0]);
    waitpid(child, nullptr, 0);
    ASSERT_THAT(output, HasSubstr("autopilot: Level1 completed"));
    ASSERT_TRUE(std::any_of(mapped.begin(), mapped.end(), [](const std::string& f) {
        return f.find("libsqlite3") != std::string::npos;
    })) << joined(mapped);
    EXPECT_EQ(joined(windowLibrariesIn(mapped)), "");
}

// A game laid out as installed (bin/busroute, the module looked for where it is installed and
// beside the executable) with its module missing, damaged or from another build.
TEST(WindowModule, ThatCannotBeUsedIsNamedWithTheFixAndTheGameStillPlaysHeadless) {
    const fs::path otherBuild = fs::path(BR_BINARY_DIR) / "tests" / "other_build_window_module.so";
    const struct {
        const char* name;
        fs::path source;    // copied in as the module; empty: none
        const char* place;  // relative to the prefix
        const char* says;
    } cases[] = {
        {"missing",
         {},
         "",
         "the window module is missing: no {prefix}/{module} or "
         "{prefix}/bin/busroute-window.so"},
        {"damaged", fs::path(BR_SOURCE_DIR) / "README.md", "bin/busroute-window.so",
         "the window module {prefix}/bin/busroute-window.so cannot be loaded ("},
        {"from another build", otherBuild, "{module}",
         "the window module {prefix}/{module} is not from this build of the game (it says it "
         "is from build 0.0.0-another-build, this is build "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const test::TempDir prefix;
        const auto filled = [&](std::string text) {
            text = std::regex_replace(text, std::regex("\\{module\\}"), kInstalledModule);
            return std::regex_replace(text, std::regex("\\{prefix\\}"), prefix.path().string());
        };
        const std::string says = filled(c.says);
        fs::create_directories(prefix.path() / "bin");
        fs::copy_file(fs::path(BR_BINARY_DIR) / "busroute", prefix.path() / "bin" / "busroute");
        if (!c.source.empty()) {
            const fs::path place = prefix.path() / filled(c.place);
            fs::create_directories(place.parent_path());
            fs::copy_file(c.source, place);
        }
        test::BusrouteExtras copy;
        copy.executable = prefix.path() / "bin" / "busroute";
        const std::string dataDir = (prefix.path() / "data").string();

        const auto windowed = test::runBusroute({"--frames", "1", "--screenshot", (prefix.path() / "shot.png").string(),
                                                 "--content", kContent, "--data-dir", dataDir},
                                                {}, copy);
        EXPECT_EQ(windowed.exitCode, 2) << windowed.output;
        EXPECT_THAT(windowed.output, HasSubstr(says));
        EXPECT_THAT(windowed.output, HasSubstr("install the game again from one build"));
        EXPECT_THAT(windowed.output, HasSubstr("; no screenshot can be taken"));

        // Asked for a window without a picture to take, it plays headless, as without a display.
        const auto fallBack =
            test::runBusroute({"--frames", "60", "--content", kContent, "--data-dir", dataDir}, {}, copy);
        EXPECT_EQ(fallBack.exitCode, 0) << fallBack.output;
        EXPECT_THAT(fallBack.output, HasSubstr("; running headless"));
        EXPECT_THAT(fallBack.output, HasSubstr("headless run ended after 60 frames"));

        const auto headless =
            test::runBusroute({"--headless", "--frames", "60", "--content", kContent, "--data-dir", dataDir}, {}, copy);
        EXPECT_EQ(headless.exitCode, 0) << headless.output;
        EXPECT_THAT(headless.output, Not(HasSubstr("window module")));
    }
}

}  // namespace
}  // namespace br::app
