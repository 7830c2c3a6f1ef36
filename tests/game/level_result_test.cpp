// The level complete and level fail pages: rewards and the time label, the payment before any
// animation, the entry timelines with and without their optional elements, the reports of a
// completed level, and the "2X" doubling that pays once.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/app/app_info.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/ui_pointer.hpp"
#include "engine/ui/widgets.hpp"
#include "game/bridge/external_interface_handler.hpp"
#include "game/economy/achievements_handler.hpp"
#include "game/gameplay/game_timer_handler.hpp"
#include "game/gameplay/in_game_ui_handler.hpp"
#include "game/gameplay/level_complete_animation_handler.hpp"
#include "game/gameplay/level_complete_rewards.hpp"
#include "game/gameplay/level_fail_animation_handler.hpp"
#include "tests/support/game_fixture.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

using SV = StaticVariables;
using S = eGAMESTATE;

// The complete reward is 5 per second plus 150 per level, at most 2000; the fail reward is 2 per
// second plus 50 per level, at most 750. The time part drops its fraction (100.7 * 5 = 503.5 gives
// 503), while the label rounds up to the next whole second, so 59.01 s shows as 01:00.
TEST(LevelResultRewards, FromDrivingTimeAndLevelWithTheirCaps) {
    struct Case {
        float seconds;
        int level;
        int complete, fail;
        const char* label;
    };
    const Case cases[] = {
        {100.7f, 1, 503 + 150, 201 + 50, "01:41"},
        {300, 10, 2000, 750, "05:00"},  // 1500 + 1500 and 600 + 500, capped
        {61.6f, 2, 308 + 300, 123 + 100, "01:02"},
        {400, 15, 2000, 750, "06:40"},
        {0, 1, 150, 50, "00:00"},
        {59.01f, 3, 295 + 450, 118 + 150, "01:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(level_rewards::LevelCompleteReward(c.seconds, c.level), c.complete) << c.seconds;
        EXPECT_EQ(level_rewards::LevelFailReward(c.seconds, c.level), c.fail) << c.seconds;
        EXPECT_EQ(level_rewards::DrivingTimeLabel(c.seconds), c.label) << c.seconds;
    }
}

// Begins the pages' sequences on itself, as the in-game UI does.
struct ResultPageController : rh::Component {
    RH_COMPONENT(ResultPageController)
};

class LevelResultPageTest : public ::testing::Test {
  protected:
    static constexpr float kDt = 0.02f;

    void SetUp() override {
        // The static fields outlive a test, so each one starts by putting them back; otherwise
        // coins, levels or the game state of the previous test would leak into this one.
        SV::resetPlainFields();
        SV::mGameState = S::None;
        ExternalInterfaceHandler::SetVariantFactory(nullptr);
        world.setService<rh::Prefs>(prefs.get());
        world.setService<rh::AppInfo>(&app);
        // At level 1 this time gives the 653 (503 + 150) and 251 (201 + 50) that the page test
        // expects, and the label 01:41.
        world.createObject("Timer").add<GameTimerHandler>().iLevelTime = 100.7f;
        world.createObject("Achievements").add<AchievementsHandler>();
    }

    // Everything is created under the canvas, so destroying the canvas's children clears a whole
    // page between cases. An element marked topRight is anchored to its parent's top right corner.
    rh::SceneObject& element(const std::string& name, bool topRight = false) {
        rh::SceneObject& o = world.createUiObject(name, &canvas);
        if (topRight) o.ui().anchorMin = o.ui().anchorMax = {1, 1};
        return o;
    }
    template <class Page>
    void fill(Page& page, bool optional) {
        // The background and the two labels are filled in every case because the checks read them.
        // With optional false the other fields keep their defaults, and the timeline has to run
        // without those elements.
        page.canvas_BG = &element("BG").add<rh::UiOpacityGroup>();
        page.txt_RewardVal = &element("Reward").add<rh::UiLabel>();
        page.txt_TimeVal = &element("Time").add<rh::UiLabel>();
        if (!optional) return;
        page.canvas_TruckBG = &element("TruckBG").add<rh::UiOpacityGroup>();
        page.obj_ScalingButtons = {&element("Pop0"), &element("Pop1")};
        page.obj_TopBarMovement = {&element("Top", true)};
        page.obj_MenuBtn = &element("Menu");
        page.obj_MoreGames = &element("More");
        page.obj_RetryBtn = &element("Retry");
    }
    static float anchoredX(const page_animation::ObjectRef& o) {
        return o->ui().anchoredPosition.x;
    }

    // The order of these members matters. The prefs file lives inside dir, and the world holds
    // plain pointers to prefs and app, so it must be declared after them to be destroyed first.
    // The canvas and the controller are created from the world and so come after it.
    TempDir dir;
    std::unique_ptr<rh::Prefs> prefs = rh::Prefs::open(dir.path() / "prefs.sqlite3");
    rh::AppInfo app;
    rh::World world;
    rh::SceneObject& canvas = world.createUiObject("Canvas");
    ResultPageController& controller = world.createObject("Controller").add<ResultPageController>();
};

TEST_F(LevelResultPageTest, EntryPaysFirstThenAnimatesAndHandsOverTheInputLast) {
    struct Case {
        const char* name;
        bool complete, optional;
        float stateAt;     // seconds after the entry begins
        // This can lie after stateAt, since the count runs on beside the timeline: the timeline
        // waits only 0.35 s or 1.0 s for a count that takes 0.5 s or 1.5 s.
        float countedAt;   // the reward label reaches the reward
        float reportedAt;  // the completed level is reported (complete page only)
        int steps;         // waits the timeline passes, each up to a frame late
    };
    // The times are sums of the steps. Without optional elements the complete page reaches its
    // state at 0.15 + 0.25 + 0.35 = 0.75, and its count, begun at 0.4, ends at 0.9. Two pop-ins of
    // 0.15 each move that end to 1.2. On the fail page 0.15 + 1.0 = 1.15 and 0.15 + 1.5 = 1.65
    // follow in the same way.
    const Case cases[] = {
        // 0.15 fade, 0.25 pause, 2 pop-ins, 0.35 count-up, top bar, more 0.25, menu, report,
        // retry 0.35, next
        {"complete, every element", true, true, 2.1f, 1.2f, 1.6f, 12},
        // fade, pause, count-up wait, report: the state follows at once
        {"complete, no optional element", true, false, 0.75f, 0.9f, 0.75f, 4},
        // 0.15 fade, 2 pop-ins, 1.0 count-up, top bar, menu, more 0.25, retry pop-in
        {"fail, every element", false, true, 2.15f, 1.95f, -1, 9},
        {"fail, no optional element", false, false, 1.15f, 1.65f, -1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SV::iTotalCoins = 100;
        SV::iUnlockedLevels = 2;  // earns the first achievement
        SV::mGameState = S::None;
        // Loops over a copy of the child list, because destroying a child may change the canvas's
        // own list during the loop.
        for (auto* child : std::vector<rh::SceneObject*>(canvas.children())) world.destroy(*child);
        world.frame(0);

        rh::SceneObject& host = element("Page");
        LevelResultPage* page = nullptr;
        rh::Sequence entry;
        // Stays null in the fail cases; the position checks at the end use it to tell the two
        // pages apart.
        LevelCompleteAnimationHandler* complete = nullptr;
        if (c.complete) {
            complete = &host.add<LevelCompleteAnimationHandler>();
            fill(*complete, c.optional);
            if (c.optional) complete->obj_NextBtn = &element("Next");
            // Set in both complete cases, so of this page's own buttons only Next depends on the
            // optional flag.
            complete->obj_2XBtn = &element("2X");
            page = complete;
            entry = complete->EntryAnimation(S::LevelComplete, 0);
        } else {
            auto& fail = host.add<LevelFailAnimationHandler>();
            fill(fail, c.optional);
            page = &fail;
            entry = fail.EntryAnimation(S::LevelFail, 0);
        }
        const int reward = c.complete ? 653 : 251;
        // The sequence has been made but not started, so the payment, the zeroed label and the
        // hidden background must all come from the EntryAnimation call itself. If they waited for
        // the first step, these checks would fail.
        EXPECT_EQ(SV::iTotalCoins, 100 + reward) << "paid before anything is shown";
        EXPECT_EQ(page->txt_RewardVal->text, "0");
        EXPECT_EQ(page->txt_TimeVal->text, "01:41");
        EXPECT_EQ(page->canvas_BG->alpha, 0);

        rh::LogCapture log;
        const S target = c.complete ? S::LevelComplete : S::LevelFail;
        // -1 stands for not seen yet. Each time is taken once, at the first frame that shows the
        // event, and an event that never comes fails its lower bound below.
        float stateAt = -1, countedAt = -1, reportedAt = -1;
        controller.startSequence(std::move(entry));
        // Runs on to 5 s, well past the longest timeline of 2.15 s, so that a second payment or a
        // repeated report would still be caught.
        for (float t = kDt; t < 5; t += kDt) {
            world.frame(kDt);
            if (stateAt < 0 && SV::mGameState == target) stateAt = t;
            if (countedAt < 0 && page->txt_RewardVal->text == std::to_string(reward)) countedAt = t;
            if (reportedAt < 0 && log.contains("Ads State::LevelComplete")) reportedAt = t;
        }
        // Each wait ends on a whole frame and may overshoot by up to one, and the delays add up.
        // With 12 steps the allowance is 13 * 0.02 + 0.001 = 0.261 s, so a state due at 2.1 s may
        // come as late as 2.361 s.
        const float late = static_cast<float>(c.steps + 1) * kDt + 1e-3f;
        EXPECT_GE(stateAt, c.stateAt - 1e-3f);
        EXPECT_LE(stateAt, c.stateAt + late);
        EXPECT_GE(countedAt, c.countedAt - 1e-3f);
        EXPECT_LE(countedAt, c.countedAt + late);
        EXPECT_EQ(page->canvas_BG->alpha, 1);
        if (c.complete) {
            EXPECT_GE(reportedAt, c.reportedAt - 1e-3f);
            EXPECT_LE(reportedAt, c.reportedAt + late);
            EXPECT_TRUE(
                log.contains("************* Submit Score Success:" + std::to_string(100 + reward)));
            EXPECT_EQ(log.count("************* Show Achievement Success:0"), 1u);
        } else {
            // Still -1: the fail page pays its reward but reports no completed level, score or
            // achievement.
            EXPECT_LT(reportedAt, 0);
            EXPECT_EQ(
                log.count("************* Submit Score Success:" + std::to_string(100 + reward)),
                0u);
            EXPECT_EQ(log.count("************* Show Achievement Success:0"), 0u);
        }
        EXPECT_EQ(SV::iTotalCoins, 100 + reward) << "paid once";

        // Without the optional elements these references were never filled, so there is nothing to
        // measure.
        if (!c.optional) continue;
        EXPECT_NEAR(anchoredX(page->obj_TopBarMovement[0]), -106, 1e-3f);
        EXPECT_NEAR(anchoredX(page->obj_MenuBtn), 31, 1e-3f);
        EXPECT_NEAR(anchoredX(page->obj_MoreGames), 12.5f, 1e-3f);
        for (auto& pop : page->obj_ScalingButtons) EXPECT_NEAR(pop->localScale().x, 1, 1e-3f);
        if (complete) {
            EXPECT_NEAR(anchoredX(page->obj_RetryBtn), 50, 1e-3f);
            EXPECT_NEAR(anchoredX(complete->obj_NextBtn), 82, 1e-3f);
        } else {
            EXPECT_NEAR(anchoredX(page->obj_RetryBtn), 0, 1e-3f) << "pops in where it stands";
            EXPECT_NEAR(page->obj_RetryBtn->localScale().x, 1, 1e-3f);
        }
    }
}

class LevelResultSceneTest : public GameFixture {};

TEST_F(LevelResultSceneTest, TwoXDoublesTheRewardOnceAndCountsTheLabelUp) {
    GameApp& g = startGame();
    SV::iSelectedLevel = 1;
    ASSERT_TRUE(g.world().loadSceneNow("RidgeTheme"));
    g.runFrames(1);
    InGameUIHandler& ui = *InGameUIHandler::Instance();
    // Sets the driving time by hand, so no level has to be driven to get the reward of 653.
    GameTimerHandler::Instance()->iLevelTime = 100.7f;
    SV::mGameState = S::None;  // parked at the last station
    ui.startSequence(ui.ShowLevelComplete(0));
    // The limit of 600 frames turns a timeline that never finishes into a failed assertion instead
    // of an endless loop.
    for (int i = 0; i < 600 && SV::mGameState != S::LevelComplete; ++i) g.runFrames(1);
    ASSERT_EQ(SV::mGameState, S::LevelComplete);
    auto& page = *ui.obj_LevelComplete->get<LevelCompleteAnimationHandler>();
    EXPECT_EQ(SV::iTotalCoins, 100 + 653);
    EXPECT_EQ(page.txt_RewardVal->text, "653");
    EXPECT_EQ(page.txt_TimeVal->text, "01:41");

    rh::LogCapture log;
    rh::PressResult r = rh::pressButtonByName(g.world(), "2X");
    ASSERT_TRUE(r.pressed) << r.message;
    EXPECT_TRUE(log.contains(
        "SHOW TOAST SUCCESS :: Congratulations, your reward is doubled successfully!"));
    // The second 653 is in the wallet as soon as the button is pressed; only the label takes its
    // time. The total is 100 + 1306 = 1406.
    EXPECT_EQ(SV::iTotalCoins, 100 + 2 * 653);
    EXPECT_EQ(page.rewardVal, 2 * 653);
    EXPECT_FALSE(page.obj_2XBtn->activeSelf());
    g.runFrames(15);
    // Caught halfway: the count goes on from the 653 already shown instead of starting again at 0,
    // and 20 frames later it has reached 1306.
    EXPECT_GT(std::stoi(page.txt_RewardVal->text), 653);
    EXPECT_LT(std::stoi(page.txt_RewardVal->text), 1306);
    g.runFrames(20);
    EXPECT_EQ(page.txt_RewardVal->text, "1306");

    // Another answer (a second "2X" press, a late video result) pays nothing more.
    ui.OnButtonClick("2X");
    ui.OnInterfaceReturn(eBUTTON_CALL_STATE::RewardVideoAds);
    EXPECT_EQ(SV::iTotalCoins, 100 + 2 * 653);
    // The capture has been open since before the first press, so a count of one covers that press
    // and both later answers.
    EXPECT_EQ(
        log.count("SHOW TOAST SUCCESS :: Congratulations, your reward is doubled successfully!"),
        1u);
}

}  // namespace
