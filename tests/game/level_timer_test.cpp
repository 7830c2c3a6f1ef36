// The leg countdown: label text and flashing, pauses, the one-shot time-out and the resume that
// follows it, and the scene lookup of the timer.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/world.hpp"
#include "engine/ui/widgets.hpp"
#include "game/gameplay/game_timer_handler.hpp"
#include "game/gameplay/in_game_ui_handler.hpp"
#include "game/gameplay/truck_controller.hpp"
#include "game/state/static_variables.hpp"

namespace {

// A tenth of a second has no exact float value, so sums of many frames drift a little. The tests
// allow for that with margins of one frame plus 1e-3, or 1e-3 alone.
constexpr float kDt = 0.1f;

// The fixture wires a timer to a label and lets the tests watch it from outside. The timer writes
// its text and colour into the label, and a time-out reaches the InGameUIHandler, whose
// resumeChecks counter shows how often it happened. Time passes through world.frame() alone, so a
// value read between two frames stays put.
class LevelTimerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Static fields outlive a world. Without the reset, a game state set by an earlier test
        // could keep this test's timer from counting.
        StaticVariables::resetPlainFields();
        rh::SceneObject& canvas = world.createUiObject("TimerText");
        label = &canvas.add<rh::UiLabel>();
        timer = &world.createObject("GameTimer").add<GameTimerHandler>();
        timer->txt_TimerText = rh::Ref<rh::UiLabel>(label);
        world.createObject("Truck").add<TruckController>();
        ui = &world.createObject("InGameUI").add<InGameUIHandler>();
    }

    // Starts a first leg and a resumed one alike: the seconds are set first, then counting is
    // switched on. The tests read the label straight after this call, so the text and the base
    // colour must be in place before a frame has run.
    void startLeg(int seconds) {
        timer->UpdateTime(seconds);
        timer->SetTimerUpdateValues(true);
    }

    // Game seconds counted since the leg started, in whole frames.
    float elapsed(int frames) const { return static_cast<float>(frames) * kDt; }

    // The comparison is exact. A third colour would make both alert() and base() false, which is
    // why the flashing test checks that one of them holds at a change.
    bool alert() const { return label->colour == timer->AlertColor; }
    bool base() const { return label->colour == timer->BaseColor; }

    rh::World world;
    rh::UiLabel* label = nullptr;
    GameTimerHandler* timer = nullptr;
    InGameUIHandler* ui = nullptr;
};

TEST_F(LevelTimerTest, NinetySecondLegTurnsAlertAtFiveSecondsAndFlashesOncePerSecond) {
    startLeg(90);
    EXPECT_EQ(label->text, "01:30");
    EXPECT_TRUE(base());

    int frames = 0;
    // The bound of 2000 frames is 200 s, well past the 90 s leg. A timer that fails to turn alert
    // ends in the assertion below and not in an endless loop.
    while (!alert() && frames < 2000) {
        world.frame(kDt);
        ++frames;
    }
    ASSERT_TRUE(alert()) << "never reached the alert colour";
    // 90 s less the 5 s alert period gives 85 s, about frame 850. Rounding may move the crossing
    // by a frame.
    EXPECT_NEAR(elapsed(frames), 85.0f, kDt + 1e-3f);
    EXPECT_EQ(label->text, "00:05");

    // Colour changes during the alert period, while more than half a second is left.
    std::vector<float> changes;
    // The switch into alert has already happened, so it is not counted among the changes collected
    // here.
    bool wasAlert = true;
    // Stopping at half a second keeps the last flash and the time-out out of this test, so
    // resumeChecks is still 0 at the end.
    while (timer->mf_LevelCompleteTimer > 0.5f) {
        world.frame(kDt);
        ++frames;
        if (alert() != wasAlert) {
            EXPECT_TRUE(alert() || base());
            changes.push_back(elapsed(frames));
            wasAlert = alert();
        }
    }
    ASSERT_EQ(changes.size(), 4u) << "base, alert, base, alert at 4, 3, 2 and 1 s left";
    // The changes are due at 86, 87, 88 and 89 s. An even number of changes that began in alert
    // ends in alert again.
    for (std::size_t i = 0; i < changes.size(); ++i)
        EXPECT_NEAR(changes[i], 86.0f + static_cast<float>(i), kDt + 1e-3f) << "change " << i;
    EXPECT_TRUE(alert());
    EXPECT_EQ(ui->resumeChecks, 0);
}

