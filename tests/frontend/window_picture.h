// A saved PNG read back for checking its pixels, and counts of the pixels in a region that look
// like something (the green of a button, the yellow of a heading) or of the stripes along a row.
#pragma once

#include <stb_image.h>

#include <filesystem>
#include <functional>

namespace br::app::window::test {

struct Rgb {
    int r, g, b;
};

class Picture {
public:
    explicit Picture(const std::filesystem::path& file) {
        pixels_ = stbi_load(file.c_str(), &width_, &height_, &channels_, 3);
    }
    ~Picture() { stbi_image_free(pixels_); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    bool loaded() const { return pixels_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    // x from the left, y from the top.
    Rgb at(int x, int y) const {
        const unsigned char* p = pixels_ + (static_cast<size_t>(y) * width_ + x) * 3;
        return {p[0], p[1], p[2]};
    }

private:
    unsigned char* pixels_ = nullptr;
    int width_ = 0, height_ = 0, channels_ = 0;
};

// A region in pixels: left, top, right and bottom (exclusive).
struct Region {
    int left, top, right, bottom;
    int area() const { return (right - left) * (bottom - top); }
};

inline int countIn(const Picture& p, Region r, const std::function<bool(Rgb)>& looksRight) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (looksRight(p.at(x, y))) ++n;
    return n;
}

// Stretches of at least two neighbouring pixels that look right along row `y` from `left` to
// `right` (exclusive): the stripes a pattern crosses, single stray pixels not counted.
inline int runsAlong(const Picture& p, int y, int left, int right, const std::function<bool(Rgb)>& looksRight) {
    int runs = 0, length = 0;
    for (int x = left; x <= right; ++x) {
        if (x < right && looksRight(p.at(x, y))) {
            ++length;
            continue;
        }
        if (length >= 2) ++runs;
        length = 0;
    }
    return runs;
}

}  // namespace br::app::window::test
