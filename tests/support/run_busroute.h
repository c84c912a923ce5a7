// Runs the built game as a player would, with the arguments exactly as given (no shell, so an empty
// argument stays an empty argument), and collects what it printed.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace br::test {

struct BusrouteRun {
    int exitCode = -1;   // -1 when it did not exit normally (a crash, an abort)
    int signal = 0;      // the signal that ended it, if any
    std::string output;  // standard output and error together
};

struct BusrouteEnvironment {
    std::filesystem::path workingDir;  // empty: the test's own
    bool withoutDisplay = true;        // DISPLAY and WAYLAND_DISPLAY unset, so no window can open
};

// A run of another copy of the game, or with more set in its environment.
struct BusrouteExtras {
    std::filesystem::path executable;  // empty: the build's own
    std::vector<std::string> set;      // NAME=VALUE, each set in its environment
};

inline BusrouteRun runBusroute(const std::vector<std::string>& arguments, const BusrouteEnvironment& env = {},
                               const BusrouteExtras& extras = {}) {
    const std::string executable =
        (extras.executable.empty() ? std::filesystem::path(BR_BINARY_DIR) / "busroute" : extras.executable).string();
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        dup2(fds[1], STDOUT_FILENO);
        dup2(fds[1], STDERR_FILENO);
        close(fds[0]);
        close(fds[1]);
        if (!env.workingDir.empty() && chdir(env.workingDir.c_str()) != 0) _exit(126);
        if (env.withoutDisplay) {
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
        }
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        for (const auto& assignment : extras.set) {
            const auto equals = assignment.find('=');
            setenv(assignment.substr(0, equals).c_str(), assignment.substr(equals + 1).c_str(), 1);
        }
        std::vector<char*> argv{const_cast<char*>(executable.c_str())};
        for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(executable.c_str(), argv.data());
        _exit(127);
    }
    close(fds[1]);
    BusrouteRun run;
    char buffer[4096];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) run.output.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
    return run;
}

}  // namespace br::test
