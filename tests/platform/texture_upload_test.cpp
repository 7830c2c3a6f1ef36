// Texture uploads against a real context (SDL's offscreen driver: EGL on Mesa's llvmpipe): the
// mip chain the upload box-filters itself. Skips when no GL 3.3 context can be created here.
#include <gtest/gtest.h>

#include <vector>

#include "platform/gl/gl_texture.hpp"
#include "tests/support/offscreen_window_test.hpp"

namespace {

using TextureUploads = OffscreenWindowTest;

// A 5 x 2 picture in rows of 6 pixels (the sixth is padding, 255, that must not leak in): every
// level down to 1 x 1 is there, each the 2 x 2 mean of the one above, the odd column dropped.
TEST_F(TextureUploads, MipmapsAreTheBoxFilteredChainDownToOnePixel) {
    const unsigned char red[2][6] = {{10, 30, 50, 70, 250, 255}, {30, 50, 70, 90, 250, 255}};
    std::vector<unsigned char> rgba;
    for (const auto& row : red)
        for (unsigned char r : row) rgba.insert(rgba.end(), {r, 0, 0, 255});
    rh::TextureUpload u;
    u.width = 5;
    u.height = 2;
    u.rowPixels = 6;
    u.pixels = rgba.data();
    u.mipmaps = true;
    const GLuint texture = rh::uploadTexture(u);
    ASSERT_NE(texture, 0u);
    glBindTexture(GL_TEXTURE_2D, texture);

    struct Level {
        int level, width, height;
        std::vector<int> red;
    };
    const Level levels[] = {{1, 2, 1, {30, 70}}, {2, 1, 1, {50}}};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    for (const Level& l : levels) {
        GLint w = 0, h = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, l.level, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, l.level, GL_TEXTURE_HEIGHT, &h);
        ASSERT_EQ(w, l.width) << "level " << l.level;
        ASSERT_EQ(h, l.height) << "level " << l.level;
        std::vector<unsigned char> out(static_cast<std::size_t>(w) * h * 4);
        glGetTexImage(GL_TEXTURE_2D, l.level, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
        for (std::size_t i = 0; i < l.red.size(); ++i) {
            EXPECT_EQ(out[i * 4], l.red[i]) << "level " << l.level << ", pixel " << i;
            EXPECT_EQ(out[i * 4 + 3], 255) << "level " << l.level << ", pixel " << i;
        }
    }
    glDeleteTextures(1, &texture);
}

}  // namespace
