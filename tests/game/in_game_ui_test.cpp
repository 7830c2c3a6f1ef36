// The in-game UI over the real gameplay scene: the dispatch table's gating, pause and resume,
// the resume offers after crashes and time-outs, the instructions, level unlocking, the popups
// after "Next", and every way out of the level through the loading page.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <regex>
#include <string>

#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/simulation/physics_scene.hpp"
#include "engine/ui/ui_pointer.hpp"
#include "game/gameplay/game_timer_handler.hpp"
#include "game/gameplay/in_game_ui_handler.hpp"
#include "game/gameplay/level_manager.hpp"
#include "game/gameplay/truck_controller.hpp"
#include "tests/support/game_fixture.hpp"

namespace {

using SV = StaticVariables;
using S = eGAMESTATE;

class InGameUiTest : public GameFixture {
  protected:
    // A game that already runs is kept, so a second play() in one test reloads the scene while
    // coins, settings and stored preferences carry over. A test that needs a fresh start of the
    // game calls startGame() itself.
    rh::World& play(int level, int truck = 1) {
        if (!game) startGame();
        SV::iSelectedLevel = level;
        SV::iSelectedVehicle = truck;
        EXPECT_TRUE(game->world().loadSceneNow("RidgeTheme"));
        return game->world();
    }
    rh::World& world() { return game->world(); }
    void frames(int n) { game->runFrames(static_cast<std::uint64_t>(n)); }
    // The time is rounded up to whole frames. The small subtraction absorbs floating-point error:
    // a quotient of 5.0001 becomes 4.9991 and gives 5 frames, where a plain ceil would give 6.
    void seconds(float s) { frames(static_cast<int>(std::ceil(s / game->step() - 1e-3f))); }
    // The state is tested before each frame, so a state that already holds returns true without
    // running one. To see a state come back, first wait for the one in between. The check after
    // the loop covers a change made by the last frame.
    bool waitState(S state, float maxSeconds = 10) {
        for (float t = 0; t < maxSeconds; t += game->step()) {
            if (SV::mGameState == state) return true;
            frames(1);
        }
        return SV::mGameState == state;
    }
    // A pointer press at the button's centre, as a player would.
    void press(const char* name) {
        // A failed assertion returns from this helper only; the calling test goes on with its next
        // line.
        rh::PressResult r = rh::pressButtonByName(world(), name);
        ASSERT_TRUE(r.pressed) << r.message;
    }
    InGameUIHandler& ui() { return *InGameUIHandler::Instance(); }
    GameTimerHandler& timer() { return *GameTimerHandler::Instance(); }
    rh::SceneObject& truck() { return *LevelManager::Instance()->trans_TruckSelected; }
    TruckController& controller() { return *truck().get<TruckController>(); }
    bool frozen() { return truck().get<rh::RigidBody>()->isKinematic(); }
    // The result is dereferenced without a check, so the path must exist. The flag lets the search
    // reach inactive objects, such as a closed popup.
    rh::SceneObject& find(const std::string& path) { return *world().find(path, true); }
    void driveInto(const rh::SceneObject& volume) {
        truck().setWorldPosition(volume.worldPosition());
        frames(3);
    }
    // The truck visits the start point first because a crash is reported on entering the water; a
    // truck still lying there from an earlier crash would not enter it again. The path is built
    // with one leading zero, so this works for levels 1 to 9.
    void crash() {
        driveInto(find("Level_0" + std::to_string(SV::iSelectedLevel) + "/StartPoint"));
        driveInto(find("Level_0" + std::to_string(SV::iSelectedLevel) + "/WaterProDaytime"));
    }
    // A page that was never assigned counts as not shown. Only the page's own flag is read, not
    // whether its parents are active.
    static bool shown(const rh::Ref<rh::SceneObject>& page) { return page && page->activeSelf(); }
    bool anyPageShown() {
        InGameUIHandler& u = ui();
        return shown(u.obj_Pause) || shown(u.obj_Resume) || shown(u.obj_LevelComplete) ||
               shown(u.obj_LevelFail) || shown(u.obj_Rate) || shown(u.obj_Share);
    }
};

TEST_F(InGameUiTest, PauseFreezesAtOnceAndTheTruckDrivesOnHalfASecondAfterResume) {
    play(3);
    frames(30);
    press("Pause");
    // While a page opens or closes the state is None, which has no row for the buttons, so a
    // second press in that time does nothing. Pause is reached once the page is up.
    EXPECT_EQ(SV::mGameState, S::None);
    EXPECT_TRUE(frozen()) << "frozen in the press's own frame";
    EXPECT_FALSE(controller()._truckControllerScript->canControl);
    ASSERT_TRUE(waitState(S::Pause));
    EXPECT_TRUE(shown(ui().obj_Pause));

    press("Resume");
    EXPECT_FALSE(shown(ui().obj_Pause)) << "closed at once";
    // The two waits stand on either side of the half second: at 0.45 s the truck must still be
    // frozen, and at 0.55 s it must be driving.
    seconds(0.45f);
    EXPECT_EQ(SV::mGameState, S::None);
    EXPECT_TRUE(frozen());
    seconds(0.1f);
    EXPECT_EQ(SV::mGameState, S::GamePlay);
    EXPECT_FALSE(frozen());
    EXPECT_TRUE(controller()._truckControllerScript->canControl);
    EXPECT_LT(rh::length(truck().get<rh::RigidBody>()->velocity()), 0.5f) << "from standstill";

    // The keyboard's pause key is the HUD button.
    world().input().holdFor(rh::Key::Pause, 1);
    frames(1);
    EXPECT_EQ(SV::mGameState, S::None);
    ASSERT_TRUE(waitState(S::Pause));
}

TEST_F(InGameUiTest, SoundButtonFollowsTheSettingATenthOfASecondAfterThePress) {
    play(1);
    frames(2);
    press("Pause");
    ASSERT_TRUE(waitState(S::Pause));
    EXPECT_EQ(ui().txt_SoundsText->text, "Sound On");
    EXPECT_EQ(ui().Img_Sound->sprite, "sound_on");
    press("Sounds");
    // The setting changes with the press itself, but the label and the picture follow 0.1 s later.
    // They are therefore checked once at once and once after 0.12 s.
    EXPECT_EQ(SV::iSoundStatus, 0);
    EXPECT_EQ(ui().txt_SoundsText->text, "Sound On");
    seconds(0.12f);
    EXPECT_EQ(ui().txt_SoundsText->text, "Sound Off");
    EXPECT_EQ(ui().Img_Sound->sprite, "sound_off");
    EXPECT_EQ(SV::mGameState, S::Pause) << "the page keeps the input";

    play(1);  // the next level start shows the stored setting
    frames(1);
    EXPECT_EQ(ui().txt_SoundsText->text, "Sound Off");
}

TEST_F(InGameUiTest, PressesWithoutARowForTheirStateChangeNothing) {
    struct Case {
        S state;
        const char* name;
    };
    // Each row pairs a state with a button that does nothing in it, though most of these names
    // work in some other state. The last name belongs to no button at all.
    const Case cases[] = {
        {S::None, "Pause"},
        {S::GamePlay, "Resume"},
        {S::GamePlay, "Retry"},
        {S::Pause, "Next"},
        {S::LevelFail, "2X"},
        {S::RetriveLevel, "Back"},
        {S::LevelComplete, "ResumeVideo"},
        {S::Menu, "Back"},
        {S::GamePlay, "NoSuchButton"},
    };
    play(3);
    frames(2);
    for (const Case& c : cases) {
        // The state is forced and the handler is called directly, since many of these buttons are
        // not on screen in the state given and a pointer press could not reach them.
        SV::mGameState = c.state;
        ui().OnButtonClick(c.name);
        // The wait is longer than the 0.1 s that leaving the level takes, so an action that was
        // wrongly accepted would have shown its effect by now.
        seconds(0.2f);
        EXPECT_EQ(SV::mGameState, c.state) << c.name << " in " << gameStateName(c.state);
        EXPECT_FALSE(anyPageShown()) << c.name;
        EXPECT_EQ(world().activeScene(), "RidgeTheme") << c.name;
    }
}

TEST_F(InGameUiTest, EveryWayOutGoesThroughTheLoadingPageWithTheMenusFirstPage) {
    struct Case {
        S state;
        const char* name;
        const char* adsLine;  // the page report made on the way out, if any
        bool showTrucks, showLevels;
    };
    const Case cases[] = {
        {S::Pause, "Retry", nullptr, true, false},
        {S::Pause, "Back", nullptr, false, false},
        {S::LevelFail, "Retry", "Ads State::LevelFailed", true, false},
        {S::LevelFail, "Back", "Ads State::LevelFailed", false, false},
        {S::LevelComplete, "Retry", "Ads State::LevelComplete", true, false},
        {S::LevelComplete, "Back", "Ads State::LevelComplete", false, false},
        {S::LevelComplete, "Next", "Ads State::LevelComplete", false, true},  // level 1: no popup
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.name) + " in " + std::string(gameStateName(c.state));
        play(1);
        // The flags and the scene name are first set to values the test does not expect later.
        // That way the clearing at scene start, and the MenuScene written on the way out, are seen
        // to be the game's own work.
        SV::b_isShowLevelSelection = SV::b_isShowCharacterSelection = true;
        SV::sSceneToBeLoaded = "RidgeTheme";
        frames(1);
        EXPECT_FALSE(SV::b_isShowLevelSelection || SV::b_isShowCharacterSelection)
            << "the scene start clears both flags";

        // The capture starts after the scene has loaded and run a frame, so it holds only the
        // reports made on the way out.
        rh::LogCapture log;
        SV::mGameState = c.state;
        ui().OnButtonClick(c.name);
        EXPECT_EQ(SV::mGameState, S::None) << what;
        // The checks at 0.08 s and 0.13 s enclose the 0.1 s delay: the level must still be active
        // at the first and gone at the second.
        seconds(0.08f);
        EXPECT_EQ(world().activeScene(), "RidgeTheme") << what << ": leaves 0.1 s later";
        seconds(0.05f);
        EXPECT_EQ(world().activeScene(), "LoadingPage") << what;
        EXPECT_EQ(SV::sSceneToBeLoaded, "MenuScene") << what;
        EXPECT_EQ(SV::b_isShowCharacterSelection, c.showTrucks) << what;
        EXPECT_EQ(SV::b_isShowLevelSelection, c.showLevels) << what;
        // Both kinds of report are added up, so a wrong report or an extra one breaks the count
        // even when the expected line is there too.
        const std::size_t reports =
            log.count("Ads State::LevelFailed") + log.count("Ads State::LevelComplete");
        EXPECT_EQ(reports, c.adsLine ? 1u : 0u) << what;
        if (c.adsLine) {
            EXPECT_TRUE(log.contains(c.adsLine)) << what;
        }
    }
}

