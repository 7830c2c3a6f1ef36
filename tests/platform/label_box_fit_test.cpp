// Every label of the menu and gameplay scenes fits its box with the bundled fonts, at the window
// scales of 1280 x 720 and 800 x 600: lines broken between words, never shrunk below the floor,
// nothing over an edge. Labels whose text the game writes later are tried with the longest texts
// they get.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/scene/world.hpp"
#include "engine/ui/widgets.hpp"
#include "platform/gl/text_cache.hpp"
#include "platform/gl/ui_pass.hpp"
#include "tests/support/game_fixture.hpp"

namespace {

// Object name -> texts the game puts in labels of that name, besides the one they are built with
// (the sign-in caption, the pause page's sound label).
const std::map<std::string, std::vector<std::string>> kWritten = {
    {"Message", {"Required Canyon Hauler Truck to play selected Level"}},
    {"LevelTime", {"100:00"}},
    {"TruckReq", {": Canyon Hauler", ": Ridge Runner"}},
    {"TruckSpeed", {"100 kmph"}},
    {"TruckCapacity", {"100 gallons"}},
    {"TruckCost", {"12000"}},
    {"VideoCount", {"Watch 3 Videos\nto unlock"}},
    {"CoinCount", {"9999999"}},
    {"CoinText", {"9999999"}},
    {"ClaimTimer", {"Bonus Ends in\n23:59:59"}},
    {"VideoCoins", {"1000"}},
    {"SoundLabel", {"Sound Off", "Sound On"}},
    {"Label", {"Sound Off"}},
    {"Caption", {"Sign Out"}},
    {"Description", {"Get extra 30secs", "03.25 KM", "Enjoying the game? Please rate us!"}},
    {"TimeVal", {"100:00"}},
    {"RewardVal", {"99999"}},
    {"TimerText", {"10:00"}},
    {"SpeedText", {"120"}},
    {"DistanceText", {"9999 m", "12.5 km"}},
    {"LegText", {"10/10"}},
    {"LoadingText", {"Loading..."}},
    {"PercentText", {"100 %"}},
};

class LabelBoxFitTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        const auto fonts = std::filesystem::path(RH_TEST_ASSETS_DIR) / "fonts";
        std::string error;
        ASSERT_TRUE(texts.open(fonts / "DejaVuSans.ttf", fonts / "DejaVuSans-Bold.ttf", &error))
            << error;
    }
    void expectLabelsFit(const std::string& scene) {
        startGame();
        game->world().loadSceneNow(scene);
        int checked = 0;
        for (rh::UiLabel* label : game->world().findComponents<rh::UiLabel>(true)) {
            const rh::SceneObject& o = label->object();
            std::vector<std::string> samples{label->text};
            if (auto it = kWritten.find(o.name()); it != kWritten.end())
                samples.insert(samples.end(), it->second.begin(), it->second.end());
            for (float scale : {1.f, 0.625f}) {
                rh::LabelSetting s = rh::labelSetting(o, *label, scale);
                for (const std::string& text : samples) {
                    if (text.empty()) continue;
                    rh::FittedText f =
                        texts.fit(text, s.pixelSize, s.bold, s.wrapPixels, s.heightPixels);
                    EXPECT_TRUE(f.fits)
                        << scene << ": " << o.path() << " \"" << text << "\" at scale " << scale;
                    ++checked;
                }
            }
        }
        EXPECT_GT(checked, 0) << scene;
    }
    rh::TextCache texts;
};

TEST_F(LabelBoxFitTest, MenuLabelsFitTheirBoxes) {
    expectLabelsFit("MenuScene");
}

TEST_F(LabelBoxFitTest, GameplayLabelsFitTheirBoxes) {
    expectLabelsFit("RidgeTheme");
}

TEST_F(LabelBoxFitTest, LoadingAndTitleLabelsFitTheirBoxes) {
    expectLabelsFit("LoadingPage");
    expectLabelsFit("Startup");
}

}  // namespace
