/*
 * Bakes a sign's words into an RGBA image and carries them inside texture names.
 * signTextTextureName puts a prefix before the words and signTextOf takes it off again, so a
 * material needs only a string to ask for a sign. bakeSignText then draws the words upright as
 * they are read, and onBoxFront turns that image to the way a box's front face maps its texture.
 */
#include "render/sign_text_texture.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace br::app::render {

namespace {

constexpr std::uint8_t kInk[3] = {24, 40, 32};  // near black, a little green
constexpr int kBorder = 8;                      // texels, and as much again clear inside it
constexpr int kMargin = 3 * kBorder;

// Code points of UTF-8, a broken sequence read as U+FFFD so a bad byte never stops the rest.
std::vector<int> codePoints(std::string_view text) {
    std::vector<int> out;
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte tells how many bytes follow, -1 for one that cannot lead. For C3 A9,
        // `extra` is 1 and the lead gives 3; the next byte adds 29 hex, making (3 << 6) | 0x29 =
        // U+00E9.
        const int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        bool fine = extra >= 0 && i + static_cast<size_t>(extra) < text.size();
        int cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; fine && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            fine = (next & 0xC0) == 0x80;
            cp = (cp << 6) | (next & 0x3F);
        }
        out.push_back(fine ? cp : 0xFFFD);
        // After a broken sequence only one byte is skipped, so C3 followed by "A" gives U+FFFD and
        // then the "A" itself.
        i += fine ? static_cast<size_t>(extra) + 1 : 1;
    }
    return out;
}

// Clips to the image, so glyphs that reach over its edge are cut and callers need not check.
void blendInk(BakedImage& image, int x, int y, std::uint8_t coverage) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height || coverage == 0) return;
    std::uint8_t* p =
        &image.rgba[(static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4];
    // Moves each colour towards the ink by its coverage: white 255 towards 24 at coverage 128
    // gives 255 - 115 = 140. Alpha is left alone, so the image stays opaque.
    for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>(p[c] + (kInk[c] - p[c]) * coverage / 255);
}

}  // namespace

std::string signTextTextureName(std::string_view text) { return std::string(kSignTextTexture) + std::string(text); }

std::optional<std::string> signTextOf(std::string_view textureName) {
    if (!textureName.starts_with(kSignTextTexture)) return std::nullopt;
    return std::string(textureName.substr(kSignTextTexture.size()));
}

std::optional<BakedImage> bakeSignText(std::string_view text, const std::filesystem::path& fontFile) {
    std::ifstream in(fontFile, std::ios::binary);
    // A file that cannot be opened gives an empty buffer, which the size test below refuses.
    // stb_truetype keeps a pointer into the buffer, so it must outlive `info`.
    const std::vector<unsigned char> font{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // stb_truetype reads a font's header and tables where they say they are: a file too short for a
    // header, or one that is not a font at all (no offset), is refused before it is read further.
    constexpr size_t kFontHeader = 12;
    if (font.size() < kFontHeader) return std::nullopt;
    const int offset = stbtt_GetFontOffsetForIndex(font.data(), 0);
    stbtt_fontinfo info;
    if (offset < 0 || !stbtt_InitFont(&info, font.data(), offset)) return std::nullopt;

    BakedImage image{kSignTextWidth, kSignTextHeight,
                     std::vector<std::uint8_t>(static_cast<size_t>(kSignTextWidth) * kSignTextHeight * 4, 255)};
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (x < kBorder || y < kBorder || x >= image.width - kBorder || y >= image.height - kBorder)
                blendInk(image, x, y, 255);

    const std::vector<int> glyphs = codePoints(text);
    // Without words the sign is still an image, white with its border; nullopt is kept for a font
    // that cannot be used.
    if (glyphs.empty()) return image;
    // Laid out at a height that fills the inside, then shrunk to its width if it is wider.
    const int roomW = image.width - 2 * kMargin, roomH = image.height - 2 * kMargin;
    float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(roomH));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // The width of the whole line at scale `s`: each glyph's advance plus the kerning with the one
    // after it. The drawing loop below moves the pen by the same sums, which is what centres the
    // line.
    const auto widthAt = [&](float s) {
        float w = 0;
        for (size_t i = 0; i < glyphs.size(); ++i) {
            int advance = 0, bearing = 0;
            stbtt_GetCodepointHMetrics(&info, glyphs[i], &advance, &bearing);
            w += static_cast<float>(advance) * s;
            if (i + 1 < glyphs.size())
                w += static_cast<float>(stbtt_GetCodepointKernAdvance(&info, glyphs[i], glyphs[i + 1])) * s;
        }
        return w;
    };
    // Width grows in proportion to the scale, so one correction is enough: a line twice as wide as
    // the room gets half the scale.
    if (const float w = widthAt(scale); w > static_cast<float>(roomW)) scale *= static_cast<float>(roomW) / w;
    const float lineH = static_cast<float>(ascent - descent) * scale;
    // Centres the line from ascent to descent, then goes down by the ascent to the baseline.
    // `descent` is negative below the baseline, so the subtraction adds the two heights.
    const float baseline = static_cast<float>(image.height) / 2 - lineH / 2 + static_cast<float>(ascent) * scale;
    float penX = (static_cast<float>(image.width) - widthAt(scale)) / 2;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        int w = 0, h = 0, xoff = 0, yoff = 0;
        // The pen's fraction goes into the rasteriser and its whole part into `left`, so spacing
        // is not rounded glyph by glyph. A glyph without ink, such as a space, has no size and the
        // loops below do nothing.
        unsigned char* bitmap = stbtt_GetCodepointBitmapSubpixel(&info, scale, scale, penX - std::floor(penX), 0,
                                                                 glyphs[i], &w, &h, &xoff, &yoff);
        const int left = static_cast<int>(std::floor(penX)) + xoff;
        const int top = static_cast<int>(std::lround(baseline)) + yoff;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) blendInk(image, left + x, top + y, bitmap[y * w + x]);
        stbtt_FreeBitmap(bitmap, nullptr);
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&info, glyphs[i], &advance, &bearing);
        penX += static_cast<float>(advance) * scale;
        if (i + 1 < glyphs.size())
            penX += static_cast<float>(stbtt_GetCodepointKernAdvance(&info, glyphs[i], glyphs[i + 1])) * scale;
    }
    return image;
}

// A quarter turn clockwise, with width and height changing places. The image's bottom left texel
// lands at the top left, and its top left at the top right.
BakedImage onBoxFront(const BakedImage& seen) {
    // Texel (column s, row t) of the face's texture is seen at (t across, s up from the bottom).
    BakedImage out{seen.height, seen.width, std::vector<std::uint8_t>(seen.rgba.size())};
    for (int t = 0; t < out.height; ++t)
        for (int s = 0; s < out.width; ++s) {
            // For an image 4 wide and 2 high, s = 0 and t = 3 read row 2 - 1 - 0 = 1, column 3,
            // its bottom right texel.
            const size_t from =
                (static_cast<size_t>(seen.height - 1 - s) * static_cast<size_t>(seen.width) + static_cast<size_t>(t)) *
                4;
            const size_t to = (static_cast<size_t>(t) * static_cast<size_t>(out.width) + static_cast<size_t>(s)) * 4;
            std::copy_n(&seen.rgba[from], 4, &out.rgba[to]);
        }
    return out;
}

}  // namespace br::app::render
