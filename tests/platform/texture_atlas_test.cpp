// Texture pages against a real context (SDL's offscreen driver: EGL on Mesa's llvmpipe): the mip
// levels the atlas writes itself, and the text atlas growing only when one frame's texts do not
// fit. Skips when no GL 3.3 context can be created on this machine.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gl/text_cache.hpp"
#include "platform/gl/texture_atlas.hpp"
#include "tests/support/offscreen_window_test.hpp"

namespace {

using TexturePages = OffscreenWindowTest;

// The red channel of one mip level of a page.
std::vector<unsigned char> redOf(GLuint texture, int level, int size) {
    std::vector<unsigned char> rgba(static_cast<std::size_t>(size) * size * 4);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    std::vector<unsigned char> red(rgba.size() / 4);
    for (std::size_t i = 0; i < red.size(); ++i) red[i] = rgba[i * 4];
    return red;
}

// An 8 x 8 picture, its left half red 200, its right half 0, in a 64-pixel page with two levels
// below the base: each level halves the picture in place, the border around it stays clear.
TEST_F(TexturePages, MipLevelsHoldThePictureBoxFilteredInItsCell) {
    rh::TextureAtlas::Format format;
    format.mipLevels = 2;
    rh::TextureAtlas atlas(64, format, 4, 1);
    std::vector<unsigned char> picture(8 * 8 * 4, 0);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 4; ++x) picture[(y * 8 + x) * 4] = 200;
    auto slot = atlas.add(8, 8, picture.data(), 8 * 4);
    ASSERT_TRUE(slot);
    const int x0 = static_cast<int>(slot->uv.u0 * 64), y0 = static_cast<int>(slot->uv.v0 * 64);
    ASSERT_EQ(x0 % 4, 0);
    ASSERT_EQ(y0 % 4, 0);

    const std::vector<unsigned char> half = redOf(slot->texture, 1, 32);
    const std::vector<unsigned char> quarter = redOf(slot->texture, 2, 16);
    auto at = [](const std::vector<unsigned char>& level, int size, int x, int y) {
        return static_cast<int>(level[static_cast<std::size_t>(y) * size + x]);
    };
    for (int y = 0; y < 4; ++y) {
        EXPECT_EQ(at(half, 32, x0 / 2 - 1, y0 / 2 + y), 0) << "the border is clear";
        EXPECT_EQ(at(half, 32, x0 / 2 + 0, y0 / 2 + y), 200);
        EXPECT_EQ(at(half, 32, x0 / 2 + 1, y0 / 2 + y), 200);
        EXPECT_EQ(at(half, 32, x0 / 2 + 2, y0 / 2 + y), 0);
    }
    EXPECT_EQ(at(quarter, 16, x0 / 4, y0 / 4), 200);
    EXPECT_EQ(at(quarter, 16, x0 / 4 + 1, y0 / 4 + 1), 0);
    EXPECT_EQ(at(quarter, 16, x0 / 4 - 1, y0 / 4), 0) << "the border is clear";

    // A page half as high as wide maps its pictures by its own height.
    rh::TextureAtlas wide(64, format, 4, 1, 32);
    auto flat = wide.add(8, 8, picture.data(), 8 * 4);
    ASSERT_TRUE(flat);
    EXPECT_FLOAT_EQ((flat->uv.u1 - flat->uv.u0) * 64, 8);
    EXPECT_FLOAT_EQ((flat->uv.v1 - flat->uv.v0) * 32, 8);
    std::vector<unsigned char> tall(8 * 28 * 4, 0);
    EXPECT_FALSE(wide.add(8, 28, tall.data(), 8 * 4)) << "with its border it is taller than a page";
}

// Large texts, four to a 1024-pixel page. Shown one a frame (a countdown) they fill the page with
// stale entries, which start the page afresh at its size; shown together in one frame they grow it.
TEST_F(TexturePages, TextAtlasGrowsOnlyForTextsOfOneFrame) {
    const auto fonts = std::filesystem::path(RH_TEST_ASSETS_DIR) / "fonts";
    auto pageOf = [](const rh::TextTexture* t) {
        return t ? static_cast<int>(t->width / (t->uv.u1 - t->uv.u0) + 0.5f) : 0;
    };
    for (bool oneFrame : {false, true}) {
        SCOPED_TRACE(oneFrame ? "texts of one frame" : "one text a frame");
        rh::TextCache texts;
        std::string error;
        ASSERT_TRUE(texts.open(fonts / "DejaVuSans.ttf", fonts / "DejaVuSans-Bold.ttf", &error));
        int lastPage = 0;  // read at once: the entry goes when the frames below drop it
        for (int i = 0; i < 12; ++i) {
            const rh::TextTexture* t =
                texts.get("WW " + std::to_string(10 + i), 200, true, 0, rh::TextAlign::Left);
            ASSERT_TRUE(t);
            lastPage = pageOf(t);
            if (!oneFrame)
                for (std::uint64_t f = 0; f < rh::TextCache::kKeepFrames + 60; ++f)
                    texts.endFrame();
        }
        EXPECT_EQ(lastPage, oneFrame ? 2048 : 1024);
        // A new scene starts small again, and grows at once to what a wide text needs.
        texts.sceneChanged();
        EXPECT_EQ(pageOf(texts.get("WW", 40, true, 0, rh::TextAlign::Left)), 512);
        EXPECT_EQ(pageOf(texts.get("WW 10 WW 10", 200, true, 0, rh::TextAlign::Left)), 2048);
    }
}

}  // namespace
