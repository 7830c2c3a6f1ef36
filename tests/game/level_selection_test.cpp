// The level page: the swipe selector on its own, the shown time limit, and the page in the menu
// scene (where the carousel opens, the details, the lock pictures and the play button's look).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "app/autoplay.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/swipe_selector.hpp"
#include "engine/ui/ui_pointer.hpp"
#include "game/frontend/button_effects.hpp"
#include "game/frontend/level_selection_view.hpp"
#include "game/frontend/menu_page_handler.hpp"
#include "scenes/services_bootstrap.hpp"
#include "tests/support/game_fixture.hpp"

namespace {

using S = eGAMESTATE;
// One frame at 60 per second. Both runFor helpers step the world by it, so a wait is rounded up to
// whole frames.
constexpr float kFrame = 1.0f / 60;

// The minutes field grows past two digits when it has to: 6000 s is 100 minutes and shows as
// "100:00". A negative limit reads as zero rather than showing a minus sign.
TEST(LevelSelection, TimeLimitShowsAsMinutesAndSeconds) {
    struct Case {
        int seconds;
        const char* shown;
    } cases[] = {{125, "02:05"}, {60, "01:00"},    {59, "00:59"},
                 {0, "00:00"},   {6000, "100:00"}, {-5, "00:00"}};
    for (const Case& c : cases) EXPECT_EQ(FormatLevelTime(c.seconds), c.shown) << c.seconds;
}

// --- the selector on its own -------------------------------------------------------------------

class LevelSelectionCarousel : public ::testing::Test {
  protected:
    // A selector over `entries` entries in a world of its own.
    rh::SwipeSelector& make(int entries, int start) {
        // The old world is destroyed before the next one is built, so references and pointers from
        // an earlier make() are dead from here on.
        worldPtr.reset();
        worldPtr = std::make_unique<rh::World>();
        viewport = &world().createUiObject("Viewport");
        row = &world().createUiObject("Row", viewport);
        for (int i = 0; i < entries; ++i) world().createUiObject("E" + std::to_string(i), row);
        auto& s = viewport->add<rh::SwipeSelector>();
        s.content = row;
        // With entries 300 apart, centring entry i puts the row at x = -300 * i, which is the
        // position the tests compare with.
        s.spacing = 300;
        // The selector asks for its start through this callback some time after make() has
        // returned, so the value is captured by copy.
        s.startValue = [start] { return start; };
        return s;
    }
    void runFor(float seconds) {
        // The small slack guards against rounding in the summed steps adding a frame when the time
        // is a whole number of frames.
        for (float t = 0; t < seconds - 1e-6f; t += kFrame) world().frame(kFrame);
    }
    float rowX() const { return row->localPosition().x; }
    rh::World& world() { return *worldPtr; }

    std::unique_ptr<rh::World> worldPtr;
    rh::SceneObject* viewport = nullptr;
    rh::SceneObject* row = nullptr;
};

// A start outside the row is held to its ends: with 15 entries -1 becomes 0 and 99 becomes 14.
// With no entries the value stays 0.
TEST_F(LevelSelectionCarousel, CentresItsStartOnceTwoTenthsAfterFirstBecomingActive) {
    struct Case {
        int entries, start, centred;
    } cases[] = {{15, 6, 6}, {15, 14, 14}, {15, -1, 0}, {15, 99, 14}, {0, 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.entries) + " entries, start " + std::to_string(c.start));
        rh::SwipeSelector& s = make(c.entries, c.start);
        // 0.18 s takes 11 frames, about 0.183 s, which is just short of the delay. The 0.04 s
        // below adds three more and ends at about 0.233 s, just past it.
        runFor(0.18f);
        EXPECT_EQ(s.currentValue(), 0);
        runFor(0.04f);
        EXPECT_EQ(s.currentValue(), c.centred);
        EXPECT_FLOAT_EQ(rowX(), -300.0f * c.centred) << "the view jumps to its start";

        // Later activations keep where the player left it.
        s.startValue = [] { return 2; };
        // The new start of 2 differs from every centred value in the table, so in the rows with
        // entries a second reading of startValue would show. The half second afterwards is well
        // beyond the start delay.
        viewport->setActive(false);
        viewport->setActive(true);
        runFor(0.5f);
        EXPECT_EQ(s.currentValue(), c.centred);
    }
}

