// The services dispatcher: where every call code goes, that no request is answered inside the
// request, the three queries, the page reports' level, and the checks where a service is missing.
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "game/economy/social_button_events.hpp"
#include "game/state/game_constants.hpp"
#include "tests/support/ads_world.hpp"

namespace {

using B = eBUTTON_CALL_STATE;

// The publisher's pages, as the shipped settings name them; "Like" has a page of its own.
void socialPages(rh::Settings& s) {
    // Each page gets an address of its own, so a call code sent to the wrong page shows up as a
    // mismatch in the case table.
    s.set("facade.facebookLikeUrl", "https://brindle.example/like");
    s.set("social.brindleFacebook", "https://brindle.example/facebook");
    s.set("social.brindleTwitter", "https://brindle.example/twitter");
    s.set("social.brindleYoutube", "https://brindle.example/youtube");
    s.set("social.brindleInstagram", "https://brindle.example/instagram");
}

// What one request leads to, seen from outside.
struct Outcome {
    RewardType reward = RewardType::None;
    std::size_t videoLoads = 0;
    // Addresses handed to the opener, and calls made on the native helper written out as
    // name(arguments), both in call order.
    std::vector<std::string> opened, native;
};

// Sends one code and reads the fakes straight after, without running a frame, so only what happens
// inside the request is recorded. The callback refers to the local list of answers, which is gone
// on return: the caller must not run the world on afterwards, or a delayed answer would write to a
// dead list.
Outcome requestIn(B code, AdsWorld& w) {
    std::vector<B> answers;
    w.ext().OnExternalCallFromGame(code, [&answers](B c) { answers.push_back(c); });
    EXPECT_TRUE(answers.empty()) << "answered inside the request";
    Outcome o;
    o.reward = w.ads().currentRewardType;
    o.videoLoads = w.first.video.loadUnits.size();
    o.opened = w.opener.opened();
    o.native = w.helper.calls;
    return o;
}

TEST(ServicesDispatcherTest, EveryCallCodeReachesItsService) {
    using R = RewardType;
    using V = std::vector<std::string>;
    // An empty list is an expectation too: the request must open no page or make no native call.
    struct Case {
        B code;
        R reward;
        V opened, native;
    };
    // The five video codes show the same loading message and differ only in the reward they leave
    // pending. The rows with no reward and two empty lists are codes that must be accepted without
    // any of these effects.
    const Case cases[] = {
        {B::RewardVideoAds, R::DoubleReward, {}, {"showLoading(Please Wait, Loading video)"}},
        {B::CoinVideoAds, R::Coins, {}, {"showLoading(Please Wait, Loading video)"}},
        {B::ResumeVideoAds, R::WatchToResume, {}, {"showLoading(Please Wait, Loading video)"}},
        {B::CharacterUnlockVideoAds, R::Unlock, {}, {"showLoading(Please Wait, Loading video)"}},
        {B::ShopVideoAds, R::FreeCashVideo, {}, {"showLoading(Please Wait, Loading video)"}},
        {B::FBShare, R::None, {}, {"shareTextFB(Ridge Haul\n, )"}},
        {B::FBLike, R::None, {"https://brindle.example/like"}, {}},
        {B::Rate, R::None, {"market://details?id=com.brindle.ridgehaul"}, {}},
        {B::WhatsAppShare, R::None, {}, {"shareTextWA(Ridge Haul\nPlay and Check the game., )"}},
        {B::FreeCash_FB, R::None, {"https://brindle.example/facebook"}, {}},
        {B::FreeCash_twitter, R::None, {"https://brindle.example/twitter"}, {}},
        {B::FreeCash_Youtube, R::None, {"https://brindle.example/youtube"}, {}},
        {B::FreeCash_Insta, R::None, {"https://brindle.example/instagram"}, {}},
        {B::MoreGames, R::None, {"market://details?id=com.brindle.games"}, {}},
        {B::ShowGPlus, R::None, {}, {}},
        {B::HideGPlus, R::None, {}, {}},
        {B::Share_Normal, R::None, {}, {}},
        {B::FreeCash_GPlus, R::None, {}, {}},
        {B::FB_Share_NEWSDK, R::None, {}, {}},
        {B::SignIn, R::None, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(buttonCallStateName(c.code));
        // A new world for each code, since the pending reward and the recorded calls would
        // otherwise carry over into the next row.
        AdsWorld w;
        socialPages(w.settings);
        // The package ends up in the store address that the MoreGames row expects.
        w.settings.set("adids.moreGamesPackage", "com.brindle.games");
        w.start();
        w.world->createObject("SocialButtonEvents").add<SocialButtonEvents>();
        Outcome o = requestIn(c.code, w);
        EXPECT_EQ(o.reward, c.reward);
        EXPECT_EQ(o.opened, c.opened);
        EXPECT_EQ(o.native, c.native);
    }
}

TEST(ServicesDispatcherTest, TheShareIsAnsweredASecondLaterWithTheRequestCode) {
    AdsWorld w;
    w.start();
    std::vector<B> answers;
    w.ext().OnExternalCallFromGame(B::FBShare, [&answers](B c) { answers.push_back(c); });
    // The two waits bracket the second: nothing at 0.95 s, the answer by 1.05 s. Comparing the
    // whole list also catches a second answer.
    w.seconds(0.95);
    EXPECT_TRUE(answers.empty());
    w.seconds(0.1);
    EXPECT_EQ(answers, std::vector<B>{B::FBShare});
}

TEST(ServicesDispatcherTest, PageReportsKeepTheirLevelAndReachTheFacade) {
    AdsWorld w;
    w.start();
    // The level and the page reports are reached through the Android handler; the reference cast
    // throws if the world holds another kind.
    auto& ext = dynamic_cast<AndroidExternalInterfaceHandler&>(w.ext());
    rh::LogCapture log;
    ext.OnAdsRelatedCalls(eADS_STATE::GamePlay, 9);
    EXPECT_EQ(ext.AdLevelNo, 9);
    EXPECT_TRUE(log.contains("Ads State::GamePlay"));
    EXPECT_EQ(w.analytics.names(), std::vector<std::string>{"Level_9InGame"});
    // This report moves the level from 9 to 4 but sends no analytics event, so the count stays at
    // the one from GamePlay.
    ext.OnAdsRelatedCalls(eADS_STATE::StartAdLoading, 4);
    EXPECT_EQ(ext.AdLevelNo, 4);
    EXPECT_EQ(w.analytics.events.size(), 1u);
}

TEST(ServicesDispatcherTest, TheQueriesAnswerFromTheConfigurationAndTheStoredState) {
    AdsWorld w;
    w.start();
    AdsManager& ads = w.ads();
    ExternalInterfaceHandler& ext = w.ext();
    ads.rateLevels = {2, 6};
    ads.shareLevels = {5};
    ads.rateMessage = "Rate?";
    ads.shareMessage = "Share?";
    EXPECT_EQ(ext.getStringForPopUps(B::Rate), "Rate?");
    EXPECT_EQ(ext.getStringForPopUps(B::FBShare), "Share?");
    EXPECT_EQ(ext.getStringForPopUps(B::MoreGames), "");

    // Each request has its own level list: 6 is a rate level, while 5 is only a share level, so it
    // fails for Rate, passes for FBShare and means nothing to MoreGames.
    EXPECT_TRUE(ext.getRateShareStatus(B::Rate, 6));
    EXPECT_FALSE(ext.getRateShareStatus(B::Rate, 5));
    EXPECT_TRUE(ext.getRateShareStatus(B::FBShare, 5));
    EXPECT_FALSE(ext.getRateShareStatus(B::MoreGames, 5));
    EXPECT_FALSE(ext.getSocialButtonStatus(B::Rate));
    // Once stored as done, neither prompt is offered again, even on its listed levels; the loop
    // covers both rate levels, 2 and 6.
    w.prefs->setString(GameConstants::RATED, "Done");
    w.prefs->setString(GameConstants::SHARED, "Done");
    for (int level = 1; level <= 15; ++level) EXPECT_FALSE(ext.getRateShareStatus(B::Rate, level));
    EXPECT_FALSE(ext.getRateShareStatus(B::FBShare, 5));
    EXPECT_TRUE(ext.getSocialButtonStatus(B::Rate));

    // Each page's status follows its own stored key: these two turn on Youtube and Insta only, and
    // WhatsAppShare stays false although the share above is stored as done.
    w.prefs->setString("subscribed", "True");
    w.prefs->setString("instafollow", "True");
    const std::pair<B, bool> status[] = {{B::FreeCash_FB, false},      {B::FreeCash_Youtube, true},
                                         {B::FreeCash_twitter, false}, {B::FreeCash_Insta, true},
                                         {B::SignIn, false},           {B::WhatsAppShare, false}};
    for (auto [code, done] : status)
        EXPECT_EQ(ext.getSocialButtonStatus(code), done) << buttonCallStateName(code);
}

TEST(ServicesDispatcherTest, RateAndToastsWithoutTheirServiceLogInsteadOfFailing) {
    AdsWorld w;
    w.start();
    // Both objects have to exist at this point, as the result of find is dereferenced unchecked.
    for (rh::SceneObject* name : {w.world->find("AdsManager"), w.world->find("MyAdsManager")})
        w.world->destroy(*name);
    w.frames(1);
    rh::LogCapture log;
    // No callback is passed here, so the request must also cope without anyone to answer.
    w.ext().OnExternalCallFromGame(B::Rate);
    w.ext().ShowToastMsg("hello");
    EXPECT_TRUE(log.contains("Rate: no ads manager"));
    EXPECT_TRUE(log.contains("ShowToastMsg: no ad facade for the toast 'hello'"));
    // With no manager to ask, the queries fall back to false and an empty text.
    EXPECT_FALSE(w.ext().getRateShareStatus(B::Rate, 2));
    EXPECT_EQ(w.ext().getStringForPopUps(B::Rate), "");
}

}  // namespace
