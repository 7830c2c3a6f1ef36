// The desktop advert networks in a headless game of the services build: a rewarded video from
// request to payment, what an advert on screen does to game time, input and the application
// pause, the second network's queue, and fill and load failures from the settings.
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/ui/ui_pointer.hpp"
#include "game/ads/ads_manager.hpp"
#include "game/ads/vungle_ads_handler.hpp"
#include "game/bridge/external_interface_handler.hpp"
#include "game/frontend/menu_page_handler.hpp"
#include "game/localisation/language_handler.hpp"
#include "game/state/static_variables.hpp"
#include "platform/services/desktop_ad_networks.hpp"
#include "platform/services/desktop_native_helper.hpp"
#include "tests/support/game_fixture.hpp"

namespace {

using B = eBUTTON_CALL_STATE;

// Builds its own GameApp, because the fallback services would pay a video at once and show no
// advert.
class DesktopAdNetworksTest : public ::testing::Test {
  protected:
    // The game goes first, while `answers` and `data` still exist, as its callbacks write to the
    // one and its files lie in the other. The factory is static and would outlast the game into
    // the next test, so it is cleared here.
    ~DesktopAdNetworksTest() override {
        game.reset();
        ExternalInterfaceHandler::SetVariantFactory(nullptr);
    }
    // Static fields survive from one game to the next and are reset before the new one is built.
    // The settings go in through the options, so they hold from the first frame.
    void start(std::vector<std::pair<std::string, std::string>> settings = {}) {
        StaticVariables::resetPlainFields();
        Options o = headlessOptions(data.path());
        o.fallbackServices = false;
        o.settingValues = std::move(settings);
        game = std::make_unique<GameApp>(o);
        std::string error;
        ASSERT_TRUE(game->start(&error)) << error;
        seconds(1);  // the menu is loading; the networks have their adverts
        // The shipped placements show the first network's interstitial on the menu: watched and
        // closed, so each test starts with the screen clear.
        if (overlay().showing()) {
            // finish() comes first because close() is refused while the countdown runs.
            overlay().finish();
            overlay().close();
            seconds(0.1);
        }
    }
    rh::World& world() { return game->world(); }
    void seconds(double s) {
        // Rounds up to whole frames. The 1e-6 keeps a product a hair above a whole number from
        // costing an extra frame: 0.1 s is 6 frames, not 7.
        game->runFrames(static_cast<std::uint64_t>(std::ceil(s * 60 - 1e-6)));
    }
    AdvertOverlay& overlay() { return world().service<DesktopAdNetworks>()->overlay(); }
    DesktopNativeHelper& helper() { return *world().service<DesktopNativeHelper>(); }
    // Asks for an advert as the game does and collects the codes that come back. A paid video adds
    // its own code; a skipped or failed one adds nothing, so an empty list means unpaid.
    void request(B code) {
        ExternalInterfaceHandler::Instance()->OnExternalCallFromGame(
            code, [this](B answer) { answers.push_back(answer); });
    }
    // Down and up each get a frame of their own, so the press is seen before the release.
    void backKey() {
        world().input().keyDown(rh::Key::Back);
        game->frame();
        world().input().keyUp(rh::Key::Back);
        game->frame();
    }