TEST_F(LevelTimerTest, CountingStopsOutsideGamePlayAndKeepsTheLabel) {
    startLeg(20);
    for (int i = 0; i < 76; ++i) world.frame(kDt);
    // 76 frames are 7.6 s, so 12.4 of the 20 s are left, and rounding up shows 13. iLevelTime runs
    // the other way and holds the 7.6 s driven.
    ASSERT_NEAR(timer->mf_LevelCompleteTimer, 12.4f, 1e-3f);
    EXPECT_EQ(label->text, "00:13");
    const float left = timer->mf_LevelCompleteTimer;
    const float driven = timer->iLevelTime;
    EXPECT_NEAR(driven, 7.6f, 1e-3f);

    for (eGAMESTATE stopped : {eGAMESTATE::Pause, eGAMESTATE::None, eGAMESTATE::LevelFail}) {
        StaticVariables::mGameState = stopped;
        // These 50 frames are 5 s. A timer that went on counting would have 7.4 s left and show
        // 00:08. The values are compared exactly because no arithmetic may touch them while
        // stopped.
        for (int i = 0; i < 50; ++i) world.frame(kDt);
        EXPECT_EQ(timer->mf_LevelCompleteTimer, left) << gameStateName(stopped);
        EXPECT_EQ(timer->iLevelTime, driven) << gameStateName(stopped);
        EXPECT_EQ(label->text, "00:13") << gameStateName(stopped);
    }

    StaticVariables::mGameState = eGAMESTATE::GamePlay;
    for (int i = 0; i < 5; ++i) world.frame(kDt);
    // Half a second of play takes 12.4 to 11.9 and 7.6 to 8.1, so the stopped time was neither
    // counted nor made up for afterwards.
    EXPECT_NEAR(timer->mf_LevelCompleteTimer, 11.9f, 1e-3f);
    EXPECT_NEAR(timer->iLevelTime, 8.1f, 1e-3f);
    EXPECT_EQ(label->text, "00:12");
}

TEST_F(LevelTimerTest, TimeOutFailsOnceAndAResumeRestartsInTheBaseColour) {
    startLeg(3);
    int frames = 0;
    while (ui->resumeChecks == 0 && frames < 100) {
        world.frame(kDt);
        ++frames;
    }
    ASSERT_EQ(ui->resumeChecks, 1);
    EXPECT_TRUE(ui->lastCheckWasTimer);
    EXPECT_NEAR(elapsed(frames), 3.0f, kDt + 1e-3f);
    EXPECT_EQ(label->text, "00:00");
    // The time-out switches counting off but leaves alert mode on, so the next leg starts with
    // isColorChange still set.
    EXPECT_FALSE(timer->isTimerUpdate);
    EXPECT_TRUE(timer->isColorChange);

    const float left = timer->mf_LevelCompleteTimer;
    const float driven = timer->iLevelTime;
    // Another 5 s with the state left as it is: neither the clocks nor the resume check may move
    // again.
    for (int i = 0; i < 50; ++i) world.frame(kDt);
    EXPECT_EQ(ui->resumeChecks, 1);
    EXPECT_EQ(timer->mf_LevelCompleteTimer, left);
    EXPECT_EQ(timer->iLevelTime, driven);
    EXPECT_EQ(label->text, "00:00");

    // The video resume: 30 more seconds, the label back in the base colour at once, whichever
    // colour the last flash left it in.
    label->colour = timer->AlertColor;
    startLeg(30);
    EXPECT_EQ(label->text, "00:30");
    // Checked before a frame runs, so it is the restart itself that brings the base colour back.
    // The alert flag is looked at after the first counted frame.
    EXPECT_TRUE(base());
    world.frame(kDt);
    EXPECT_FALSE(timer->isColorChange) << "more than five seconds left ends alert mode";
    // 29.9 s are left by now, and rounding up still shows 30.
    EXPECT_EQ(label->text, "00:30");
    bool stayedBase = base();
    // With the frame above this makes 201 frames, or 20.1 s. The remaining 9.9 s show as 00:10 and
    // stay clear of the alert period.
    for (int i = 0; i < 200; ++i) {
        world.frame(kDt);
        stayedBase = stayedBase && base();
    }
    EXPECT_TRUE(stayedBase) << "no flashing with more than five seconds left";
    EXPECT_EQ(label->text, "00:10");

    // The new run of the countdown may time out again, once.
    for (int i = 0; i < 150; ++i) world.frame(kDt);
    // 150 frames are 15 s against the 9.9 s that were left, so about 5 s pass after the time-out
    // without a third check.
    EXPECT_EQ(ui->resumeChecks, 2);
    EXPECT_EQ(label->text, "00:00");
}