TEST_F(InGameUiTest, ThreeResumesPerAttemptSharedByCrashesAndTimeOuts) {
    play(3);
    frames(30);
    // A resume point has to be passed first, because a crash without one opens the fail page at
    // once and no offer would be made.
    driveInto(find("Level_03/ResetPoint_1_1"));
    rh::SceneObject& pose = find("Level_03/ResetPoint_1_1/ResumePose");

    // 1. A crash: the countdown holds while the offer opens, and the HUD pause waits.
    crash();
    // The time is read after the crash has been registered and compared again when the offer is
    // open. Equal values show that the countdown stood still while the page opened.
    const float left = timer().mf_LevelCompleteTimer;
    ui().OnButtonClick("Pause");
    EXPECT_FALSE(shown(ui().obj_Pause)) << "no pause over a crash";
    EXPECT_EQ(SV::mGameState, S::GamePlay) << "the opening page takes the input";
    ASSERT_TRUE(waitState(S::RetriveLevel));
    EXPECT_EQ(timer().mf_LevelCompleteTimer, left);
    EXPECT_TRUE(std::regex_match(ui().txt_ResumeDescrption->text, std::regex(R"(\d\d\.\d\d KM)")))
        << ui().txt_ResumeDescrption->text;
    press("ResumeVideo");
    EXPECT_EQ(SV::mGameState, S::GamePlay);
    EXPECT_NEAR(rh::distance(truck().worldPosition(), pose.worldPosition()), 0, 1e-3);
    EXPECT_TRUE(timer().isTimerUpdate) << "the countdown goes on with the time it had";
    // isResumed holds the offers still left, despite its name: it starts at 3 and falls to 2, 1
    // and 0 as the three offers are taken.
    EXPECT_EQ(ui().isResumed, 2);
    seconds(0.3f);
    EXPECT_FALSE(shown(ui().obj_Resume));

    // 2. A time-out: 30 more seconds, driving on from where the truck stopped.
    timer().mf_LevelCompleteTimer = 0.01f;
    frames(2);
    const rh::Vec3 stoppedAt = truck().worldPosition();
    ASSERT_TRUE(waitState(S::RetriveLevel));
    EXPECT_EQ(ui().txt_ResumeDescrption->text, "Get extra 30secs");
    press("ResumeVideo");
    EXPECT_EQ(timer().txt_TimerText->text, "00:30");
    EXPECT_TRUE(timer().isTimerUpdate);
    // After a time-out the truck stays where it stopped. After a crash, as in step 1, it is moved
    // back to the resume pose.
    EXPECT_NEAR(rh::distance(truck().worldPosition(), stoppedAt), 0, 1e-3);
    EXPECT_FALSE(frozen());
    EXPECT_EQ(ui().isResumed, 1);
    seconds(0.3f);

    // 3. The last offer.
    crash();
    ASSERT_TRUE(waitState(S::RetriveLevel));
    press("ResumeVideo");
    EXPECT_EQ(ui().isResumed, 0);
    seconds(0.3f);

    // 4. None left: the fail page at once.
    crash();
    // There is no wait before these checks: with no offers left, the fail page is already active
    // when crash() returns.
    EXPECT_FALSE(shown(ui().obj_Resume));
    EXPECT_TRUE(shown(ui().obj_LevelFail));
    ASSERT_TRUE(waitState(S::LevelFail));
    // Resume checks are counted whether or not an offer follows: two crashes and one time-out that
    // were resumed, and the last crash that failed.
    EXPECT_EQ(ui().resumeChecks, 4);
}

