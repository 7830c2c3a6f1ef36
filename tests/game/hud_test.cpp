// The driving HUD's figures and the mini-map: speed, leg and distance texts, the distance left
// along the road, the leg counter through a whole level, and a mini-map complete on the level's
// first frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/autoplay.hpp"

#include "engine/scene/world.hpp"
#include "engine/ui/ui_layout.hpp"
#include "engine/ui/widgets.hpp"
#include "game/gameplay/content/game_content.hpp"
#include "game/gameplay/hud_display.hpp"
#include "game/gameplay/in_game_ui_handler.hpp"
#include "game/gameplay/level_manager.hpp"
#include "game/gameplay/mini_map.hpp"
#include "tests/support/game_fixture.hpp"

namespace {

TEST(HudDisplay, FiguresReadAsAPlayerExpects) {
    EXPECT_EQ(HudDisplay::SpeedText(71.6f), "72");
    EXPECT_EQ(HudDisplay::SpeedText(-12.4f), "12") << "reversing shows the speed, not a sign";
    EXPECT_EQ(HudDisplay::LegText(2, 3), "2/3");
    EXPECT_EQ(HudDisplay::LegText(0, 3), "1/3") << "before the first leg starts";
    EXPECT_EQ(HudDisplay::LegText(4, 3), "3/3") << "after the last station";
    EXPECT_EQ(HudDisplay::LegText(1, 0), "1/1");
    const std::pair<float, const char*> distances[] = {
        {0, "0 m"}, {-5, "0 m"}, {999.4f, "999 m"}, {1234, "1.2 km"}, {12549, "12.5 km"}};
    for (auto [metres, text] : distances) EXPECT_EQ(HudDisplay::DistanceText(metres), text);
}

TEST(HudDisplay, DistanceRunsAlongTheRoadOfTheLegBeingDriven) {
    rh::content::LevelData level;
    for (int i = 0; i <= 10; ++i) level.road.points.push_back({0, 0, 10.f * i});  // 100 m north
    level.legs.resize(2);
    level.legs[0].roadPoint = 5;
    level.legs[1].roadPoint = 10;
    struct Case {
        int leg;
        rh::Vec3 truck;
        float metres;
    } cases[] = {
        {0, {3, 0, 24}, 30 + 5},  // nearest point 20 m north: 30 m of road and 5 m to it
        {0, {0, 0, 0}, 50},       {0, {0, 0, 75}, 25},  // beyond the station: the way back to it
        {1, {0, 0, 22}, 50 + 28},                     // the second leg starts at the first station
        {1, {0, 0, 98}, 2},       {2, {0, 0, 0}, 0},  // no such leg
    };
    for (const Case& c : cases)
        EXPECT_NEAR(HudDisplay::RoadDistanceToStation(level, c.leg, c.truck), c.metres, 0.01f)
            << "leg " << c.leg << " at z " << c.truck.z;
}

class HudLevelTest : public GameFixture {};

// The counter reads "leg of legs" from the start to the level complete page: it steps up when the
// next leg starts, and the number of legs never changes as stations are reached.
TEST_F(HudLevelTest, LegCounterReadsLegOfLegsFromStartToEndOfALevel) {
    startGame();
    StaticVariables::iSelectedLevel = 5;  // three legs
    StaticVariables::iSelectedVehicle = 1;
    rh::World& w = game->world();
    ASSERT_TRUE(w.loadSceneNow("RidgeTheme"));
    ASSERT_TRUE(attachAutopilot(w));
    const rh::UiLabel& leg = *w.find("GameCanvas/TopLeft/StationPlate/LegText")->get<rh::UiLabel>();
    std::vector<std::string> shown;
    std::vector<std::string> atStations;  // as each station is reached
    bool parked = false;
    for (int f = 0; f < 60 * 600 && StaticVariables::mGameState != eGAMESTATE::LevelComplete; ++f) {
        game->frame();
        if (shown.empty() || shown.back() != leg.text) shown.push_back(leg.text);
        const bool nowParked = StaticVariables::mGameState == eGAMESTATE::None;
        if (nowParked && !parked) atStations.push_back(leg.text);
        parked = nowParked;
    }
    ASSERT_TRUE(InGameUIHandler::Instance()->levelCompleteShown);
    EXPECT_EQ(shown, (std::vector<std::string>{"1/3", "2/3", "3/3"}));
    EXPECT_EQ(atStations, (std::vector<std::string>{"1/3", "2/3", "3/3"}));
    EXPECT_EQ(leg.text, "3/3") << "on the level complete page";
}

class MiniMapTest : public GameFixture {};

TEST_F(MiniMapTest, TheWholeMapIsInPlaceOnTheFirstFrame) {
    startGame();
    StaticVariables::iSelectedLevel = 3;
    game->world().loadSceneNow("RidgeTheme");
    game->frame();
    rh::World& w = game->world();
    rh::SceneObject& map = *w.find("MapCanvas");
    const auto& road = map.child("Road")->get<rh::UiPolyline>()->points;
    ASSERT_GT(road.size(), 20u);
    for (rh::Vec2 p : road) {
        EXPECT_TRUE(p.x >= 0 && p.x <= 1 && p.y >= 0 && p.y <= 1) << p.x << ", " << p.y;
    }
    const auto& level = rh::content::gameContent(w, nullptr)->levels[2];
    const MapProjection projection = MapProjection::fit(level, rh::uiSize(map), 18);
    rh::SceneObject& truck = *map.child("Truck");
    ASSERT_TRUE(truck.activeSelf());
    rh::Vec2 expected =
        projection.toPanel(LevelManager::Instance()->trans_TruckSelected->worldPosition());
    EXPECT_NEAR(truck.ui().anchoredPosition.x, expected.x, 0.01f);
    EXPECT_NEAR(truck.ui().anchoredPosition.y, expected.y, 0.01f);
    EXPECT_TRUE(map.child("Station")->activeSelf()) << "the first station is marked";
}

}  // namespace