TEST_F(LevelTimerTest, LabelShowsWholeSecondsRoundedUp) {
    world.frame(kDt);
    EXPECT_EQ(label->text, "00:00") << "before any leg";

    struct Case {
        float secondsLeft;
        const char* text;
    };
    // Rounding up comes before the split into minutes, so 59.2 becomes 60 and shows 01:00. Minutes
    // may take more than two digits, as 6000 s does.
    const Case cases[] = {
        {6000, "100:00"}, {600, "10:00"}, {90, "01:30"},    {60, "01:00"},   {59.2f, "01:00"},
        {45, "00:45"},    {5, "00:05"},   {4.01f, "00:05"}, {0.4f, "00:01"}, {0, "00:00"},
    };
    timer->SetTimerUpdateValues(true);
    for (const Case& c : cases) {
        // Writing the field directly goes round UpdateTime(), so the label can change only through
        // the frame that follows.
        timer->mf_LevelCompleteTimer = c.secondsLeft;
        world.frame(0);  // a counted frame that takes no time: the label shows exactly this value
        EXPECT_EQ(label->text, c.text) << c.secondsLeft;
    }
    // The last case has 0 s left on a counted frame of no length, and that alone does not count as
    // a time-out.
    EXPECT_EQ(ui->resumeChecks, 0);
}

TEST(LevelTimerInstance, FindsTheSceneTimerAndFindsAgainAfterItIsGone) {
    StaticVariables::resetPlainFields();
    rh::World world;
    GameTimerHandler* built = nullptr;
    // Makes a scene builder that records its timer in built. The name is captured by value because
    // the builder runs after this call has returned, while built is a local of the test and
    // outlives the loads.
    auto withTimer = [&built](const char* name) {
        return
            [&built, name](rh::World& w) { built = &w.createObject(name).add<GameTimerHandler>(); };
    };
    world.registerScene("First", withTimer("FirstTimer"));
    world.registerScene("Second", withTimer("SecondTimer"));
    world.registerScene("Menu", [](rh::World& w) { w.createObject("Backdrop"); });

    ASSERT_TRUE(world.loadSceneNow("First"));
    ASSERT_EQ(GameTimerHandler::Instance(), built);
    EXPECT_EQ(GameTimerHandler::Instance()->object().name(), "FirstTimer");

    ASSERT_TRUE(world.loadSceneNow("Second"));
    ASSERT_NE(GameTimerHandler::Instance(), nullptr);
    EXPECT_EQ(GameTimerHandler::Instance()->object().name(), "SecondTimer")
        << "the unloaded scene's timer is not kept";
    EXPECT_EQ(GameTimerHandler::Instance(), built);

    world.destroy(built->object());
    world.frame(kDt);
    // The destroyed timer is not handed out. The null answer is not kept either: the next lookup
    // finds a timer added later.
    EXPECT_EQ(GameTimerHandler::Instance(), nullptr);
    GameTimerHandler& added = world.createObject("LateTimer").add<GameTimerHandler>();
    EXPECT_EQ(GameTimerHandler::Instance(), &added);

    // The Menu scene has no timer, so a lookup after the change gives null and not the timer of
    // the scene before.
    ASSERT_TRUE(world.loadSceneNow("Menu"));
    EXPECT_EQ(GameTimerHandler::Instance(), nullptr);
}

}  // namespace