TEST_F(InGameUiTest, ResumePageShowsTheDistanceAndCancelOpensTheFailPageOverIt) {
    play(3);
    frames(30);
    rh::SceneObject& farPose = world().createObject("FarPose");
    // The offset makes a right triangle with sides 150 and 200, so the pose is exactly 250 units
    // from the end point. That is the distance behind the text "02.50 KM".
    farPose.setWorldPosition(ui()._edPt->worldPosition() + rh::Vec3{150, 0, 200});
    ui().trans_RecreationPoint = rh::Ref<rh::SceneObject>(&farPose);
    crash();
    ASSERT_TRUE(waitState(S::RetriveLevel));
    EXPECT_EQ(ui().txt_ResumeDescrption->text, "02.50 KM");

    // How dark a page's dimmer makes what lies below it (none while the page is closed).
    auto darkness = [](const rh::Ref<rh::SceneObject>& page) {
        if (!page || !page->activeInHierarchy()) return 0.f;
        rh::SceneObject* bg = page->child("BG");
        return bg->get<rh::UiOpacityGroup>()->alpha *
               bg->child("Dimmer")->get<rh::UiImage>()->colour.a;
    };
    const float offer = darkness(ui().obj_Resume);
    // With a dimmer close to zero the comparison in the loop would hold for almost anything, so a
    // clearly visible darkness is required first.
    ASSERT_GT(offer, 0.3f);
    press("ResumeCancel");
    EXPECT_EQ(SV::mGameState, S::None);
    // The fail page opens over the offer without darkening the level twice.
    for (int frame = 0; SV::mGameState != S::LevelFail && frame < 600; ++frame) {
        frames(1);
        const float below = darkness(ui().obj_Resume), above = darkness(ui().obj_LevelFail);
        // Two dimmers on top of each other let through the product of what each lets through. For
        // an offer of 0.6, values of 0.2 below and 0.5 above give 1 - 0.8 * 0.5 = 0.6, as wanted,
        // while 0.6 on both would give 0.84. The old dimmer must therefore fade exactly as the new
        // one grows.
        EXPECT_NEAR(1 - (1 - below) * (1 - above), offer, 1e-4f) << "frame " << frame;
    }
    ASSERT_EQ(SV::mGameState, S::LevelFail);
    EXPECT_TRUE(shown(ui().obj_Resume)) << "the offer is not closed";
    EXPECT_TRUE(shown(ui().obj_LevelFail));
    EXPECT_EQ(darkness(ui().obj_Resume), 0.f);
    EXPECT_FLOAT_EQ(darkness(ui().obj_LevelFail), offer);
    // Both pages are still active here, so the pointer press also shows that the offer lying
    // underneath does not catch it.
    press("Retry");  // the fail page's button, above the offer
    seconds(0.15f);
    EXPECT_EQ(world().activeScene(), "LoadingPage");
    EXPECT_TRUE(SV::b_isShowCharacterSelection);
}

