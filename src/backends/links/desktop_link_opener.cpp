#include "backends/links/desktop_link_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/web_link_rules.h"

extern char** environ;

namespace br {

struct DesktopLinkOpener::Running {
    std::mutex mutex;
    std::condition_variable exited;
    int count = 0;
};

DesktopLinkOpener::DesktopLinkOpener(IDeviceLog& log, std::string opener)
    : log_(log), opener_(std::move(opener)), running_(std::make_shared<Running>()) {}

bool DesktopLinkOpener::open(std::string_view url) {
    if (const std::string_view problem = webLinkProblem(url); !problem.empty()) {
        log_.diagnostic(refusedLinkLine(url, problem));
        return false;
    }

    std::string program = opener_;
    std::string link(url);
    char* argv[] = {program.data(), link.data(), nullptr};
    pid_t pid = 0;
    if (const int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ); error != 0) {
        log_.diagnostic("links: cannot start " + opener_ + " to open " + quotedLink(url) + ": " + std::strerror(error));
        return false;
    }

    // The opener may run for as long as it likes (some stay until the browser closes), so the
    // game does not wait for it; a detached thread reaps it so it never lingers as a zombie.
    {
        std::lock_guard lock(running_->mutex);
        ++running_->count;
    }
    std::thread([pid, running = running_] {
        int status = 0;
        while (waitpid(pid, &status, 0) == -1 && errno == EINTR) {}
        std::lock_guard lock(running->mutex);
        --running->count;
        running->exited.notify_all();
    }).detach();
    return true;
}

bool DesktopLinkOpener::waitForOpeners(std::chrono::milliseconds timeout) {
    std::unique_lock lock(running_->mutex);
    return running_->exited.wait_for(lock, timeout, [this] { return running_->count == 0; });
}

}  // namespace br
