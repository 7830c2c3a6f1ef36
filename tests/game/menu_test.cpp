// The menu scene end to end: the first page, the button table and its page transitions with
// their delays, the input gate, the level start and its restriction popup, the services behind
// buttons and what they report back, the daily bonus offer and the start-up scene.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/null_audio_device.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/ui/ui_layout.hpp"
#include "engine/ui/ui_pointer.hpp"
#include "game/audio/sounds_handler.hpp"
#include "game/bridge/external_interface_handler.hpp"
#include "game/frontend/button_effects.hpp"
#include "game/frontend/menu_animation_handler.hpp"
#include "game/frontend/menu_page_handler.hpp"
#include "game/frontend/store_handler.hpp"
#include "scenes/services_bootstrap.hpp"
#include "tests/support/game_fixture.hpp"

namespace {

using S = eGAMESTATE;
using B = eBUTTON_CALL_STATE;
// Plays the menu the way a player would: it starts the scene, presses buttons by name, steps
// frames and checks the pages, the game state and the delays. A test calls startMenu() and then
// settleIn(), because the state is None while a page is opening and the presses tried then do
// nothing but click. Game state sits in static variables, so starting values are set in
// startMenu()'s callback, after the save is cleared and before the first frame. A fatal failure
// inside a helper ends that helper alone, so tests that go on to use its result check
// HasFatalFailure().
constexpr float kFrame = 1.0f / 60;

class MenuTest : public GameFixture {
  protected:
    void TearDown() override {
        game.reset();  // the world goes before the audio device it uses
        // The factory is static and would otherwise carry one test's replacement services into the
        // next.
        ExternalInterfaceHandler::SetVariantFactory(nullptr);
    }

    // The menu scene over the surviving services, before its first frame. A fresh store has
    // today's daily bonus open: it stays away unless a test asks for it.
    MenuPageHandler& startMenu(const std::function<void()>& beforeFirstFrame = {},
                               bool dailyBonus = false) {
        // Loads the scene without running a frame, so flags and saves can still be changed before
        // the menu reads them.
        startGame("MenuScene");
        ensureSurvivingServices(world());
        if (!dailyBonus) {
            game->prefs().removeAll();  // a new save for every case
            // With no offer function the bonus page cannot open over the pages a test is checking.
            menu().dailyBonusOffer = nullptr;
        }
        // Comes after the clearing above, so values set by the callback survive it. An empty
        // function tests false and is skipped, as calling it would throw.
        if (beforeFirstFrame) beforeFirstFrame();
        return *MenuPageHandler::Instance();
    }
    rh::World& world() { return game->world(); }
    MenuPageHandler& menu() { return *MenuPageHandler::Instance(); }

    void runFor(float seconds, float dt = kFrame) {
        // The small margin keeps float rounding from adding a frame: 0.5 s at 1/60 s runs 30
        // frames, not 31.
        for (float t = 0; t < seconds - 1e-6f; t += dt) world().frame(dt);
    }
    // Frames until the state is reached, then a moment for pages that are leaving.
    void settleIn(S state) {
        // Runs no frame here when the state is already right, so a stale value from an earlier
        // scene would be accepted at once. The ten-second limit turns a state that never comes
        // into a failure instead of an endless loop.
        for (float t = 0; StaticVariables::mGameState != state; t += kFrame) {
            ASSERT_LT(t, 10.0f) << "state " << gameStateName(state) << " never came, still "
                                << gameStateName(StaticVariables::mGameState);
            world().frame(kFrame);
        }
        runFor(0.5f);
    }
    // Goes through the pointer, so a button that is covered by another page fails to press. Tests
    // that call onButtonClick() directly skip that check.
    void press(const std::string& name) {
        rh::PressResult r = rh::pressButtonByName(world(), name);
        ASSERT_TRUE(r.pressed) << name << ": " << r.message;
    }
    // Walks presses, each to the state it leads to.
    void walk(const std::vector<std::pair<std::string, S>>& steps) {
        // Each press waits for the previous page to settle. A failed press does not stop the loop,
        // which is why callers look at HasFatalFailure() afterwards.
        for (auto& [name, state] : steps) {
            press(name);
            settleIn(state);
        }
    }