TEST_F(InGameUiTest, CrashBeforeAnyResumePointFailsAtOnceAndEveryFailedAttemptPays) {
    // Both attempts run in the same game, so the coins add up: 100 at the start, 323 after the
    // first failure and 546 after the second.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        play(2);
        frames(30);
        // The time is set just before the crash so that the page has a known figure to show: 61.6
        // s appears as 62 s, which is 01:02.
        timer().iLevelTime = 61.6f;
        crash();
        EXPECT_TRUE(shown(ui().obj_LevelFail)) << "attempt " << attempt;
        EXPECT_FALSE(shown(ui().obj_Resume));
        EXPECT_EQ(ui().isResumed, 3) << "no offer was used";
        EXPECT_EQ(SV::iTotalCoins, 100 + 223 * attempt) << "paid as the page opens";
        ASSERT_TRUE(waitState(S::LevelFail));
    }
    rh::SceneObject& page = *ui().obj_LevelFail;
    EXPECT_EQ(page.findDescendant("RewardVal")->get<rh::UiLabel>()->text, "223");
    EXPECT_EQ(page.findDescendant("TimeVal")->get<rh::UiLabel>()->text, "01:02");
}

TEST_F(InGameUiTest, InstructionsFadeOnceAndShowAgainIfTheLevelWasLeftEarly) {
    auto alpha = [this] { return ui().obj_AccIns->get<rh::UiOpacityGroup>()->alpha; };
    auto stored = [this] { return game->prefs().has(InGameUIHandler::kInstructionsShownKey); };
    auto overlays = [this] {
        int n = 0;
        for (auto* o : {&ui().obj_AccIns, &ui().obj_BreakIns, &ui().obj_LeftIns, &ui().obj_RightIns,
                        &ui().obj_TimerIns})
            n += shown(*o);
        return n;
    };

    play(1);
    frames(1);
    EXPECT_EQ(overlays(), 5);
    seconds(0.9f);
    EXPECT_FLOAT_EQ(alpha(), 1);
    // About 2.9 s have passed since the start, so the fade has run for 1.9 of its 4 seconds and
    // the opacity is near 0.525. The tolerance of 0.03 covers the difference from 0.5.
    seconds(2);  // 1 s delay, then 2 s of a 4 s linear fade
    EXPECT_NEAR(alpha(), 0.5f, 0.03f);
    EXPECT_FALSE(stored());

    play(1);  // left before the end: shown again
    frames(1);
    EXPECT_EQ(overlays(), 5);
    // At 4.7 s the opacity is 1 - 3.7 / 4 = 0.075, still above the 0.05 at which the instructions
    // count as shown. At 4.85 s it is about 0.04, and the key is stored before the fade has ended.
    seconds(4.7f);
    EXPECT_FALSE(stored()) << "still above 0.05";
    seconds(0.15f);
    EXPECT_TRUE(stored());
    EXPECT_FALSE(ui().isInsAvaliable);
    seconds(0.3f);
    EXPECT_EQ(overlays(), 5) << "they stay active, at opacity 0";
    EXPECT_FLOAT_EQ(alpha(), 0);

    // The stored key survives the new start, which is what keeps the instructions away; the
    // unfinished showing before it left no key behind.
    startGame();  // the next start of the game shows none
    play(1);
    frames(1);
    EXPECT_EQ(overlays(), 0);
}

