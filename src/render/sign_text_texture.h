// The words of a sign (SignText) as a texture: dark letters on white, centred, with a border, so
// the sign's own colour shows through as its background when the lit shader multiplies them. Baked
// once per text the first time a window frame draws it; a headless run never does.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace br::app::render {

// A material's texture name that asks for `text` baked rather than a file of content/models/ (a
// file's name never holds a colon: the content rules refuse it).
inline constexpr std::string_view kSignTextTexture = "sign-text:";
std::string signTextTextureName(std::string_view text);
// The text of such a name, or nothing for a file's name.
std::optional<std::string> signTextOf(std::string_view textureName);

// The UI font, which the window's captions are drawn in too.
inline constexpr const char* kUiFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct BakedImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // rows from the top
};

// Width to height of the texture: a name board's face, about 3 : 1.
inline constexpr int kSignTextWidth = 512, kSignTextHeight = 176;

// `text` (UTF-8; a character the font lacks draws as its missing-glyph box) in the TrueType font
// `fontFile`, as large as fits the texture; nothing when the font cannot be read.
std::optional<BakedImage> bakeSignText(std::string_view text, const std::filesystem::path& fontFile);

// `seen` laid out as the box primitive maps a texture onto its +Z face, which is where a sign is
// read from: u runs up the face and v across it to the right of one looking at it, so the words
// come out upright and unmirrored there. The result is `seen` turned a quarter: as tall as it was wide.
BakedImage onBoxFront(const BakedImage& seen);

}  // namespace br::app::render