    TempDir data;
    std::unique_ptr<GameApp> game;
    std::vector<B> answers;
};

// Follows one video through loading, playing, the end of its countdown and closing. The payment
// comes with the close and not with the end, so `answers` is still empty while the close button
// waits.
TEST_F(DesktopAdNetworksTest, ARewardedVideoHoldsTheGameAndPaysWhenItClosesAfterTheEnd) {
    start();
    request(B::ResumeVideoAds);
    EXPECT_TRUE(helper().spinner().open());
    seconds(0.6);
    EXPECT_FALSE(helper().spinner().open());
    ASSERT_TRUE(overlay().showing());
    EXPECT_TRUE(world().applicationPaused());
    // Frames go on running under the advert, so its countdown advances while the game's own clock
    // must stay exactly here.
    const double gameTime = world().time().time;
    seconds(2);
    EXPECT_EQ(world().time().time, gameTime) << "game time stands still under the advert";
    EXPECT_FALSE(overlay().close()) << "not closable in its first seconds";
    // The menu's Play button is still there but lies under the advert, so the press is refused and
    // names what covers it.
    const rh::PressResult play = rh::pressButtonByName(world(), "Play");
    EXPECT_FALSE(play.pressed);
    EXPECT_NE(play.message.find("covered by 'DeviceLayer/Adverts/Advert'"), std::string::npos)
        << play.message;
    backKey();
    EXPECT_TRUE(overlay().showing()) << "the back key is taken, and too early to close";

    seconds(4.1);  // the countdown ran out: "Reward earned", and the close button
    EXPECT_TRUE(answers.empty()) << "paid when the advert has closed";
    EXPECT_NE(world().find("DeviceLayer/Adverts/Advert/AdClose"), nullptr);
    // The pause is lifted and the answer delivered within the press itself; both are checked
    // before another frame runs.
    ASSERT_TRUE(rh::pressButtonByName(world(), "AdClose").pressed);
    EXPECT_FALSE(world().applicationPaused());
    EXPECT_EQ(answers, std::vector<B>{B::ResumeVideoAds});
    seconds(0.1);
    EXPECT_GT(world().time().time, gameTime);
}

TEST_F(DesktopAdNetworksTest, ASkippedVideoPaysNothingAndTheWindowsFocusStillHoldsThePause) {
    start();
    request(B::CharacterUnlockVideoAds);
    // Long enough for the advert to load and become closable, short enough that its end is not
    // reached, so closing counts as skipping.
    seconds(3.6);
    ASSERT_TRUE(overlay().showing());
    // Pause reasons are held by name. The advert's reason goes when it closes, but the game stays
    // paused until "focus" is cleared as well.
    world().setPauseReason("focus", true);
    backKey();  // closable now: the back key skips it
    EXPECT_FALSE(overlay().showing());
    EXPECT_TRUE(world().applicationPaused()) << "the window has no focus";
    world().setPauseReason("focus", false);
    EXPECT_TRUE(answers.empty());
}

// One request puts two adverts in the overlay: the rewarded one shows and the skippable one waits.
// With the ending set to "watch" the first runs out and closes without a press, pays, and the
// second takes its place.
TEST_F(DesktopAdNetworksTest, TheSecondNetworkQueuesItsSkippableAdBehindTheRewardedOne) {
    start({{"secondNetwork.ending", "watch"}});
    AdsManager::Instance()->isPrismVideoOnTop = true;
    rh::LogCapture log;
    request(B::ShopVideoAds);
    ASSERT_TRUE(overlay().showing());
    EXPECT_EQ(overlay().waiting(), 1u);
    seconds(6.6);
    EXPECT_EQ(answers, std::vector<B>{B::ShopVideoAds});
    seconds(0.1);
    ASSERT_TRUE(overlay().showing()) << "the skippable one follows";
    ASSERT_TRUE(overlay().skip());
    seconds(0.1);
    EXPECT_TRUE(log.contains("The ad was successfully shown."));
    EXPECT_TRUE(log.contains("The ad was skipped before reaching the end."));
    // The skipped second advert adds no answer of its own.
    EXPECT_EQ(answers.size(), 1u);
}

// The countdown says what it counts down to, in the player's language; a video that pays
// something ends on the card of what it paid, one that pays nothing has no reward wording.
TEST_F(DesktopAdNetworksTest, TheCountdownIsLabelledAndOnlyAPayingVideoEndsOnACard) {
    struct Case {
        int language;    // column of the language table
        bool coinVideo;  // else a video of the third network that pays nothing
        std::string countdown, note, noteAtEnd, figure;
    };
    const Case cases[] = {
        {0, true, "Reward in 6", "Watch to the end for your reward", "Thanks for watching", "+500"},
        {0, false, "Skip in 3", "One of our other games", "Thanks for watching", ""},
        {3, true, "Belohnung in 6", "Schau bis zum Ende für deine Belohnung",
         "Danke fürs Zuschauen", "+500"},
        {3, false, "Überspringen in 3", "Noch ein Spiel von uns", "Danke fürs Zuschauen", ""},
    };
    start();
    auto text = [this](const std::string& path) {
        const rh::SceneObject* o = world().find("DeviceLayer/Adverts/Advert/" + path);
        return o && o->activeInHierarchy() ? o->get<rh::UiLabel>()->text : std::string("(none)");
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.countdown);
        LanguageHandler::setCurrentLanguageIndex(c.language);
        if (c.coinVideo)
            request(B::CoinVideoAds);
        else
            ASSERT_TRUE(VungleAdsHandler::Instance()->ShowRewardAd());
        seconds(0.6);  // the coin video loads for half a second first
        ASSERT_TRUE(overlay().showing());
        EXPECT_EQ(text("Countdown/Text"), c.countdown);
        EXPECT_EQ(text("Note"), c.note);
        overlay().finish();
        EXPECT_EQ(text("Card/Panel/Figure/Value"), c.coinVideo ? c.figure : "(none)");
        EXPECT_EQ(text("Note"), c.noteAtEnd);
        EXPECT_EQ(text("Countdown/Text"), "(none)") << "nothing left to count";
        ASSERT_TRUE(overlay().close());
        seconds(3.5);  // the coin video's toast goes
    }
    LanguageHandler::setCurrentLanguageIndex(0);
}