// The last level unlocks nothing; its completion is kept on its own, and stays (one data folder
// across the cases).
TEST_F(InGameUiTest, CompletingTheHighestUnlockedLevelUnlocksTheNextOneSecondLater) {
    struct Case {
        int level, unlockedBefore, unlockedAfter, finalDone;
    };
    // The order matters. Level 15 sets the final-level mark, and the case after it expects the
    // mark to be still there although it completes only level 1. The second case replays a level
    // below the highest unlocked one, which must unlock nothing.
    for (const Case c :
         {Case{4, 4, 5, 0}, Case{2, 4, 4, 0}, Case{15, 15, 15, 1}, Case{1, 1, 2, 1}}) {
        startGame();
        // The value is set after startGame() and before the scene loads, so each case begins from
        // its own number of unlocked levels.
        SV::iUnlockedLevels = c.unlockedBefore;
        play(c.level);
        frames(1);
        SV::mGameState = S::None;  // parked at the last station
        ui().startSequence(ui().ShowLevelComplete(1.0f));
        // The page is due after 1 s. At 0.9 s nothing may have changed, and at 1.05 s the
        // unlocking and the page must both be there.
        seconds(0.9f);
        EXPECT_EQ(SV::iUnlockedLevels, c.unlockedBefore) << "level " << c.level;
        EXPECT_FALSE(shown(ui().obj_LevelComplete));
        seconds(0.15f);
        EXPECT_EQ(SV::iUnlockedLevels, c.unlockedAfter) << "level " << c.level;
        EXPECT_EQ(SV::iFinalLevelCompleted, c.finalDone) << "level " << c.level;
        EXPECT_TRUE(shown(ui().obj_LevelComplete));
        EXPECT_TRUE(ui().levelCompleteShown);
        ASSERT_TRUE(waitState(S::LevelComplete));
    }
}

