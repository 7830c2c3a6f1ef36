// Sprites decoded on a worker before the window opens: each named one is handed over once,
// decoded as the sprite library would decode it itself, and a bad name keeps its reason.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/gl/sprite_decode_ahead.hpp"

namespace {

TEST(SpriteDecodeAhead, HandsEachNamedSpriteOverOnceAsTheLibraryDecodesIt) {
    const auto folder = std::filesystem::path(RH_TEST_ASSETS_DIR) / "sprites";
    rh::SpriteDecodeAhead ahead(folder, {"logo", "no_such_sprite", "../settings.xml"});

    std::optional<rh::DecodedSprite> logo = ahead.take("logo");
    ASSERT_TRUE(logo && logo->rgba);
    const rh::DecodedSprite direct = rh::decodeSprite(rh::spritePath(folder, "logo"));
    ASSERT_TRUE(direct.rgba);
    EXPECT_EQ(logo->opaque, direct.opaque);
    ASSERT_EQ(logo->rgba->h * logo->rgba->pitch, direct.rgba->h * direct.rgba->pitch);
    EXPECT_EQ(0, std::memcmp(logo->rgba->pixels, direct.rgba->pixels,
                             static_cast<std::size_t>(direct.rgba->h * direct.rgba->pitch)));
    EXPECT_FALSE(ahead.take("logo")) << "handed over once";
    EXPECT_FALSE(ahead.take("backdrop")) << "not asked for";

    std::optional<rh::DecodedSprite> missing = ahead.take("no_such_sprite");
    ASSERT_TRUE(missing);
    EXPECT_FALSE(missing->rgba);
    EXPECT_FALSE(missing->why.empty());
    std::optional<rh::DecodedSprite> outside = ahead.take("../settings.xml");
    ASSERT_TRUE(outside);
    EXPECT_FALSE(outside->rgba);
    EXPECT_EQ(outside->why, "not a plain name");
}

}  // namespace
