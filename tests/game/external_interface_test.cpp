// The external interface: its creation as a surviving object, the pending callback and its
// answers, the fallback's log lines and immediate answers, page reports, sign-in and the queries
// screens ask, and the seam the services variant plugs into.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/app_info.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/world.hpp"
#include "game/bridge/external_interface_handler.hpp"
#include "game/bridge/sign_in_listener.hpp"
#include "game/state/static_variables.hpp"

namespace {

using B = eBUTTON_CALL_STATE;
using Answers = std::vector<B>;

// Gives each test a fresh world and the handler that Instance() creates in it on first use. Tests
// place requests with a recording callback, then compare the log, the recorded answers and whether
// OnInterfaceCallback is still set. That single slot holds the pending callback: an answer empties
// it, and a request without an answer leaves it for a later report.
class ExternalInterfaceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Static fields and the variant factory outlive a test. The factory must be cleared before
        // the first Instance(), since it decides which handler gets created.
        StaticVariables::resetPlainFields();
        ExternalInterfaceHandler::SetVariantFactory(nullptr);
        world.setService<rh::AppInfo>(&app);
    }
    void TearDown() override { ExternalInterfaceHandler::SetVariantFactory(nullptr); }

    ExternalInterfaceHandler& ext() { return *ExternalInterfaceHandler::Instance(); }
    // The callback holds a reference to `into`, so the vector has to live as long as the callback
    // can still be called.
    ExternalInterfaceCallBack recorder(Answers& into) {
        return [&into](B code) { into.push_back(code); };
    }
    int objectsNamed(const std::string& name) const {
        int n = 0;
        for (auto& o : world.objects())
            if (!o->destroyed() && o->name() == name) ++n;
        return n;
    }

    // Declared before the world, which is given its address, so that it is destroyed after it.
    rh::AppInfo app;
    rh::World world;
};

// A screen of some scene whose return handler is bound with MakeCallBack.
class ReturnScreen : public rh::Component {
  public:
    void onReturn(B code) { received.push_back(code); }
    static inline Answers received;
};

TEST_F(ExternalInterfaceTest, InstanceIsOneSurvivingObjectThatKeepsTheScreenAwake) {
    world.registerScene("MenuScene", [](rh::World& w) { w.createObject("MenuOnly"); });
    world.registerScene("RidgeTheme", [](rh::World& w) { w.createObject("GameOnly"); });
    ASSERT_TRUE(world.loadSceneNow("MenuScene"));
    // Loading a scene does not create the handler; the first Instance() call does.
    EXPECT_EQ(objectsNamed("ExternalInterfaceHandler"), 0);

    ExternalInterfaceHandler* first = ExternalInterfaceHandler::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ExternalInterfaceHandler::Instance(), first);
    EXPECT_EQ(objectsNamed("ExternalInterfaceHandler"), 1);
    EXPECT_TRUE(app.screenNeverSleeps);

    ASSERT_TRUE(world.loadSceneNow("RidgeTheme"));
    ASSERT_TRUE(world.loadSceneNow("MenuScene"));
    // Shows that the loads really drop ordinary objects, so the handler's survival below is its
    // own doing and not a scene left standing.
    EXPECT_EQ(world.find("GameOnly"), nullptr);
    EXPECT_EQ(objectsNamed("ExternalInterfaceHandler"), 1);
    // The same object at the same address, not a new one created under the old name.
    EXPECT_EQ(world.find("ExternalInterfaceHandler"), &first->object());
    EXPECT_EQ(ExternalInterfaceHandler::Instance(), first);
}

