// The file a level attempt is written to as it is recorded, so a game that stops (a crash, a kill,
// the power) leaves every chunk written before. Each chunk goes to the kernel in one write, so a
// killed process loses nothing already handed over; the file is made only at the first chunk,
// through a temporary name and a rename, so the replay of the attempt before stays whole until
// this one has something to show.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace br::replay {

class AttemptFile {
public:
    explicit AttemptFile(std::filesystem::path file) : file_(std::move(file)) {}
    ~AttemptFile();
    AttemptFile(const AttemptFile&) = delete;
    AttemptFile& operator=(const AttemptFile&) = delete;

    // Empty on success, else what went wrong (the attempt is then not written on).
    std::string append(std::string_view bytes);
    void close();
    const std::filesystem::path& path() const { return file_; }

private:
    std::filesystem::path file_;
    int fd_ = -1;
    bool failed_ = false;
};

}  // namespace br::replay