    // A page that is leaving still counts until its exit has finished. Pointers to members let one
    // table serve whichever menu instance is current.
    std::set<std::string> activePages() {
        const std::pair<const char*, MenuPageHandler::ObjectRef MenuPageHandler::*> pages[] = {
            {"menu", &MenuPageHandler::obj_Menu},
            {"levels", &MenuPageHandler::obj_LevelSelection},
            {"trucks", &MenuPageHandler::obj_TruckSelection},
            {"shop", &MenuPageHandler::obj_Shop},
            {"bonus", &MenuPageHandler::obj_DailyBonus},
            {"freecash", &MenuPageHandler::obj_FreeCashPage},
            {"settings", &MenuPageHandler::obj_Settings},
            {"rate1", &MenuPageHandler::obj_Rate1},
            {"rate2", &MenuPageHandler::obj_Rate2},
            {"restriction", &MenuPageHandler::obj_Restrction}};
        std::set<std::string> out;
        for (auto& [name, ref] : pages)
            if ((menu().*ref)->activeSelf()) out.insert(name);
        return out;
    }
    // A running total, to be compared before and after a press.
    int clicks() { return audio().oneShotCount(audio().findClip("button")); }
    // The game's own device: it records what the sounds controller plays.
    rh::NullAudioDevice& audio() {
        return *static_cast<rh::NullAudioDevice*>(world().service<rh::AudioDevice>());
    }
};

// When both flags are set the level page wins over the truck page.
TEST_F(MenuTest, FirstPageFollowsTheTwoFlags) {
    struct Case {
        bool levels, trucks;
        std::string page;
        S state;
    } cases[] = {{false, false, "menu", S::Menu},
                 {true, false, "levels", S::LevelSelection},
                 {false, true, "trucks", S::VehicleSelection},
                 {true, true, "levels", S::LevelSelection}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        // Created before the scene starts, so it also catches what is logged during loading.
        rh::LogCapture log;
        startMenu([&] {
            StaticVariables::b_isShowLevelSelection = c.levels;
            StaticVariables::b_isShowCharacterSelection = c.trucks;
        });
        world().frame(kFrame);
        // The first frame leaves the state at None; it takes the page's own value once the page
        // has opened.
        EXPECT_EQ(StaticVariables::mGameState, S::None);
        EXPECT_EQ(SoundsHandler::Instance()->mState, eBGSoundSource::Menu);
        EXPECT_EQ(log.count("Ads State::Menu"), 1u);
        settleIn(c.state);
        EXPECT_EQ(activePages(), std::set<std::string>{c.page});
        EXPECT_TRUE(StaticVariables::b_isShowLevelSelection == c.levels &&
                    StaticVariables::b_isShowCharacterSelection == c.trucks)
            << "the menu neither sets nor clears the flags";
    }
}

TEST_F(MenuTest, PressesWalkThePageTransitionTable) {
    struct Case {
        // Button names in pressing order, each with the state it must lead to.
        std::vector<std::pair<std::string, S>> presses;
        // The exact set at the end: the rate pages lie over the main menu, so "menu" stays listed
        // beside them.
        std::set<std::string> pages;
        // The shop and the free cash page hide the plus button. Going back to the main menu or the
        // level page shows it again, while the truck and settings pages leave it hidden.
        bool plusShown;
        // The state from which the shop was opened, which is where its "Back" leads. It stays None
        // on walks without the shop and is kept after the return: CoinShop then Back ends with
        // Menu.
        S prevState;
    } cases[] = {
        {{{"Play", S::LevelSelection}}, {"levels"}, true, S::None},
        {{{"Settings", S::Settings}}, {"settings"}, true, S::None},
        {{{"CoinShop", S::Shop}}, {"shop"}, false, S::Menu},
        {{{"CoinShop", S::Shop}, {"Back", S::Menu}}, {"menu"}, true, S::Menu},
        {{{"Play", S::LevelSelection}, {"Back", S::Menu}}, {"menu"}, true, S::None},
        {{{"Play", S::LevelSelection}, {"CoinShop", S::Shop}, {"Back", S::LevelSelection}},
         {"levels"},
         true,
         S::LevelSelection},
        {{{"Play", S::LevelSelection}, {"Play", S::VehicleSelection}, {"Back", S::LevelSelection}},
         {"levels"},
         true,
         S::None},
        {{{"Play", S::LevelSelection}, {"Play", S::VehicleSelection}, {"Free", S::FreeCash}},
         {"freecash"},
         false,
         S::None},
        {{{"Play", S::LevelSelection},
          {"Play", S::VehicleSelection},
          {"Free", S::FreeCash},
          {"Back", S::VehicleSelection}},
         {"trucks"},
         false,  // the truck page leaves the plus button as the free cash page left it
         S::None},
        {{{"Play", S::LevelSelection},
          {"Play", S::VehicleSelection},
          {"CoinShop", S::Shop},
          {"Back", S::VehicleSelection}},
         {"trucks"},
         false,
         S::VehicleSelection},
        {{{"Settings", S::Settings}, {"CoinShop", S::Shop}, {"Back", S::Settings}},
         {"settings"},
         false,
         S::Settings},
        {{{"Settings", S::Settings}, {"Back", S::Menu}}, {"menu"}, true, S::None},
        {{{"Rate", S::Rate}}, {"menu", "rate1"}, true, S::None},
        {{{"Rate", S::Rate}, {"RateNo", S::Menu}}, {"menu"}, true, S::None},
        {{{"Rate", S::Rate}, {"RateYes", S::Rate}}, {"menu", "rate2"}, true, S::None},
        {{{"Rate", S::Rate}, {"RateYes", S::Rate}, {"RateLater", S::Menu}},
         {"menu"},
         true,
         S::None},
    };
    for (const Case& c : cases) {
        std::string trace;
        for (auto& p : c.presses) trace += p.first + " ";
        SCOPED_TRACE(trace);
        startMenu();
        settleIn(S::Menu);
        rh::SceneObject& pill = *menu().obj_PlusButton->parent();
        // Measured before any press, while the plus button is still shown, as the width to compare
        // with.
        const rh::CanvasRect withPlus = rh::uiCanvasRect(pill);
        walk(c.presses);
        // The checks below would only add misleading failures after a broken walk.
        if (HasFatalFailure()) return;
        EXPECT_EQ(activePages(), c.pages);
        EXPECT_EQ(menu().obj_PlusButton->activeSelf(), c.plusShown);
        // The pill's click animation is switched together with its plus button, so it does not
        // react when there is nothing to press.
        EXPECT_EQ(pill.get<ButtonClickAnimation>()->enabled(), c.plusShown);
        // Without its "+" the coin pill ends after the balance; its right end stays put.
        const rh::CanvasRect now = rh::uiCanvasRect(pill);
        EXPECT_NEAR(now.max.x, withPlus.max.x, 0.5f);
        // Must be narrower exactly when the plus button is hidden. The one unit of slack ignores
        // rounding in the layout.
        EXPECT_EQ(now.extent().x < withPlus.extent().x - 1, !c.plusShown);
        EXPECT_EQ(menu().mPrevState, c.prevState);
    }
}

// Times each transition from the press, in fine steps, and compares the moments when one page
// becomes active and the other stops being so.
TEST_F(MenuTest, EachPressBeginsItsCloseAndOpenAfterItsDelay) {
    using P = MenuPageHandler::ObjectRef MenuPageHandler::*;
    struct Case {
        // Walked and settled first, so that only the last press is timed.
        std::vector<std::pair<std::string, S>> before;
        std::string press;
        P opens;
        float openDelay;
        // Null where nothing leaves: the first rate page opens over the main menu.
        P closes;
        // For "Play" on the main menu this is 3 x 0.05 + 0.1 = 0.25 s.
        float closedAfter;  // close delay plus the exit animation
    } cases[] = {
        {{},
         "Play",
         &MenuPageHandler::obj_LevelSelection,
         0.15f,
         &MenuPageHandler::obj_Menu,
         3 * 0.05f + 0.1f},
        {{}, "Settings", &MenuPageHandler::obj_Settings, 0.15f, &MenuPageHandler::obj_Menu, 0.25f},
        {{}, "Rate", &MenuPageHandler::obj_Rate1, 0, nullptr, 0},
        {{{"Play", S::LevelSelection}},
         "Play",
         &MenuPageHandler::obj_TruckSelection,
         0.03f,
         &MenuPageHandler::obj_LevelSelection,
         0.05f},  // the level page vanishes without an exit animation
        {{{"Play", S::LevelSelection}},
         "Back",
         &MenuPageHandler::obj_Menu,
         0.02f,
         &MenuPageHandler::obj_LevelSelection,
         0.05f},
        {{{"Play", S::LevelSelection}, {"Play", S::VehicleSelection}},
         "Free",
         &MenuPageHandler::obj_FreeCashPage,
         0.03f,
         &MenuPageHandler::obj_TruckSelection,
         0.15f},
        {{{"Play", S::LevelSelection}, {"Play", S::VehicleSelection}, {"CoinShop", S::Shop}},
         "Back",
         &MenuPageHandler::obj_TruckSelection,
         0.03f,
         &MenuPageHandler::obj_Shop,
         0.15f},
        {{{"CoinShop", S::Shop}},
         "Back",
         &MenuPageHandler::obj_Menu,
         0.02f,
         &MenuPageHandler::obj_Shop,
         0.15f},
        {{{"Rate", S::Rate}},
         "RateYes",
         &MenuPageHandler::obj_Rate2,
         0.1f,
         &MenuPageHandler::obj_Rate1,
         0.1f},
    };
    // Much finer than a normal frame of about 0.017 s, which could not tell a delay of 0.02 s from
    // one of 0.03 s.
    constexpr float dt = 0.002f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.press + " after " + std::to_string(c.before.size()) + " presses");
        startMenu();
        settleIn(S::Menu);
        walk(c.before);
        if (HasFatalFailure()) return;
        press(c.press);
        // Minus one means not seen yet. A page that never opens or closes keeps it and fails the
        // lower bound.
        float opened = -1, closed = -1;
        // Starts at one step because the pages are looked at after the frame, when that much time
        // has passed.
        for (float t = dt; t < 1.0f; t += dt) {
            world().frame(dt);
            if (opened < 0 && (menu().*c.opens)->activeSelf()) opened = t;
            if (c.closes && closed < 0 && !(menu().*c.closes)->activeSelf()) closed = t;
        }
        EXPECT_GE(opened, c.openDelay - 1e-4f);
        // One step of lateness is allowed, so 0.15 s may be seen at 0.152 s. With no delay the
        // page may take up to two steps, 0.004 s.
        EXPECT_LE(opened, std::max(c.openDelay, dt) + dt + 1e-4f);
        if (c.closes) {
            EXPECT_GE(closed, c.closedAfter - 1e-4f);
            // Closing is made of a delay and an exit animation that each end on a frame, hence the
            // wider allowance: 0.25 s may be seen at 0.256 s.
            EXPECT_LE(closed, c.closedAfter + 3 * dt + 1e-4f);
        }
    }
}