TEST_F(ExternalInterfaceTest, PendingCallbackOutlivesASceneLoadButABoundScreenDoesNot) {
    world.registerScene("MenuScene",
                        [](rh::World& w) { w.createObject("Screen").add<ReturnScreen>(); });
    world.registerScene("RidgeTheme", [](rh::World&) {});
    ReturnScreen::received.clear();

    for (bool bound : {false, true}) {
        SCOPED_TRACE(bound ? "bound to the screen" : "plain callable");
        ASSERT_TRUE(world.loadSceneNow("MenuScene"));
        auto* screen = world.findComponent<ReturnScreen>();
        Answers plain;
        ExternalInterfaceCallBack cb =
            bound ? ExternalInterfaceHandler::MakeCallBack(*screen, &ReturnScreen::onReturn)
                  : recorder(plain);
        ext().OnExternalCallFromGame(B::CoinVideoAds, cb);  // the fallback does not answer
        ASSERT_TRUE(world.loadSceneNow("RidgeTheme"));
        // The callback is still stored in both rounds; whether its screen lives matters only when
        // it is called.
        ASSERT_TRUE(ext().OnInterfaceCallback);

        ext().OnVideoAdsViewSuccess(eVIDEO_ADS_STATE::ResumeGame);
        EXPECT_EQ(plain, bound ? Answers{} : Answers{B::ResumeVideoAds});
        EXPECT_TRUE(ReturnScreen::received.empty());  // its screen is gone: nothing is called
        // Used up even in the bound round, where the answer reached nobody.
        EXPECT_FALSE(ext().OnInterfaceCallback);
    }

    // While the screen lives, the bound callback reaches it.
    ASSERT_TRUE(world.loadSceneNow("MenuScene"));
    // Looked up again, since the earlier screen went with its scene. The fallback answers
    // ResumeVideoAds inside the request, so no report is needed.
    auto* screen = world.findComponent<ReturnScreen>();
    ext().OnExternalCallFromGame(B::ResumeVideoAds, ExternalInterfaceHandler::MakeCallBack(
                                                        *screen, &ReturnScreen::onReturn));
    EXPECT_EQ(ReturnScreen::received, Answers{B::ResumeVideoAds});
}

TEST_F(ExternalInterfaceTest, FallbackLogsEachCodeAndAnswersTheSuccessfulOnesAtOnce) {
    struct Case {
        B code;
        const char* name;
        const char* line;
        bool answers;
    };
    // `answers` tells whether the fallback calls back within the request. Four codes do not:
    // ShowGPlus, HideGPlus, CoinVideoAds and MoreGames. The other tests use the last two to get a
    // callback that stays pending.
    const Case cases[] = {
        {B::ShowGPlus, "::ShowGPlus", "************* SHOW G+ Success:", false},
        {B::HideGPlus, "::HideGPlus", "************* HIDE G+ Success:", false},
        {B::RewardVideoAds, "::RewardVideoAds", "************* REWARD VIDEO Success:", true},
        {B::CoinVideoAds, "::CoinVideoAds", "************* COIN VIDEO Success:", false},
        {B::ResumeVideoAds, "::ResumeVideoAds", "************* RESUME VIDEO Success:", true},
        {B::CharacterUnlockVideoAds, "::CharacterUnlockVideoAds",
         "************* CHARACTER UNLOCK VIDEO Success:", true},
        {B::ShopVideoAds, "::ShopVideoAds", "************* SHOP VIDEO Success:", true},
        {B::MoreGames, "::MoreGames", "************* MORE GAMES Success:", false},
        {B::FBShare, "::FBShare", "************* FBSHARE Success:", true},
        {B::FBLike, "::FBLike", "************* FB LIKE Success:", true},
        {B::Share_Normal, "::Share_Normal", "************* Share Normal Success:", true},
        {B::Rate, "::Rate", "************* Rate Success:", true},
        {B::WhatsAppShare, "::WhatsAppShare", "************* Whats App Success:", true},
        {B::FreeCash_GPlus, "::FreeCash_GPlus", "************* Free Cash G+ Success:", true},
        {B::FreeCash_FB, "::FreeCash_FB", "************* Free Cash FB Success:", true},
        {B::FreeCash_twitter, "::FreeCash_twitter",
         "************* Free Cash Twitter Success:", true},
        {B::FreeCash_Youtube, "::FreeCash_Youtube",
         "************* Free Cash Youtube Success:", true},
        {B::FreeCash_Insta, "::FreeCash_Insta", "************* FREE CASH INSTA Success:", true},
        {B::FB_Share_NEWSDK, "::FB_Share_NEWSDK", "************* FB Share Success:", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A case without an answer leaves a callback that refers to its own `answers`, which is
        // gone by the next pass.
        ext().OnInterfaceCallback = nullptr;
        Answers answers;
        rh::LogCapture log;
        ext().OnExternalCallFromGame(c.code, recorder(answers));
        // The whole log is compared, so the order counts too: first the code's name, then the
        // fallback's line.
        EXPECT_EQ(log.texts(), (std::vector<std::string>{c.name, c.line}));
        EXPECT_EQ(ext().mButtonState, c.code);
        EXPECT_EQ(answers, c.answers ? Answers{c.code} : Answers{});
        // Pending exactly when no answer came, since an answer empties the slot.
        EXPECT_EQ(static_cast<bool>(ext().OnInterfaceCallback), !c.answers);
    }
}

TEST_F(ExternalInterfaceTest, CodesWithoutAnActionAreOnlyLoggedAndKeepTheCallback) {
    struct Case {
        int code;
        const char* line;
    };
    // Codes without a name are logged as their number, negative ones included. 6, 14, 24 and 36
    // lie between codes that do have an action, so being in that range is not enough to get a
    // fallback line.
    const Case cases[] = {{0, "::None"}, {1, "::SignIn"}, {4, "::SubmitScore"},
                          {6, "::6"},    {14, "::14"},    {24, "::24"},
                          {36, "::36"},  {41, "::41"},    {-3, "::-3"}};
    Answers answers;
    // MoreGames is not answered, which leaves a callback for the codes below to disturb.
    ext().OnExternalCallFromGame(B::MoreGames, recorder(answers));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        rh::LogCapture log;
        ext().OnExternalCallFromGame(static_cast<B>(c.code));
        EXPECT_EQ(log.texts(), std::vector<std::string>{c.line});
        // The code is stored as the latest request even though it does nothing, so a later
        // OnReturn with None would answer with it.
        EXPECT_EQ(static_cast<int>(ext().mButtonState), c.code);
    }
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(ext().OnInterfaceCallback);
}

