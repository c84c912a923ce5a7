// One game run per data directory. Two runs on the same saved data would each work from what they
// read at start and overwrite each other's progress, so a second game run is refused while the first
// holds the lock. The lock is an flock on a file in the data directory: the kernel drops it when the
// holder ends, however it ends, so a killed run leaves nothing behind to clear by hand.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace br::app {

inline constexpr const char* kInstanceLockFileName = "busroute.lock";

class InstanceLock {
public:
    enum class Outcome {
        Held,        // this run holds the lock until the object goes away
        Taken,       // another run holds it; `message` names that run and what to do
        Unavailable  // the lock file cannot be made (a read-only directory): the run goes on unlocked
    };

    // Takes the lock on `dataDir`/busroute.lock without waiting, and writes this process's id into
    // the file so a refused run can name the one that holds it.
    explicit InstanceLock(const std::filesystem::path& dataDir);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    Outcome outcome() const { return outcome_; }
    // For Taken: the line to show the player. For Unavailable: why there is no lock.
    const std::string& message() const { return message_; }

private:
    int fd_ = -1;
    Outcome outcome_ = Outcome::Unavailable;
    std::string message_;
};

}  // namespace br::app