TEST_F(MenuTest, PressesOutsideTheTableOnlyClick) {
    // Pairs of state and name without a row in the button table. Names are matched with their
    // case, so "play" on the level page is one of them.
    struct Case {
        S state;
        const char* name;
    } cases[] = {{S::None, "Play"},
                 {S::Menu, "Back"},
                 {S::Rate, "FreeCash"},
                 {S::Rate, "MoreGames"},
                 {S::GamePlay, "Play"},
                 {S::LevelSelection, "play"},
                 {S::VehicleSelection, "RateYes"},
                 {S::Shop, "CoinShop"}};
    startMenu();
    settleIn(S::Menu);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(gameStateName(c.state)) + " " + c.name);
        rh::LogCapture log;
        const int before = clicks();
        const auto pages = activePages();
        // Only the state is changed while the main menu stays on screen, so these buttons cannot
        // be reached by pointer and the handler is called directly.
        StaticVariables::mGameState = c.state;
        menu().onButtonClick(c.name);
        runFor(0.5f);
        // The click sound belongs to the press itself and is played whether or not the table has a
        // row for it.
        EXPECT_EQ(clicks(), before + 1);
        EXPECT_EQ(StaticVariables::mGameState, c.state);
        EXPECT_EQ(activePages(), pages);
        // The message is evaluated only on failure, when the list has a first entry.
        EXPECT_TRUE(log.texts().empty()) << log.texts().front();
    }
    // A second "Play" during the transition it began does not open the level page twice.
    StaticVariables::mGameState = S::Menu;
    // The first press sets the state to None for the length of the transition. The second
    // therefore looks up "Play" under None, which has no row, as the first case above shows.
    press("Play");
    menu().onButtonClick("Play");
    EXPECT_EQ(StaticVariables::mGameState, S::None);
    settleIn(S::LevelSelection);
    EXPECT_EQ(activePages(), std::set<std::string>{"levels"});
}