TEST_F(LevelSelectionCarousel, KeysArrowsAndDragsMoveTheCentredEntry) {
    rh::SwipeSelector& s = make(5, 1);
    runFor(0.25f);
    ASSERT_EQ(s.currentValue(), 1);
    // Each step begins where the one before it left the row, so the order of the table matters.
    // The left key is held for 20 frames yet moves one entry: a held key does not repeat.
    struct Step {
        const char* what;
        std::function<void()> act;
        int centred;
    } steps[] = {
        {"right key", [&] { world().input().holdFor(rh::Key::Right, 1); }, 2},
        {"left key held", [&] { world().input().holdFor(rh::Key::Left, 20); }, 1},
        {"next arrow", [&] { s.onButton(rh::SwipeSelector::kNextButton); }, 2},
        {"prev arrow", [&] { s.onButton(rh::SwipeSelector::kPrevButton); }, 1},
        {"short drag",
         [&] {
             // 20 units are too few to change the entry, so the row goes back to entry 1. The
             // flick in the next step covers 50 units and moves one entry, although that is still
             // far less than half the spacing.
             s.beginDrag({0, 0}), s.endDrag({-20, 0});
         },
         1},
        {"flick left",
         [&] {
             s.beginDrag({0, 0}), s.dragTo({-30, 0}), s.endDrag({-50, 0});
         },
         2},
        {"long drag left",
         [&] {
             // Entry 2 rests at -600, and 500 units to the left bring the row to -1100. That is
             // nearer to entry 4 at -1200 than to entry 3 at -900, so a long drag can pass over
             // entries.
             s.beginDrag({100, 0}), s.endDrag({-400, 0});
         },
         4},
        {"beyond the last", [&] { s.next(); }, 4},
        {"flick right",
         [&] {
             s.beginDrag({0, 0}), s.endDrag({60, 0});
         },
         3},
        {"far past the first",
         [&] {
             // The drag would carry the row far to the right of entry 0, and the result is held at
             // the first entry.
             s.beginDrag({0, 0}), s.endDrag({2000, 0});
         },
         0},
    };
    for (const Step& step : steps) {
        step.act();
        // A move after the start is a glide, unlike the jump at the start, so the row gets a
        // second to arrive and is compared with a tolerance.
        runFor(1.0f);
        EXPECT_EQ(s.currentValue(), step.centred) << step.what;
        EXPECT_NEAR(rowX(), -300.0f * step.centred, 0.5f) << step.what << ": the view glides there";
    }
    // While dragging the row follows the pointer and keys wait.
    s.beginDrag({0, 0});
    // Entry 0 rests at x = 0, so following the pointer one to one gives exactly -120. The centred
    // entry must stay 0 although the right key is pressed in the meantime.
    s.dragTo({-120, 0});
    world().input().holdFor(rh::Key::Right, 1);
    runFor(0.1f);
    EXPECT_TRUE(s.dragging());
    EXPECT_FLOAT_EQ(rowX(), -120.0f);
    EXPECT_EQ(s.currentValue(), 0);
}

// --- the page in the menu scene ------------------------------------------------------------------

