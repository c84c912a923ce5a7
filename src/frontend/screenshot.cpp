/*
 * Reads the back buffer as RGB bytes, flips the rows in place and writes them as a PNG.
 */
#include "frontend/screenshot.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace br::app::window {

bool writeScreenshot(const std::filesystem::path& file, PixelSize size, std::string& error) {
    if (size.width <= 0 || size.height <= 0) {
        error = "the window has no pixels to save";
        return false;
    }
    const size_t row = static_cast<size_t>(size.width) * 3;
    std::vector<std::uint8_t> pixels(row * static_cast<size_t>(size.height));
    // OpenGL pads rows to four bytes by default: a row 5 pixels wide has 15 bytes but would take
    // 16, slanting the picture and overrunning the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, size.width, size.height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // OpenGL hands the rows over bottom-up; PNG stores them top-down.
    std::vector<std::uint8_t> line(row);
    // Swaps rows from both ends inwards; with an odd height the middle row stays where it is.
    for (int top = 0, bottom = size.height - 1; top < bottom; ++top, --bottom) {
        std::memcpy(line.data(), &pixels[top * row], row);
        std::memcpy(&pixels[top * row], &pixels[bottom * row], row);
        std::memcpy(&pixels[bottom * row], line.data(), row);
    }
    if (!stbi_write_png(file.c_str(), size.width, size.height, 3, pixels.data(), static_cast<int>(row))) {
        error = "cannot write the screenshot to " + file.string();
        return false;
    }
    return true;
}

}  // namespace br::app::window
