// File permissions bind no one when the suite runs as root, as it does in CI: a read-only file or
// folder is written all the same. Tests of what the game does when it cannot write therefore run as
// user nobody, through `setpriv`, from a copy of the executable in a world-readable temporary folder
// (nobody may not be allowed into the build folder).
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace br::prefs_test {

namespace fs = std::filesystem;

// A folder under the system's temporary directory that every user may read and run from (and, for
// `Scratch`, write into, as in /tmp), removed with everything in it when the process ends.
class SharedFolder {
public:
    enum Kind { Readable, Scratch };
    explicit SharedFolder(Kind kind) {
        std::string pattern = (fs::temp_directory_path() / "busroute-unprivileged-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder from " + pattern);
        path_ = pattern;
        chmod(path_.c_str(), kind == Scratch ? 01777 : 0755);
    }
    ~SharedFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    SharedFolder(const SharedFolder&) = delete;
    SharedFolder& operator=(const SharedFolder&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

inline const SharedFolder& readableFolder() {
    static const SharedFolder folder(SharedFolder::Readable);
    return folder;
}

inline const SharedFolder& scratchFolder() {
    static const SharedFolder folder(SharedFolder::Scratch);
    return folder;
}

// A copy of `source` (a file or a folder) that user nobody can read, and run when it is a program.
inline fs::path readableCopy(const fs::path& source) {
    const fs::path copy = readableFolder().path() / source.filename();
    if (!fs::exists(copy)) {
        fs::copy(source, copy, fs::copy_options::recursive);
        std::vector<fs::path> all = {copy};
        if (fs::is_directory(copy)) {
            for (const auto& entry : fs::recursive_directory_iterator(copy)) all.push_back(entry.path());
        }
        for (const fs::path& path : all) {
            const bool program = (fs::status(path).permissions() & fs::perms::owner_exec) != fs::perms::none;
            chmod(path.c_str(), program ? 0755 : 0644);
        }
    }
    return copy;
}

// Makes `path` and everything below it belong to nobody, so that nobody's permissions are the ones
// that count there.
inline void giveToNobody(const fs::path& path) {
    const passwd* user = getpwnam("nobody");
    const group* users = getgrnam("nogroup");
    if (user == nullptr || users == nullptr) return;
    std::vector<fs::path> all = {path};
    if (fs::is_directory(path)) {
        for (const auto& entry : fs::recursive_directory_iterator(path)) all.push_back(entry.path());
    }
    for (const fs::path& p : all) {
        if (lchown(p.c_str(), user->pw_uid, users->gr_gid) != 0) ADD_FAILURE() << "cannot chown " << p;
    }
}

// Why this machine cannot run a program as nobody, or nullopt when it can.
inline std::optional<std::string> whyNobodyCannotRun() {
    if (getpwnam("nobody") == nullptr) return "there is no user nobody";
    if (getgrnam("nogroup") == nullptr) return "there is no group nogroup";
    if (::access("/usr/bin/setpriv", X_OK) != 0) return "setpriv (util-linux) is not installed";
    for (fs::path p = readableFolder().path().parent_path(); !p.empty(); p = p.parent_path()) {
        struct stat info {};
        if (stat(p.c_str(), &info) != 0 || (info.st_mode & S_IXOTH) == 0) {
            return "nobody cannot enter the temporary directory " + p.string();
        }
        if (p == p.root_path()) break;
    }
    return std::nullopt;
}

struct ProcessResult {
    int exitCode = -1;   // -1 when it did not exit normally
    std::string output;  // standard output and error together
};

// Runs `argv` and waits for it; as user nobody (no supplementary groups) when `asNobody`, with TMPDIR
// pointing at a folder nobody may write into.
inline ProcessResult runProcess(const std::vector<std::string>& argv, bool asNobody) {
    std::vector<std::string> full;
    if (asNobody) full = {"/usr/bin/setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"};
    full.insert(full.end(), argv.begin(), argv.end());
    const std::string tmpdir = scratchFolder().path().string();
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        dup2(fds[1], STDOUT_FILENO);
        dup2(fds[1], STDERR_FILENO);
        close(fds[0]);
        close(fds[1]);
        if (asNobody) setenv("TMPDIR", tmpdir.c_str(), 1);
        std::vector<char*> args;
        for (auto& arg : full) args.push_back(arg.data());
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    close(fds[1]);
    ProcessResult result;
    char buffer[4096];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) result.output.append(buffer, n);
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    return result;
}

// True when setpriv itself could not switch to nobody (a container without the right to change users):
// then nothing of the test ran, and there is no way to check permissions here.
inline bool setprivRefused(const ProcessResult& result) {
    return result.exitCode != 0 && result.output.starts_with("setpriv:");
}

// What became of running the current test as nobody.
struct RerunOutcome {
    bool ran = false;                       // the test ran as nobody: the caller returns at once
    std::optional<std::string> skipReason;  // it could not be run that way
    ProcessResult result;
};

// When this process runs as root, runs the current test again as nobody from a copy of this
// executable; otherwise does nothing and the caller goes on to run the test itself.
inline RerunOutcome rerunCurrentTestAsNobody() {
    RerunOutcome outcome;
    if (geteuid() != 0) return outcome;
    outcome.ran = true;
    if (auto why = whyNobodyCannotRun()) {
        outcome.skipReason = "running as root, and " + *why + "; permissions cannot be checked";
        return outcome;
    }
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const fs::path self = readableCopy(fs::read_symlink("/proc/self/exe"));
    outcome.result = runProcess(
        {self.string(), std::string("--gtest_filter=") + info->test_suite_name() + "." + info->name()}, true);
    if (setprivRefused(outcome.result)) {
        outcome.skipReason = "running as root, and setpriv cannot switch to nobody: " + outcome.result.output;
    } else if (outcome.result.exitCode == 0 && outcome.result.output.find("[  SKIPPED ]") != std::string::npos) {
        outcome.skipReason = "skipped as nobody:\n" + outcome.result.output;
    }
    return outcome;
}

}  // namespace br::prefs_test

// The first statement of a test whose subject is file permissions: as root, the test runs again as
// nobody and passes or fails as that run does.
#define BR_RUN_AS_UNPRIVILEGED_USER()                                                              \
    do {                                                                                           \
        const ::br::prefs_test::RerunOutcome rerun = ::br::prefs_test::rerunCurrentTestAsNobody(); \
        if (rerun.skipReason) GTEST_SKIP() << *rerun.skipReason;                                   \
        if (rerun.ran) {                                                                           \
            EXPECT_EQ(rerun.result.exitCode, 0) << "as user nobody:\n" << rerun.result.output;     \
            EXPECT_NE(rerun.result.output.find("[  PASSED  ] 1 test"), std::string::npos)          \
                << "as user nobody, no test ran:\n"                                                \
                << rerun.result.output;                                                            \
            return;                                                                                \
        }                                                                                          \
    } while (0)