class LevelSelectionPage : public GameFixture {
  protected:
    // The menu opening on the level page, as after a completed level.
    MenuPageHandler& openLevelPage(int unlockedLevels) {
        startGame("MenuScene");
        game->prefs().removeAll();  // a new save for every case
        ensureSurvivingServices(world());
        menu().dailyBonusOffer = nullptr;
        // Both statics are set before settleIn runs any frames, so they are in place when the menu
        // opens the level page.
        StaticVariables::b_isShowLevelSelection = true;
        StaticVariables::iUnlockedLevels = unlockedLevels;
        settleIn(S::LevelSelection);
        return menu();
    }
    rh::World& world() { return game->world(); }
    // Loading the menu scene again makes a new handler, so the instance is asked for on each call
    // instead of being kept.
    MenuPageHandler& menu() { return *MenuPageHandler::Instance(); }
    void runFor(float seconds) {
        for (float t = 0; t < seconds - 1e-6f; t += kFrame) world().frame(kFrame);
    }
    // Runs frames until the state is reached, giving up after 10 s of game time. The ASSERT leaves
    // only this helper, so after a timeout the calling test still goes on with its own checks.
    void settleIn(S state) {
        for (float t = 0; StaticVariables::mGameState != state; t += kFrame) {
            ASSERT_LT(t, 10.0f) << "never reached " << gameStateName(state);
            world().frame(kFrame);
        }
        // The extra half second outlasts the selector's 0.2 s start delay, so the carousel has
        // centred its start before a test looks at it.
        runFor(0.5f);
    }
    void key(rh::Key k) {
        world().input().holdFor(k, 1);
        runFor(0.1f);
    }
    rh::SceneObject& playButton() { return *menu().obj_PlayBtn; }
    // Compares the button with the complete locked look and the complete open look: colour, button
    // enabled, interactable, raycast target and click animation.
    bool playLooksLocked() {
        const PlayButtonLook& locked = PlayButtonLookFor(true);
        auto& play = playButton();
        const bool isLocked =
            play.get<rh::UiImage>()->colour == locked.colour &&
            !play.get<rh::UiButton>()->enabled() && !play.get<rh::UiButton>()->interactable &&
            !play.get<rh::UiImage>()->raycastTarget && !play.get<ButtonClickAnimation>()->enabled();
        const PlayButtonLook& open = PlayButtonLookFor(false);
        const bool isOpen =
            play.get<rh::UiImage>()->colour == open.colour && play.get<rh::UiButton>()->enabled() &&
            play.get<rh::UiButton>()->interactable && play.get<rh::UiImage>()->raycastTarget &&
            play.get<ButtonClickAnimation>()->enabled();
        // The two looks need opposite enabled states and so cannot both match. Equal values
        // therefore mean that neither matched, as when only some of the parts were switched.
        EXPECT_NE(isLocked, isOpen) << "the play button's look is mixed";
        return isLocked;
    }
};

TEST_F(LevelSelectionPage, OpensOnTheHighestUnlockedLevelWithItsDetails) {
    struct Case {
        int unlocked;
        const char *time, *truck;
        int requiredTruck;
    } cases[] = {{1, "02:22", ": Ridge Runner", 1},
                 {7, "03:47", ": Timber Mule", 2},
                 {15, "07:50", ": Summit King", 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unlocked);
        MenuPageHandler& m = openLevelPage(c.unlocked);
        // currentVal counts from 0 and iSelectedLevel from 1: with 7 levels unlocked they are 6
        // and 7.
        EXPECT_EQ(m.currentVal, c.unlocked - 1);
        EXPECT_EQ(StaticVariables::iSelectedLevel, c.unlocked);
        EXPECT_EQ(m.txt_LevelTime->text, c.time);
        EXPECT_EQ(m.txt_TruckReq->text, c.truck);
        EXPECT_EQ(m.RequiredTruck, c.requiredTruck);
        EXPECT_FALSE(playLooksLocked());
        EXPECT_FLOAT_EQ(playButton().get<rh::UiImage>()->colour.g, 1.0f);
    }
}

TEST_F(LevelSelectionPage, DetailsShowOnlyOnceWrittenAndRestingCardsAreWholeOrGone) {
    // The opening steps are written out here because openLevelPage would run on past the moment of
    // the fade that this test looks at.
    startGame("MenuScene");
    ensureSurvivingServices(world());
    menu().dailyBonusOffer = nullptr;
    StaticVariables::b_isShowLevelSelection = true;
    StaticVariables::iUnlockedLevels = 8;
    MenuPageHandler& m = menu();
    // Stops at the first frame with the page active, or after 600 frames, which is 10 s.
    for (int i = 0; i < 600 && !m.obj_LevelSelection->activeSelf(); ++i) world().frame(kFrame);
    runFor(0.2f);  // the page fades in; its details are not written yet
    ASSERT_EQ(StaticVariables::mGameState, S::None);
    EXPECT_EQ(m.canvas_LevelDetails->alpha, 0) << "an empty plate, not \"00:00\" and \":\"";
    settleIn(S::LevelSelection);
    EXPECT_EQ(m.canvas_LevelDetails->alpha, 1);
    EXPECT_EQ(m.txt_TruckReq->text.rfind(": ", 0), 0u);

    // Two cards either side of the centred one are whole; the rest are gone, none see-through.
    for (int i = 0; i < 15; ++i) {
        // With 8 levels unlocked the centred index is 7, so indexes 5 to 9, levels 6 to 10, must
        // be whole.
        const auto* group =
            m._lvlObjects[static_cast<std::size_t>(i)]->object().get<rh::UiOpacityGroup>();
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->alpha, std::abs(i - 7) <= 2 ? 1.f : 0.f) << "level " << i + 1;
    }
}