TEST_F(ExternalInterfaceTest, RequestWithoutCallbackKeepsThePendingOneAndANewCallbackReplacesIt) {
    Answers first, second;
    ext().OnExternalCallFromGame(B::CoinVideoAds, recorder(first));
    // Has no callback of its own and must not wipe the one from the line above, which then
    // receives the answer.
    ext().OnExternalCallFromGame(B::CoinVideoAds);
    ext().OnVideoAdsViewSuccess(eVIDEO_ADS_STATE::DoubleReward);
    EXPECT_EQ(first, Answers{B::RewardVideoAds});

    ext().OnExternalCallFromGame(B::CoinVideoAds, recorder(first));
    // Replaces the pending callback without calling it: `first` still holds just its one earlier
    // answer afterwards.
    ext().OnExternalCallFromGame(B::MoreGames, recorder(second));
    ext().OnVideoAdsViewSuccess(eVIDEO_ADS_STATE::FreeCashVideo);
    EXPECT_EQ(first, Answers{B::RewardVideoAds});
    EXPECT_EQ(second, Answers{B::ShopVideoAds});

    // A request without a callback still answers a pending one from an earlier request.
    ext().OnExternalCallFromGame(B::MoreGames, recorder(first));
    // The answer carries the code of this request, Share_Normal, and not MoreGames, with which the
    // callback was registered.
    ext().OnExternalCallFromGame(B::Share_Normal);
    EXPECT_EQ(first, (Answers{B::RewardVideoAds, B::Share_Normal}));
}