// An answer on a rate page makes the main menu live at once: the rate page stays on screen for
// its exit, but its full-window backdrop no longer takes the pointer.
TEST_F(MenuTest, ALeavingRatePageLetsThePointerThroughToTheMenu) {
    // The three answers that lead back to the main menu, each with the rate page that is still
    // leaving at that moment.
    struct Case {
        std::vector<std::pair<std::string, S>> before;
        std::string answer, page;
    } cases[] = {{{{"Rate", S::Rate}}, "RateNo", "rate1"},
                 {{{"Rate", S::Rate}, {"RateYes", S::Rate}}, "RateNow", "rate2"},
                 {{{"Rate", S::Rate}, {"RateYes", S::Rate}}, "RateLater", "rate2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        startMenu();
        settleIn(S::Menu);
        walk(c.before);
        // Calls the pointer function itself, because press() would treat the expected refusal as a
        // failure.
        EXPECT_FALSE(rh::pressButtonByName(world(), "Settings").pressed) << "covered while open";
        press(c.answer);
        // A single frame, so the rate page is still playing its exit when the checks below run.
        world().frame(kFrame);
        ASSERT_EQ(StaticVariables::mGameState, S::Menu);
        ASSERT_TRUE(activePages().count(c.page)) << "still leaving";
        // Fails if the leaving page's backdrop still takes the pointer.
        press("Settings");
        EXPECT_EQ(StaticVariables::mGameState, S::None) << "the menu took the press";
        settleIn(S::Settings);
        EXPECT_EQ(activePages(), std::set<std::string>{"settings"});
    }
}

// The two service buttons work the same in six states; with a rate page open neither call may be
// logged.
TEST_F(MenuTest, CommonRowsCallTheirServicesInEveryStateButRate) {
    startMenu();
    settleIn(S::Menu);
    for (S state : {S::Menu, S::LevelSelection, S::VehicleSelection, S::Shop, S::Settings,
                    S::FreeCash, S::Rate}) {
        SCOPED_TRACE(gameStateName(state));
        StaticVariables::mGameState = state;
        // A new capture for each state, so the counts start from zero.
        rh::LogCapture log;
        menu().onButtonClick("FreeCash");
        menu().onButtonClick("MoreGames");
        const std::size_t expected = state == S::Rate ? 0 : 1;
        EXPECT_EQ(log.count("::CoinVideoAds"), expected);
        EXPECT_EQ(log.count("::MoreGames"), expected);
    }
}

// Level 15 needs truck 5. With truck 4 a popup names the missing truck and nothing is loaded; with
// truck 5 the level starts.
TEST_F(MenuTest, TruckPagePlayChecksTheLevelsRequiredTruck) {
    struct Case {
        int truck;
        bool plays;
    } cases[] = {{4, false}, {5, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.truck);
        startMenu([&] {
            StaticVariables::iUnlockedLevels = 15;  // the carousel opens on level 15: truck 5
            // One digit for each of the five trucks, all unlocked, so the choice of truck is all
            // that differs between the cases.
            StaticVariables::strUnlockedVehicles = std::string("11111");
            StaticVariables::iSelectedVehicle = c.truck;
        });
        settleIn(S::Menu);
        walk({{"Play", S::LevelSelection}, {"Play", S::VehicleSelection}});
        // Set once the level page has centred a level. The case means nothing without it, so the
        // test stops here if it is wrong.
        ASSERT_EQ(menu().RequiredTruck, 5);
        press("Play");
        // The change to the loading scene is checked after one frame.
        world().frame(kFrame);
        if (c.plays) {
            EXPECT_EQ(world().activeScene(), "LoadingPage");
            EXPECT_EQ(StaticVariables::sSceneToBeLoaded, "RidgeTheme");
            EXPECT_EQ(StaticVariables::iSelectedLevel, 15);
            // The rest concerns the popup, which this case does not open.
            continue;
        }
        EXPECT_EQ(menu().txt_RestrictionText->text,
                  "Required Summit King Truck to play selected Level");
        EXPECT_TRUE(activePages().count("restriction"));
        EXPECT_EQ(StaticVariables::mGameState, S::VehicleSelection);
        // Still the menu: a refused start must not leave a level waiting to be loaded.
        EXPECT_EQ(StaticVariables::sSceneToBeLoaded, "MenuScene");
        press("OK");
        // The popup goes within the press itself, without a frame in between.
        EXPECT_FALSE(activePages().count("restriction"));
        EXPECT_EQ(world().activeScene(), "MenuScene");
    }
}

// After a retry the truck page comes first and no level has been centred yet: "Play" starts the
// kept level without the truck check, whichever unlocked truck is on view.
TEST_F(MenuTest, AfterARetryPlayStartsTheKeptLevelWithoutTheTruckCheck) {
    // Truck 3 is the one level 8 requires and truck 1 is not, yet both must start it.
    for (int truck : {3, 1}) {
        SCOPED_TRACE(truck);
        startMenu([&] {
            StaticVariables::b_isShowCharacterSelection = true;
            StaticVariables::iSelectedLevel = 8;  // requires truck 3
            StaticVariables::iUnlockedLevels = 8;
            // Trucks 1 to 3 are unlocked, which covers both of the trucks tried.
            StaticVariables::strUnlockedVehicles = std::string("11100");
            StaticVariables::iSelectedVehicle = truck;
        });
        settleIn(S::VehicleSelection);
        // Minus one means no level has been centred, so there is no requirement to compare the
        // truck with.
        ASSERT_EQ(menu().RequiredTruck, -1);
        press("Play");
        world().frame(kFrame);
        EXPECT_EQ(world().activeScene(), "LoadingPage");
        EXPECT_EQ(StaticVariables::iSelectedLevel, 8);
        EXPECT_EQ(StaticVariables::sSceneToBeLoaded, "RidgeTheme");
    }
}

TEST_F(MenuTest, PaidVideosAddTheShopAmountWithAToast) {
    // The way to the page that holds the video button, and that button's name.
    struct Case {
        std::vector<std::pair<std::string, S>> to;
        const char* video;
    } cases[] = {
        {{{"CoinShop", S::Shop}}, "FreeVideo"},
        {{{"Play", S::LevelSelection}, {"Play", S::VehicleSelection}, {"Free", S::FreeCash}},
         "FreeCashVideo"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.video);
        // A balance other than zero shows that the reward is added and does not replace it: 250 +
        // 1000 = 1250.
        startMenu([] { StaticVariables::iTotalCoins = 250; });
        settleIn(S::Menu);
        walk(c.to);
        // Of the two pages only the shop's label is compared with the reward.
        if (c.to.back().second == S::Shop) {  // the offer's label shows what a video pays
            EXPECT_EQ(menu().obj_Shop->get<StoreHandler>()->txt_VideoCoins->text, "1000");
        }
        // Opened after the walk, so it holds just what the video press logs.
        rh::LogCapture log;
        press(c.video);  // the fallback services answer at once
        EXPECT_EQ(StaticVariables::iTotalCoins, 1250);
        EXPECT_EQ(
            log.count("SHOW TOAST SUCCESS :: Congratulations, 1000 Coins Added successfully!!"),
            1u);
        press("FreeCash");  // the coin video is paid by the advertising layer, not here
        EXPECT_EQ(StaticVariables::iTotalCoins, 1250);
    }
}

// Services that report themselves done once their action ran.
class DoneAfterAction : public ExternalInterfaceHandler {
  public:
    RH_COMPONENT(DoneAfterAction)
    std::set<B> done;
    // True once OnCallCodeAction() has recorded the same code, so each service is finished
    // separately.
    bool getSocialButtonStatus(B code) const override { return done.count(code) > 0; }

  protected:
    // Records the request in place of carrying it out. A repeated code changes nothing in the set.
    void OnCallCodeAction(B code) override { done.insert(code); }
};

TEST_F(MenuTest, SocialAndRateButtonsHideOnceTheirServiceIsDone) {
    // Must be set before startMenu(), which creates the services. TearDown() clears it again.
    ExternalInterfaceHandler::SetVariantFactory(
        [](rh::SceneObject& host) -> ExternalInterfaceHandler& {
            return host.add<DoneAfterAction>();
        });
    startMenu();
    settleIn(S::Menu);
    walk({{"Play", S::LevelSelection}, {"Play", S::VehicleSelection}, {"Free", S::FreeCash}});
    press("FreeCashInsta");
    // 0.9 s and then 0.15 s more bracket the one-second wait before the buttons are refreshed.
    runFor(0.9f);
    EXPECT_TRUE(menu().btn_FC_INSTA->activeSelf()) << "hidden only 1 s after the press";
    runFor(0.15f);
    EXPECT_FALSE(menu().btn_FC_INSTA->activeSelf());
    // The other services have not run, so their buttons must stay.
    EXPECT_TRUE(menu().btn_FC_FB->activeSelf() && menu().btn_FC_TWEET->activeSelf() &&
                menu().btn_FC_YOUTUBE->activeSelf());

    // Goes back page by page, because the rate button is on the main menu.
    walk({{"Back", S::VehicleSelection}, {"Back", S::LevelSelection}, {"Back", S::Menu}});
    walk({{"Rate", S::Rate}, {"RateYes", S::Rate}, {"RateNow", S::Menu}});
    runFor(0.2f);
    EXPECT_FALSE(menu().btn_Rate->activeSelf()) << "refreshed when the second rate page closes";
}

// The setting and the volume change within the press, while the label and icon follow about 0.1 s
// later.
TEST_F(MenuTest, SoundButtonFollowsTheSettingATenthOfASecondAfterThePress) {
    startMenu();
    EXPECT_EQ(menu().txt_SoundsText->text, "Sound On");
    settleIn(S::Menu);
    walk({{"Settings", S::Settings}});
    press("Sounds");
    EXPECT_EQ(StaticVariables::iSoundStatus, 0);
    EXPECT_FLOAT_EQ(audio().masterVolume(), 0.0f);
    // Checked at 0.05 s and again at 0.12 s, on either side of the refresh.
    runFor(0.05f);
    EXPECT_EQ(menu().txt_SoundsText->text, "Sound On");
    runFor(0.07f);
    EXPECT_EQ(menu().txt_SoundsText->text, "Sound Off");
    EXPECT_EQ(menu().Img_Sound->sprite, "sound_off");
    // The second press checks the way back, so the label is not just switched once.
    press("Sounds");
    runFor(0.12f);
    EXPECT_EQ(menu().txt_SoundsText->text, "Sound On");
    EXPECT_EQ(menu().Img_Sound->sprite, "sound_on");
}

// No frame runs between a press and its check: the service's report must reach the label during
// the press.
TEST_F(MenuTest, SignInLabelFollowsTheSignInReports) {
    startMenu();
    settleIn(S::Menu);
    EXPECT_EQ(menu().txt_SignInText->text, "Sign In");
    press("SignIn");  // the fallback toggles its simulated sign-in and reports it
    EXPECT_EQ(menu().txt_SignInText->text, "Sign Out");
    press("SignIn");
    EXPECT_EQ(menu().txt_SignInText->text, "Sign In");
}

TEST_F(MenuTest, DailyBonusOpensOverTheMainMenuWhileItIsOffered) {
    struct Case {
        bool offered;
        // Tries leaving the main menu early, which must cancel the page even though the bonus is
        // offered.
        bool leaveFirst;  // "Play" before the 3 s have passed
        bool opens;
    } cases[] = {{true, false, true}, {false, false, false}, {true, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.offered) + std::to_string(c.leaveFirst));
        startMenu([&] {
            // Has to be set in the callback, which runs after startMenu() has cleared the offer.
            menu().dailyBonusOffer = [&] { return c.offered; };
            // The camera's 1.5 s would keep the page in until after the 3 s check.
            if (c.leaveFirst) menu().obj_Menu->get<MenuAnimationHandler>()->obj_Camera = {};
        });
        settleIn(S::Menu);  // 3.25 s after the main menu began to open (1.75 s without a camera)
        // Without the camera the state comes at 1.75 s and settling adds 0.5 s, so this press
        // falls at about 2.25 s, before the 3 s check.
        if (c.leaveFirst) press("Play");
        // Carries the early-leaving case past 3 s, to about 3.25 s, so a page that wrongly opened
        // would be seen.
        runFor(1.0f);
        EXPECT_EQ(activePages().count("bonus") > 0, c.opens);
        // The closing steps below need a page that is open.
        if (!c.opens) continue;
        EXPECT_TRUE(activePages().count("menu"));
        // The close button is pressed once the state is back at Menu, since a press during a
        // transition does nothing but click.
        settleIn(S::Menu);
        press("DailyBonusClose");
        runFor(0.3f);
        EXPECT_TRUE(activePages().count("bonus")) << "closes after 0.25 s and its exit";
        runFor(0.1f);
        EXPECT_FALSE(activePages().count("bonus"));
        // It comes back with every opening of the main menu while it is offered.
        walk({{"Play", S::LevelSelection}, {"Back", S::Menu}});
        // Waits out the 3 s check again after the main menu has reopened.
        runFor(3.0f);
        EXPECT_TRUE(activePages().count("bonus"));
    }
}