TEST_F(LevelSelectionPage, ALockedLevelIsSelectedButCannotGoOn) {
    MenuPageHandler& m = openLevelPage(3);
    // One step right of level 3 is level 4, the first locked one. The carousel still centres and
    // selects it; only the play button refuses.
    key(rh::Key::Right);
    EXPECT_EQ(m.currentVal, 3);
    EXPECT_EQ(StaticVariables::iSelectedLevel, 4);
    EXPECT_TRUE(playLooksLocked());
    EXPECT_FALSE(rh::pressButtonByName(world(), "Play").pressed);
    // A page change takes time, so the state is checked after a wait in which a wrongly accepted
    // press could show.
    runFor(0.5f);
    EXPECT_EQ(StaticVariables::mGameState, S::LevelSelection);

    key(rh::Key::Left);
    EXPECT_EQ(StaticVariables::iSelectedLevel, 3);
    EXPECT_FALSE(playLooksLocked());
    EXPECT_TRUE(rh::pressButtonByName(world(), "Play").pressed);
}

// A card shows its lock picture and a padlock only while locked, and a star once the level is
// completed (a later one is unlocked).
TEST_F(LevelSelectionPage, EntriesShowTheirLockEachTimeTheyBecomeActive) {
    // With 4 levels unlocked, levels 1 to 4 are open, 1 to 3 have a star and 5 to 15 are locked.
    MenuPageHandler& m = openLevelPage(4);
    for (int i = 0; i < 15; ++i) {
        LevelDetails& entry = *m._lvlObjects[static_cast<std::size_t>(i)];
        const bool locked = i + 1 > 4;
        // If both pictures were the same, the sprite check below could not tell a locked card from
        // an open one.
        ASSERT_NE(entry._lockImg, entry._unlockImg);
        const LevelCard& card = *entry.object().get<LevelCard>();
        EXPECT_EQ(card.obj_Padlock->activeInHierarchy(), locked) << i;
        EXPECT_EQ(card.obj_Star->activeInHierarchy(), i + 1 < 4) << i;
        EXPECT_EQ(entry.object().get<rh::UiImage>()->sprite,
                  locked ? entry._lockImg : entry._unlockImg)
            << i;
        EXPECT_EQ(entry.object().get<rh::UiImage>()->raycastTarget, !locked) << i;
        // This goes by child order: the second child's image is on only while the card is
        // unlocked, so inserting a child before it breaks the check.
        EXPECT_EQ(entry.object().children()[1]->get<rh::UiImage>()->enabled(), !locked) << i;
    }
    // More levels unlocked: the entries show it when the page is visited again.
    StaticVariables::iUnlockedLevels = 6;
    // Leaving the page and coming back makes the cards active again, which is when they take up
    // the new unlocked count.
    rh::pressButtonByName(world(), "Back");
    settleIn(S::Menu);
    rh::pressButtonByName(world(), "Play");
    settleIn(S::LevelSelection);
    // Index 5 is level 6, now the highest open one, and index 6 is level 7, still locked. Level 5
    // at index 4 gains its star because level 6 is open.
    EXPECT_EQ(m._lvlObjects[5]->object().get<rh::UiImage>()->sprite, m._lvlObjects[5]->_unlockImg);
    EXPECT_EQ(m._lvlObjects[6]->object().get<rh::UiImage>()->sprite, m._lvlObjects[6]->_lockImg);
    EXPECT_FALSE(m._lvlObjects[5]->object().get<LevelCard>()->obj_Padlock->activeSelf());
    EXPECT_TRUE(m._lvlObjects[4]->object().get<LevelCard>()->obj_Star->activeSelf());
    EXPECT_EQ(m.currentVal, 3) << "the carousel keeps the entry where it was left";

    // The last level has its star once it was finished, although nothing lies beyond it.
    StaticVariables::iUnlockedLevels = 15;
    rh::pressButtonByName(world(), "Back");
    settleIn(S::Menu);
    rh::pressButtonByName(world(), "Play");
    settleIn(S::LevelSelection);
    const LevelCard& last = *m._lvlObjects[14]->object().get<LevelCard>();
    // All 15 levels are open, but no later level exists to prove that the last one was completed.
    // That takes the separate iFinalLevelCompleted flag set below.
    EXPECT_FALSE(last.obj_Star->activeSelf());
    StaticVariables::iFinalLevelCompleted = 1;
    rh::pressButtonByName(world(), "Back");
    settleIn(S::Menu);
    rh::pressButtonByName(world(), "Play");
    settleIn(S::LevelSelection);
    EXPECT_TRUE(last.obj_Star->activeSelf());
}

