// A sign's words are baked into its texture: dark letters inside a border on white (so the sign's
// colour shows through), shrunk to fit however long the name, and a font that cannot be read gives
// nothing rather than a blank board that looks baked.
#include "render/sign_text_texture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace br::app::render::test {
namespace {

bool inked(const BakedImage& image, int x, int y) {
    return image.rgba[(static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4] < 128;
}

// Inked texels in the rectangle [x0, x1) x [y0, y1).
int inkIn(const BakedImage& image, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += inked(image, x, y);
    return n;
}

class SignTextTexture : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(kUiFontFile)) GTEST_SKIP() << "no UI font at " << kUiFontFile;
    }
};

TEST_F(SignTextTexture, WordsAreInkedInsideTheBorderAndNoFurther) {
    // The inside: clear of the border by as much again; a name of any length stays in it.
    const int w = kSignTextWidth, h = kSignTextHeight, clear = 16;
    for (const std::string text : {"Mill Lane", "University Quarter", "Lighthouse Point Harbour Ro", "Café Ürün"}) {
        SCOPED_TRACE(text);
        const auto image = bakeSignText(text, kUiFontFile);
        ASSERT_TRUE(image);
        ASSERT_EQ(image->rgba.size(), static_cast<size_t>(w) * h * 4);
        EXPECT_TRUE(inked(*image, 0, 0));
        EXPECT_TRUE(inked(*image, w - 1, h - 1));
        EXPECT_EQ(inkIn(*image, 8, 8, w - 8, clear), 0) << "above the words";
        EXPECT_EQ(inkIn(*image, 8, h - clear, w - 8, h - 8), 0) << "below the words";
        EXPECT_EQ(inkIn(*image, 8, 8, clear, h - 8), 0) << "left of the words";
        EXPECT_EQ(inkIn(*image, w - clear, 8, w - 8, h - 8), 0) << "right of the words";
        // The words themselves, across the middle of the board from its left half to its right.
        EXPECT_GT(inkIn(*image, clear, clear, w / 2, h - clear), 200);
        EXPECT_GT(inkIn(*image, w / 2, clear, w - clear, h - clear), 200);
    }
}

TEST_F(SignTextTexture, NoWordsLeaveTheBorderAlone) {
    const auto image = bakeSignText("", kUiFontFile);
    ASSERT_TRUE(image);
    EXPECT_EQ(inkIn(*image, 8, 8, kSignTextWidth - 8, kSignTextHeight - 8), 0);
}

TEST(SignTextFont, AFontThatCannotBeReadGivesNoTexture) {
    EXPECT_FALSE(bakeSignText("Mill Lane", "/nonexistent/font.ttf"));
    EXPECT_FALSE(bakeSignText("Mill Lane", BR_SOURCE_DIR "/README.md"));
}

// Looking at the box's +Z face, u runs up it and v to the right: the seen top-left corner lands at
// the texture's last column, first row; the seen bottom-right at its first column, last row.
TEST(SignTextFace, TheWordsAreTurnedSoTheBoxFrontShowsThemUpright) {
    BakedImage seen{3, 2, std::vector<std::uint8_t>(3 * 2 * 4, 0)};
    const auto mark = [&](int x, int y, std::uint8_t v) { seen.rgba[(static_cast<size_t>(y) * 3 + x) * 4] = v; };
    mark(0, 0, 10);  // top left
    mark(2, 0, 20);  // top right
    mark(2, 1, 30);  // bottom right
    const BakedImage face = onBoxFront(seen);
    ASSERT_EQ(face.width, 2);
    ASSERT_EQ(face.height, 3);
    const auto at = [&](int s, int t) { return face.rgba[(static_cast<size_t>(t) * 2 + s) * 4]; };
    EXPECT_EQ(at(1, 0), 10);
    EXPECT_EQ(at(1, 2), 20);
    EXPECT_EQ(at(0, 2), 30);
    EXPECT_EQ(at(0, 0), 0);
}

TEST(SignTextName, TheTextureNameCarriesTheWordsAndAFileNameNone) {
    EXPECT_EQ(signTextOf(signTextTextureName("Harbour Loop")), "Harbour Loop");
    EXPECT_EQ(signTextOf(signTextTextureName("")), "");
    EXPECT_FALSE(signTextOf("sign_chevrons"));
    EXPECT_FALSE(signTextOf(""));
}

}  // namespace
}  // namespace br::app::render::test