TEST_F(ExternalInterfaceTest, VideoSuccessAnswersByKindAndAlwaysClears) {
    struct Case {
        eVIDEO_ADS_STATE kind;
        const char* line;
        Answers answer;
    };
    // The answer depends on the kind of video reported, not on the code requested: each case asks
    // for CoinVideoAds, yet DoubleReward answers RewardVideoAds. None, Coin and the unnamed 8
    // answer nothing.
    const Case cases[] = {
        {eVIDEO_ADS_STATE::ResumeGame, "TYPE ::ResumeGame", {B::ResumeVideoAds}},
        {eVIDEO_ADS_STATE::CharacterUnlock, "TYPE ::CharacterUnlock", {B::CharacterUnlockVideoAds}},
        {eVIDEO_ADS_STATE::DoubleReward, "TYPE ::DoubleReward", {B::RewardVideoAds}},
        {eVIDEO_ADS_STATE::FreeCashVideo, "TYPE ::FreeCashVideo", {B::ShopVideoAds}},
        {eVIDEO_ADS_STATE::None, "TYPE ::None", {}},
        {eVIDEO_ADS_STATE::Coin, "TYPE ::Coin", {}},
        {static_cast<eVIDEO_ADS_STATE>(8), "TYPE ::8", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Answers answers;
        ext().OnExternalCallFromGame(B::CoinVideoAds, recorder(answers));
        rh::LogCapture log;
        ext().OnVideoAdsViewSuccess(c.kind);
        EXPECT_EQ(log.texts(), std::vector<std::string>{c.line});
        EXPECT_EQ(answers, c.answer);
        // Cleared for kinds without an answer as well, so that request is over and a later report
        // cannot reach its callback.
        EXPECT_FALSE(ext().OnInterfaceCallback);
    }
    ext().OnVideoAdsViewSuccess(eVIDEO_ADS_STATE::ResumeGame);  // nothing pending: no answer
}

TEST_F(ExternalInterfaceTest, OnReturnAnswersWithTheCodeOrTheLatestRequest) {
    Answers answers;
    ext().OnExternalCallFromGame(B::MoreGames, recorder(answers));
    // Leaves the callback of MoreGames in place but becomes the latest request, so None below is
    // answered with CoinVideoAds.
    ext().OnExternalCallFromGame(B::CoinVideoAds);
    ext().OnReturn(B::None, "");
    EXPECT_EQ(answers, Answers{B::CoinVideoAds});
    EXPECT_FALSE(ext().OnInterfaceCallback);

    ext().OnExternalCallFromGame(B::MoreGames, recorder(answers));
    // A code other than None is passed on as it is, ahead of the latest request, MoreGames. The
    // text has no influence on the answer.
    ext().OnReturn(B::Rate, "ignored");
    ext().OnReturn(B::Rate, "");  // nothing pending any more
    EXPECT_EQ(answers, (Answers{B::CoinVideoAds, B::Rate}));
}

TEST_F(ExternalInterfaceTest, AnAnswerMayPlaceTheNextRequestWithItsOwnCallback) {
    Answers later;
    ExternalInterfaceHandler& e = ext();
    // The answer itself places a request, which stores a new callback while the old one is still
    // running. The handler must therefore empty the slot before calling; clearing it afterwards
    // would erase the new callback.
    e.OnExternalCallFromGame(
        B::MoreGames, [&](B) { e.OnExternalCallFromGame(B::CoinVideoAds, recorder(later)); });
    e.OnReturn(B::None, "");
    // CoinVideoAds is not answered at once, so the inner callback has to be waiting here.
    ASSERT_TRUE(e.OnInterfaceCallback);
    e.OnVideoAdsViewSuccess(eVIDEO_ADS_STATE::ResumeGame);
    EXPECT_EQ(later, Answers{B::ResumeVideoAds});
}

TEST_F(ExternalInterfaceTest, AdsReportsLogTheStateAndTheFallbackLine) {
    struct Case {
        eADS_STATE state;
        std::vector<std::string> lines;
    };
    // The state's name is logged for every case, as a number if it has none. Only the four states
    // that stand for a moment in the game add a fallback line.
    const Case cases[] = {
        {eADS_STATE::Menu, {"Ads State::Menu", "************* MENU Ads Success:"}},
        {eADS_STATE::GamePlay, {"Ads State::GamePlay", "************* GAME PLAY Ads Success:"}},
        {eADS_STATE::LevelComplete,
         {"Ads State::LevelComplete", "************* LEVEL COMPLETE Ads Success:"}},
        {eADS_STATE::LevelFailed,
         {"Ads State::LevelFailed", "************* LEVEL FAIL Ads Success:"}},
        {eADS_STATE::None, {"Ads State::None"}},
        {eADS_STATE::StartAdLoading, {"Ads State::StartAdLoading"}},
        {static_cast<eADS_STATE>(9), {"Ads State::9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.front());
        rh::LogCapture log;
        // The second argument shows up in none of the expected lines.
        ext().OnAdsRelatedCalls(c.state, 3);
        EXPECT_EQ(log.texts(), c.lines);
    }
}

// Implements SignInListener beside being a component, so the handler can reach it without knowing
// the real menu class. It counts both responses separately.
class MenuStandIn : public rh::Component, public SignInListener {
  public:
    void OnSignedInResponse() override { ++signedIn; }
    void OnSignedOutResponse() override { ++signedOut; }
    int signedIn = 0, signedOut = 0;
};

TEST_F(ExternalInterfaceTest, SignInTogglesAndReachesOnlyAnActiveMenu) {
    // SignIn flips the state each time: true here, false with the second call and true again with
    // the third. The first flip counts although nobody is there to hear of it.
    ext().OnPGSRelatedCalls(B::SignIn, 0);  // no menu loaded: the answer goes nowhere
    EXPECT_TRUE(ext().isSignedIn);

    MenuStandIn& menu = world.createObject("Menu").add<MenuStandIn>();
    rh::SceneObject& hidden = world.createObject("HiddenMenu");
    MenuStandIn& inactive = hidden.add<MenuStandIn>();
    // Switched off before the later calls, so its two counters must stay at zero while the active
    // menu gets one response of each kind.
    hidden.setActive(false);

    ext().OnPGSRelatedCalls(B::SignIn, 0);
    EXPECT_FALSE(ext().isSignedIn);
    EXPECT_EQ(menu.signedOut, 1);
    ext().OnPGSRelatedCalls(B::SignIn, 0);
    EXPECT_TRUE(ext().isSignedIn);
    EXPECT_EQ(menu.signedIn, 1);
    EXPECT_EQ(inactive.signedIn + inactive.signedOut, 0);
}

TEST_F(ExternalInterfaceTest, GameServicesCallsLogInTheFallback) {
    struct Case {
        int code;
        int value;
        std::vector<std::string> lines;
    };
    // Unlike OnExternalCallFromGame, this call does not log the code's name, so codes without a
    // service leave the log empty. The value appears only for 4 and 5; codes 2 and 3 share one
    // line without it.
    const Case cases[] = {
        {2, 0, {"************* Show Achievement Success:"}},
        {3, 0, {"************* Show Achievement Success:"}},
        {4, 1500, {"************* Submit Score Success:1500"}},
        {5, 7, {"************* Show Achievement Success:7"}},
        {0, 1, {}},
        {6, 1, {}},
        {29, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        rh::LogCapture log;
        ext().OnPGSRelatedCalls(static_cast<B>(c.code), c.value);
        EXPECT_EQ(log.texts(), c.lines);
    }
    // None of these codes is SignIn, so the sign-in state is untouched.
    EXPECT_FALSE(ext().isSignedIn);
}

TEST_F(ExternalInterfaceTest, FallbackQueriesAndToast) {
    EXPECT_EQ(ext().getStringForPopUps(B::Rate), "Like PlayingRidge Haul Please Rate Us!!");
    EXPECT_EQ(ext().getStringForPopUps(B::FBShare),
              "Like PlayingRidge Haul Please Share your happiness!!");
    // A code without a popup text gives an empty string, not a failure.
    EXPECT_EQ(ext().getStringForPopUps(B::MoreGames), "");

    for (int level = 0; level <= 16; ++level) {
        // True at exactly one level per code, 2 for rating and 5 for sharing. The loop runs from 0
        // to 16 to show that neither repeats at a higher level.
        EXPECT_EQ(ext().getRateShareStatus(B::Rate, level), level == 2) << level;
        EXPECT_EQ(ext().getRateShareStatus(B::FBShare, level), level == 5) << level;
        EXPECT_FALSE(ext().getRateShareStatus(B::WhatsAppShare, level)) << level;
    }

    for (B code : {B::Rate, B::WhatsAppShare, B::FreeCash_GPlus, B::FreeCash_FB,
                   B::FreeCash_Youtube, B::FreeCash_twitter, B::FreeCash_Insta, B::None})
        EXPECT_FALSE(ext().getSocialButtonStatus(code)) << static_cast<int>(code);
    // The one code among those asked here whose button is on in the fallback.
    EXPECT_TRUE(ext().getSocialButtonStatus(B::SignIn));

    rh::LogCapture log;
    ext().ShowToastMsg("Congratulations!");
    EXPECT_EQ(log.texts(), std::vector<std::string>{"SHOW TOAST SUCCESS :: Congratulations!"});
}

// A services variant: does its own action and never answers inside the request.
class ServicesStandIn : public ExternalInterfaceHandler {
  public:
    RH_COMPONENT(ServicesStandIn)
    std::vector<B> actions;

  protected:
    // Replaces the fallback's action, and with it the fallback's log line and immediate answer. It
    // only records the code, so a callback stays pending until OnReturn.
    void OnCallCodeAction(B code) override { actions.push_back(code); }
};

TEST_F(ExternalInterfaceTest, InstalledVariantGetsTheActionsAfterTheSharedSteps) {
    // Has to be installed before the first Instance(), which hands the factory its host object and
    // uses the component added there as the handler.
    ExternalInterfaceHandler::SetVariantFactory(
        [](rh::SceneObject& host) -> ExternalInterfaceHandler& {
            return host.add<ServicesStandIn>();
        });
    auto* variant = dynamic_cast<ServicesStandIn*>(ExternalInterfaceHandler::Instance());
    ASSERT_NE(variant, nullptr);
    EXPECT_EQ(world.findComponentByTypeName("ServicesStandIn"), variant);

    Answers answers;
    rh::LogCapture log;
    variant->OnExternalCallFromGame(B::SignIn);  // outside 6..40: no action
    variant->OnExternalCallFromGame(B::FBShare, recorder(answers));
    // Only the names are logged, which shows that the shared step ran for both codes and the
    // fallback's line for neither.
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"::SignIn", "::FBShare"}));
    EXPECT_EQ(variant->actions, Answers{B::FBShare});
    // The request is placed but unanswered, as the variant never calls back from its action.
    EXPECT_TRUE(answers.empty());

    // None stands for the latest request, here FBShare, so the variant need not remember which
    // code it was working on.
    variant->OnReturn(B::None, "");  // the share path answers later with the latest code
    EXPECT_EQ(answers, Answers{B::FBShare});
}

}  // namespace