// Uses the game's own offer instead of a replacement, so the claim has to be remembered in the
// save.
TEST_F(MenuTest, TodaysDailyBonusIsOfferedUntilClaimed) {
    // Keeps both the offer and the fresh store that startMenu() otherwise clears.
    startMenu({}, true);  // a fresh store: day 1 is open
    settleIn(S::Menu);
    runFor(1.0f);
    ASSERT_TRUE(activePages().count("bonus"));
    settleIn(S::Menu);
    press("DailyBonusClaim");
    // The 100 coins of a new save plus 500 for day 1, credited during the press.
    EXPECT_EQ(StaticVariables::iTotalCoins, 100 + 500);
    runFor(0.5f);
    EXPECT_FALSE(activePages().count("bonus"));

    // The menu scene again on the same day: no offer.
    world().loadScene("MenuScene");
    // The static state may still be Menu from the old scene, and settleIn() would accept it at
    // once. The frame lets the new scene reset it first.
    world().frame(kFrame);
    settleIn(S::Menu);
    // Long enough to pass the 3 s check, so the missing page means there was no offer and not that
    // it was too early.
    runFor(3.0f);
    EXPECT_EQ(activePages(), std::set<std::string>{"menu"});
}

TEST_F(MenuTest, StartupKeepsTheServicesAndMovesOnToTheMenu) {
    startGame("Startup");
    ensureSurvivingServices(world());  // a second call creates nothing
    // 0.45 s and then 0.1 s more bracket the half second the start-up scene waits.
    runFor(0.45f);
    EXPECT_EQ(world().activeScene(), "Startup");
    runFor(0.1f);
    EXPECT_EQ(world().activeScene(), "MenuScene");
    // Exactly one of each after the scene change: the services were carried over and the menu
    // scene added no second copy.
    EXPECT_EQ(world().findComponents<SoundsHandler>().size(), 1u);
    EXPECT_EQ(world().findComponents<ExternalInterfaceHandler>().size(), 1u);
    EXPECT_NE(SoundsHandler::Instance(), nullptr);
    EXPECT_NE(MenuPageHandler::Instance(), nullptr);
}

}  // namespace