TEST_F(LevelSelectionPage, ABadLevelFileLocksOnlyThatLevelWithANoteAndTheOthersPlay) {
    namespace fs = std::filesystem;
    TempDir copy;
    // Everything except the levels is only linked. The levels are real copies, so spoiling one
    // leaves the source assets untouched.
    for (const auto& e : fs::directory_iterator(RH_TEST_ASSETS_DIR))
        if (e.path().filename() != "levels")
            fs::create_directory_symlink(e.path(), copy.path() / e.path().filename());
    fs::copy(fs::path(RH_TEST_ASSETS_DIR) / "levels", copy.path() / "levels");
    // Opening the stream empties the copied file, and the temporary closes at the end of the
    // statement, so the broken text is on disk before the game starts.
    std::ofstream(copy.path() / "levels" / "level_03.xml") << "<level format=\"1\"><oops";
    assets = copy.path();

    rh::LogCapture log;
    MenuPageHandler& m = openLevelPage(5);
    // Counts the error lines that name both the file and the level. Exactly one is expected, so
    // the fault is not reported again for each card.
    std::size_t reported = 0;
    for (const auto& line : log.lines())
        reported += line.level == rh::LogLevel::Error &&
                    line.text.rfind("levels: level_03.xml: ", 0) == 0 &&
                    line.text.find("level 3 cannot be played") != std::string::npos;
    EXPECT_EQ(reported, 1u);
    for (int i = 0; i < 15; ++i) {
        SCOPED_TRACE(i + 1);
        LevelDetails& entry = *m._lvlObjects[static_cast<std::size_t>(i)];
        EXPECT_EQ(entry.unplayable, i == 2);
        // Two causes lock a card here: index 2 has the broken file, and indexes 5 and up lie
        // beyond the 5 unlocked levels.
        EXPECT_EQ(entry.locked(), i == 2 || i >= 5);
        const LevelCard* look = entry.object().get<LevelCard>();
        ASSERT_NE(look, nullptr);
        EXPECT_EQ(look->obj_Padlock->activeSelf(), i == 2 || i >= 5);
        const auto& parts = entry.object().children();
        EXPECT_EQ(std::any_of(parts.begin(), parts.end(),
                              [](const rh::SceneObject* o) { return o->name() == "Unplayable"; }),
                  i == 2);
    }
    // Two steps left from index 4 reach index 2, so the broken level can still be centred and
    // selected, just not played.
    key(rh::Key::Left);
    key(rh::Key::Left);
    EXPECT_EQ(StaticVariables::iSelectedLevel, 3);
    EXPECT_TRUE(playLooksLocked());
    key(rh::Key::Right);
    EXPECT_FALSE(playLooksLocked());

    // Starting the level directly, without the page, is refused as well, while its neighbour plays
    // to the end.
    EXPECT_FALSE(autoplayLevel(world(), 3, 1, kFrame).started);
    EXPECT_TRUE(autoplayLevel(world(), 4, 1, kFrame).complete);
}

TEST_F(LevelSelectionPage, NoMoreCardsThanLevelsWhateverTheFieldSays) {
    StaticVariables::iTotalLevels = 200000;
    startGame("MenuScene");
    // Set again right before the direct load, so the scene builds its cards with this value
    // whatever startGame does to the statics.
    StaticVariables::iTotalLevels = 200000;
    world().loadSceneNow("MenuScene");
    EXPECT_EQ(menu()._lvlObjects.size(), 15u);
}

TEST_F(LevelSelectionPage, ReturningWithTheSameLevelCentredChangesNothing) {
    MenuPageHandler& m = openLevelPage(5);
    ASSERT_TRUE(rh::pressButtonByName(world(), "Play").pressed);
    settleIn(S::VehicleSelection);
    // A marker text: if coming back wrote the details again, it would be replaced by the level's
    // time.
    m.txt_LevelTime->text = "left as it was";
    StaticVariables::iSelectedLevel = 2;  // anything but the centred level
    ASSERT_TRUE(rh::pressButtonByName(world(), "Back").pressed);
    settleIn(S::LevelSelection);
    EXPECT_EQ(m.txt_LevelTime->text, "left as it was");
    EXPECT_EQ(StaticVariables::iSelectedLevel, 2);
    EXPECT_EQ(m.currentVal, 4);
}

}  // namespace
