/*
 * Reads a whole file into a string under a byte limit, checking the size before allocating and
 * again while reading. On failure the text is left empty and problem holds a phrase meant to
 * follow the file's name; on success problem is not touched.
 */
#include "engine/scene_file/bounded_read.h"

#include <cstdio>
#include <fstream>
#include <system_error>

namespace br::engine {

namespace {

std::string megabytes(std::uintmax_t bytes) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / static_cast<double>(kBytesPerMegabyte));
    return text;
}

// A limit that is not a whole number of megabytes is given in bytes, so the message never rounds
// it.
std::string limitText(std::uintmax_t maxBytes) {
    if (maxBytes % kBytesPerMegabyte == 0) return std::to_string(maxBytes / kBytesPerMegabyte) + " MB";
    return std::to_string(maxBytes) + " bytes";
}

const char* kRaiseIt = " for scene files and the scene list; raise it with --max-scene-file-mb";

std::string tooLarge(std::uintmax_t size, std::uintmax_t maxBytes) {
    return "is " + std::to_string(size) + " bytes (" + megabytes(size) + "), above the limit of " +
           limitText(maxBytes) + kRaiseIt;
}

}  // namespace

ReadResult readBoundedFile(const std::filesystem::path& file, std::uintmax_t maxBytes, std::string& text,
                     std::string& problem) {
    text.clear();
    std::error_code ec;
    // Only a regular file has a size to check first; a folder, a pipe or a device is not content.
    if (!std::filesystem::is_regular_file(file, ec)) {
        problem = "cannot be read";
        return ReadResult::Unreadable;
    }
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) {
        problem = "cannot be read";
        return ReadResult::Unreadable;
    }
    // A file of exactly maxBytes passes.
    if (size > maxBytes) {
        problem = tooLarge(size, maxBytes);
        return ReadResult::TooLarge;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        problem = "cannot be read";
        return ReadResult::Unreadable;
    }
    text.resize(static_cast<std::size_t>(size));
    in.read(text.data(), static_cast<std::streamsize>(size));
    // Fewer bytes than measured, as when the file shrank meanwhile, counts as a failure rather
    // than a partial text.
    if (static_cast<std::uintmax_t>(in.gcount()) != size) {
        problem = "cannot be read";
        text.clear();
        return ReadResult::Unreadable;
    }
    // A file that grew after its size was taken is held to the limit all the same.
    char extra[4096];
    // The last, partly filled read sets the stream's fail state, so gcount is tested as well. With
    // 5000 extra bytes the first read gives 4096, the second fails but holds 904, and the third
    // gives 0 and ends the loop.
    while (in.read(extra, sizeof extra) || in.gcount() > 0) {
        if (text.size() + static_cast<std::uintmax_t>(in.gcount()) > maxBytes) {
            problem = "grew while it was read to more than the limit of " + limitText(maxBytes) + kRaiseIt;
            text.clear();
            return ReadResult::TooLarge;
        }
        text.append(extra, static_cast<std::size_t>(in.gcount()));
    }
    return ReadResult::Read;
}

}  // namespace br::engine