TEST_F(InGameUiTest, NextOnAConfiguredLevelAsksToRateOrShareFirst) {
    // The fallback dispatcher configures level 2 for rating and level 5 for sharing.
    struct Case {
        int level;
        const char* popup;
        const char* text;
        const char* button;
        const char* requestLine;  // nullptr: the button asks for nothing
    };
    // Each popup appears twice, once per answer. Both answers lead on to the level selection, but
    // only the Yes buttons log a request.
    const Case cases[] = {
        {2, "RatePopup", "Like PlayingRidge Haul Please Rate Us!!", "RateYes",
         "************* Rate Success:"},
        {2, "RatePopup", "Like PlayingRidge Haul Please Rate Us!!", "RateNo", nullptr},
        {5, "SharePopup", "Like PlayingRidge Haul Please Share your happiness!!", "ShareYes",
         "************* FBSHARE Success:"},
        {5, "SharePopup", "Like PlayingRidge Haul Please Share your happiness!!", "ShareNo",
         nullptr},
    };
    for (const Case& c : cases) {
        play(c.level);
        frames(1);
        SV::mGameState = S::None;
        ui().startSequence(ui().ShowLevelComplete(0));
        ASSERT_TRUE(waitState(S::LevelComplete));
        press("Next");
        // The state is LevelComplete both before the press and once the popup is open. Waiting for
        // None first makes sure that the next wait sees the popup's state and not the old one.
        ASSERT_TRUE(waitState(S::None, 0.05f));
        ASSERT_TRUE(waitState(S::LevelComplete)) << "the popup takes the input";
        rh::SceneObject& popup = find("PagesCanvas/" + std::string(c.popup));
        ASSERT_TRUE(popup.activeSelf()) << c.popup;
        EXPECT_EQ(popup.findDescendant("Description")->get<rh::UiLabel>()->text, c.text);
        EXPECT_EQ(world().activeScene(), "RidgeTheme");

        rh::LogCapture log;
        press(c.button);
        // Rating and sharing requests are counted together, so a popup that sends the other one's
        // request is noticed.
        const std::size_t requests =
            log.count("************* Rate Success:") + log.count("************* FBSHARE Success:");
        EXPECT_EQ(requests, c.requestLine ? 1u : 0u) << c.button;
        if (c.requestLine) {
            EXPECT_TRUE(log.contains(c.requestLine)) << c.button;
        }
        EXPECT_EQ(SV::mGameState, S::None) << "a second press cannot ask again";
        // The level is left 0.1 s after the answer, as with the other ways out, so this wait is
        // just long enough to reach the loading page.
        seconds(0.15f);
        EXPECT_EQ(world().activeScene(), "LoadingPage") << c.button;
        EXPECT_TRUE(SV::b_isShowLevelSelection) << c.button;
        EXPECT_EQ(SV::sSceneToBeLoaded, "MenuScene");
    }
}

}  // namespace
