// Free coins for the social actions: the page each profile opens, the done-flags, the bonus half
// a second later with its toast, and how the free cash buttons follow the flags.
#include <gtest/gtest.h>

#include "engine/app/url_opener.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/widgets.hpp"
#include "game/ads/ads_manager.hpp"
#include "game/bridge/brindle_lib_handler.hpp"
#include "game/bridge/recording_native_helper.hpp"
#include "game/economy/social_button_events.hpp"
#include "game/state/static_variables.hpp"
#include "tests/support/game_fixture.hpp"

namespace {

// The step for all virtual time in these tests; half a second is 30 frames.
constexpr float kFrame = 1.0f / 60;
using A = SocialEnumType;

class SocialRewardsTest : public GameFixture {
  protected:
    // The menu with the ads manager and the native wrapper over a recording helper.
    SocialButtonEvents& startMenu() {
        // The order matters: the game must exist before its services can be set, and the recording
        // helper is in place before the wrapper is added. The two objects are added just where no
        // instance exists yet, which avoids a duplicate.
        startGame("MenuScene");
        world().setService<NativeHelper>(&helper);
        if (!AdsManager::Instance()) world().createObject("AdsManager").add<AdsManager>();
        if (!BrindleLibHandler::Instance())
            world().createObject("BrindleLibHandler").add<BrindleLibHandler>();
        // Clearing the store after the start also drops what the start wrote, so no social action
        // counts as done. The frame after it runs with the empty store.
        game->prefs().removeAll();
        world().frame(kFrame);
        return *SocialButtonEvents::Instance();
    }
    rh::World& world() { return game->world(); }
    void runFor(float seconds) {
        // The small tolerance absorbs the rounding of repeated float additions. Without it, 0.45 s
        // could take a 28th frame instead of 27, because the sum may end just below the limit.
        for (float t = 0; t < seconds - 1e-6f; t += kFrame) world().frame(kFrame);
    }
    const std::vector<std::string>& opened() {
        // The cast is unchecked, so the game under test must have registered the recording opener.
        return static_cast<rh::RecordingUrlOpener*>(world().service<rh::UrlOpener>())->opened();
    }
    RecordingNativeHelper helper;
};

TEST_F(SocialRewardsTest, ALikeOpensThePageMarksItDoneAndPaysHalfASecondLater) {
    SocialButtonEvents& social = startMenu();
    ASSERT_FALSE(SocialButtonEvents::getSocialButtonsStatus(A::Like));
    rh::SceneObject* likeButton = social.socialButtons[0].get();
    ASSERT_NE(likeButton, nullptr);
    EXPECT_EQ(likeButton->getInChildren<rh::UiLabel>(true)->text, "Like for 1000 coins");
    // Balances are compared with this value, so the test does not depend on the starting coins.
    const int before = StaticVariables::iTotalCoins;
    rh::LogCapture log;

    // The page, the stored flag and the hidden button are checked before a frame runs: they happen
    // within the call, and the payment alone waits.
    social.LikeGame();
    EXPECT_EQ(opened().back(), "https://brindle.example/facebook");
    EXPECT_EQ(game->prefs().getString("liked"), "True");
    EXPECT_TRUE(SocialButtonEvents::getSocialButtonsStatus(A::Like));
    EXPECT_FALSE(likeButton->activeSelf()) << "a done action's button goes";
    runFor(0.45f);
    EXPECT_EQ(StaticVariables::iTotalCoins, before) << "nothing is paid before half a second";
    // The 27 frames before and these 6 make 0.55 s, just past the half second.
    runFor(0.1f);
    EXPECT_EQ(StaticVariables::iTotalCoins, before + 1000);
    EXPECT_TRUE(log.contains("STATE ::1000"));
    EXPECT_TRUE(helper.called("showMessage(1000 Coins added successfully)"));

    social.LikeGame();  // a second call before any refresh pays again
    runFor(0.6f);
    EXPECT_EQ(StaticVariables::iTotalCoins, before + 2000);
}

TEST_F(SocialRewardsTest, EachProfileOpensItsBrandsAccounts) {
    startMenu();
    struct Case {
        eProfile profile;
        A action;
        const char* url;
    };
    // Harbor has its own page for like, follow and insta, Meridian for follow alone, and the
    // remaining rows use the Brindle pages. Subscribe leads to the same channel under all three
    // profiles.
    const Case cases[] = {
        {eProfile::Harbor, A::Like, "https://harbor.example/facebook"},
        {eProfile::Harbor, A::Follow, "https://harbor.example/twitter"},
        {eProfile::Harbor, A::Insta, "https://harbor.example/instagram"},
        {eProfile::Meridian, A::Like, "https://brindle.example/facebook"},
        {eProfile::Meridian, A::Follow, "https://meridian.example/twitter"},
        {eProfile::Meridian, A::Insta, "https://brindle.example/instagram"},
        {eProfile::Brindle, A::Follow, "https://brindle.example/twitter"},
        {eProfile::Harbor, A::Subscribe, "https://brindle.example/youtube"},
        {eProfile::Meridian, A::Subscribe, "https://brindle.example/youtube"},
        {eProfile::Brindle, A::Subscribe, "https://brindle.example/youtube"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SocialButtonEvents::AccountUrl(c.action, c.profile), c.url)
            << static_cast<int>(c.profile) << "/" << static_cast<int>(c.action);

    // The setting changes after the menu has started, so Follow has to read the profile when it is
    // called and not keep the one from the start.
    game->settings().set("facade.Profile", "Meridian");
    SocialButtonEvents::Instance()->Follow();
    EXPECT_EQ(opened().back(), "https://meridian.example/twitter");
}

TEST_F(SocialRewardsTest, AnyStoredFlagButFalseCountsAsDone) {
    SocialButtonEvents& social = startMenu();
    game->prefs().setString("subscribed", "yes");  // written by hand, not a boolean
    game->prefs().setString("followed", "False");
    // The flags were written directly to the store, so the buttons have to be refreshed by hand
    // before they are checked.
    social.SetBtnEnableStatus();
    // Index 0 is like, 1 subscribe and 2 follow. Like has no key and stays, "yes" hides subscribe,
    // and "False" keeps follow visible. The status query below goes by the presence of the key, so
    // for follow it says done while the button is still shown.
    EXPECT_TRUE(social.socialButtons[0]->activeSelf());
    EXPECT_FALSE(social.socialButtons[1]->activeSelf());
    EXPECT_TRUE(social.socialButtons[2]->activeSelf());
    EXPECT_TRUE(SocialButtonEvents::getSocialButtonsStatus(A::Subscribe));
    EXPECT_TRUE(SocialButtonEvents::getSocialButtonsStatus(A::Follow)) << "the key exists";
}

}  // namespace