// Two ways to get no advert: the network has none to give, or a load fails. In both cases the
// request must end with nothing on screen.
TEST_F(DesktopAdNetworksTest, NoFillAndFailedLoadsShowNothingAndLeaveNoSpinner) {
    start({{"firstNetwork.fill", "false"}});
    request(B::CoinVideoAds);
    seconds(0.6);
    EXPECT_FALSE(helper().spinner().open());
    EXPECT_FALSE(overlay().showing());

    // Changed while the game runs; the requests that follow use the new value.
    game->settings().set("firstNetwork.fill", "true");
    // Applies to one load only, so the same request succeeds the second time.
    world().service<DesktopAdNetworks>()->failNextLoad(NetworkId::First);
    request(B::CoinVideoAds);
    seconds(0.6);
    EXPECT_FALSE(overlay().showing());
    request(B::CoinVideoAds);
    seconds(0.6);
    EXPECT_TRUE(overlay().showing()) << "only the next load failed";
}

}  // namespace

namespace {

// The share path of the truck page in the services build: the desktop share, the report a
// second later, truck 3 unlocked and the share bonus paid once.
TEST_F(DesktopAdNetworksTest, ASharedGameUnlocksTruckThreeASecondLater) {
    start();
    MenuPageHandler::Instance()->dailyBonusOffer = nullptr;
    // Returns a bool and leaves the assertion to the caller, so a failure ends the test itself and
    // not just the helper. The limit of 600 frames is 10 s.
    auto reach = [this](eGAMESTATE state) {
        for (int i = 0; i < 600 && StaticVariables::mGameState != state; ++i) game->frame();
        return StaticVariables::mGameState == state;
    };
    ASSERT_TRUE(reach(eGAMESTATE::Menu));
    ASSERT_TRUE(rh::pressButtonByName(world(), "Play").pressed);
    ASSERT_TRUE(reach(eGAMESTATE::LevelSelection));
    // Both the menu and the level page have a button named Play; the state reached before each
    // press tells which one is meant.
    ASSERT_TRUE(rh::pressButtonByName(world(), "Play").pressed);
    ASSERT_TRUE(reach(eGAMESTATE::VehicleSelection));
    for (int i = 0; i < 2; ++i) {
        const rh::PressResult next = rh::pressButtonByName(world(), "Next");
        ASSERT_TRUE(next.pressed) << next.message << " in "
                                  << gameStateName(StaticVariables::mGameState);
        seconds(0.5);
    }
    // Read just before the share, so coins from earlier in the session don't count towards the
    // bonus.
    const int coins = StaticVariables::iTotalCoins;
    ASSERT_TRUE(rh::pressButtonByName(world(), "SharePurchase").pressed);
    // The checks lie on both sides of the one-second report: nothing at 0.5 s, truck 3 unlocked
    // and the bonus paid by 1.1 s.
    seconds(0.5);
    EXPECT_EQ(StaticVariables::strUnlockedVehicles.get(), "10000") << "not before the report";
    seconds(0.6);
    EXPECT_EQ(StaticVariables::strUnlockedVehicles.get(), "10100");
    EXPECT_EQ(StaticVariables::iTotalCoins, coins + AdsManager::Instance()->shareBonus);
    EXPECT_TRUE(game->prefs().has("SharedAlready"));
}

}  // namespace
