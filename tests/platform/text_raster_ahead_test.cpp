// Texts set on a worker while the window opens: each comes out under the key the text cache looks
// it up by, exactly as the cache would set it itself; fonts that cannot be opened leave nothing.
#include <gtest/gtest.h>

#include "platform/gl/text_raster_ahead.hpp"
#include "platform/sdl/system_fonts.hpp"

namespace {

std::string keyOf(const rh::TextRequest& asked) {
    const rh::TextRequest r = rh::normalised(asked);
    std::string key;
    rh::appendTextKey(key, r.text, r.pixelSize, r.bold, r.wrapPixels, r.align, r.heightPixels);
    return key;
}

TEST(TextRasterAhead, SetsTextsUnderTheCacheKeyAsTheCacheWould) {
    const std::filesystem::path assets(RH_TEST_ASSETS_DIR);
    const std::vector<rh::TextRequest> asked = {
        {"Ridge Haul", 96, 900, 120, true, rh::TextAlign::Centre},
        {"Deliver across the ridges before the clock runs out", 28, 300, 0, false,
         rh::TextAlign::Left},
        {"Too big", 5000, -3, -1, false, rh::TextAlign::Right},  // brought into range first
        {"   ", 20, 0, 0, false, rh::TextAlign::Centre},         // renders to nothing
    };
    rh::TextRasterAhead ahead(assets, asked);
    auto fonts = ahead.takeRasteriser();
    ASSERT_TRUE(fonts && fonts->isOpen());
    auto texts = ahead.takeTexts();
    ASSERT_EQ(texts.size(), asked.size());

    rh::TextRasteriser direct;
    std::string error;
    ASSERT_TRUE(direct.open(rh::regularFontFile(assets), rh::boldFontFile(assets), &error))
        << error;
    for (const rh::TextRequest& r : asked) {
        SCOPED_TRACE(r.text);
        auto it = texts.find(keyOf(r));
        ASSERT_NE(it, texts.end());
        const rh::RasterisedText own = direct.rasterise(rh::normalised(r));
        EXPECT_EQ(it->second.size, own.size);
        EXPECT_EQ(it->second.width, own.width);
        EXPECT_EQ(it->second.height, own.height);
        EXPECT_EQ(it->second.coverage, own.coverage);
    }
    EXPECT_EQ(texts.at(keyOf(asked[2])).size, 512) << "the largest size the cache sets";
    EXPECT_EQ(texts.at(keyOf(asked[3])).width, 0);
}

TEST(TextRasterAhead, FontsThatCannotBeOpenedLeaveNothingToTake) {
    const rh::ScopedSystemFontFolders noSystemFonts({});
    rh::TextRasterAhead ahead("/nonexistent-assets", {{"Ridge Haul", 40}});
    EXPECT_FALSE(ahead.takeRasteriser());
    EXPECT_TRUE(ahead.takeTexts().empty());
}

}  // namespace
