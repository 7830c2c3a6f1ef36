// The ad facade: which page moments reach the ads manager (services build, master switch, with
// their delays), rewarded videos by number, the toast sequence and the delayed rate and share
// prompts.
#include <gtest/gtest.h>

#include "tests/support/ads_world.hpp"

namespace {

using B = eBUTTON_CALL_STATE;

// Calls the ad facade inside a scripted world and looks at what comes out: analytics events, video
// loads, coins and calls to the native helper. Settings go in before start, which reads them,
// while fields of the ads manager are changed after it. Many effects are delayed, so the tests
// move time on with frames or seconds and check on both sides of the moment.
struct MomentCase {
    const char* name;
    bool fallbackDispatcher;
    bool switchedOff;
    std::vector<std::string> events;  // analytics events after every moment of level 3
};

TEST(AdFacadeTest, PageMomentsNeedTheServicesBuildAndTheSwitchOffExceptTheLevelFail) {
    const MomentCase cases[] = {
        {"services, switch off",
         false,
         false,
         {"Menu", "Level_3InGame", "Level_3_Complete", "Level_3_Fail"}},
        {"switch on", false, true, {"Level_3_Fail"}},
        {"stand-alone dispatcher", true, false, {"Level_3_Fail"}},
    };
    for (const MomentCase& c : cases) {
        SCOPED_TRACE(c.name);
        AdsWorld w;
        w.start(c.fallbackDispatcher);
        w.ads().IsTurnOffAdSetup = c.switchedOff;
        w.ads().levelCompleteAdDelay = 1;
        // Differs from the level complete delay so that the two arrive in separate windows, one by
        // 1.05 s and the other by 2.05 s.
        w.ads().levelFailAdDelay = 2;
        MyAdsManager& f = w.facade();
        f.MenuAd(3);
        f.IngameAd(3);
        f.LevelCompAd(3);
        f.LevelFailAd(3);
        // Four expected events mark the case where everything is let through; two of them, menu
        // and in-game, need no waiting. The other cases expect nothing yet.
        const std::size_t atOnce = c.events.size() == 4 ? 2 : 0;
        EXPECT_EQ(w.analytics.events.size(), atOnce) << "menu and in-game at once";
        w.seconds(1.05);
        EXPECT_EQ(w.analytics.events.size(), atOnce + (c.events.size() == 4 ? 1 : 0))
            << "level complete after its delay";
        w.seconds(1.0);
        EXPECT_EQ(w.analytics.names(), c.events) << "level fail after its delay";
    }
}

TEST(AdFacadeTest, RewardedVideosByNumberAndTheSwitch) {
    const std::pair<int, RewardType> numbered[] = {{0, RewardType::Coins},
                                                   {1, RewardType::Unlock},
                                                   {2, RewardType::WatchToResume},
                                                   {3, RewardType::DoubleReward},
                                                   {4, RewardType::FreeCashVideo}};
    AdsWorld w;
    w.start();
    for (auto [number, type] : numbered) {
        // Cleared each time, so the type left by the previous number cannot pass for this one.
        w.ads().currentRewardType = RewardType::None;
        w.facade().Call_RewardVideo(number);
        EXPECT_EQ(w.ads().currentRewardType, type) << number;
    }
    // Taken after the five valid numbers. Numbers outside 0 to 4, and later the master switch,
    // must leave both this count and the reward type alone.
    const auto loads = w.first.video.loadUnits.size();
    for (int number : {5, -1}) {
        w.ads().currentRewardType = RewardType::None;
        w.facade().Call_RewardVideo(number);
        EXPECT_EQ(w.ads().currentRewardType, RewardType::None) << number;
    }
    EXPECT_EQ(w.first.video.loadUnits.size(), loads);
    w.ads().IsTurnOffAdSetup = true;
    w.facade().Call_RewardVideo(RewardType::Coins);
    EXPECT_EQ(w.ads().currentRewardType, RewardType::None);
    EXPECT_EQ(w.first.video.loadUnits.size(), loads);
}

TEST(AdFacadeTest, ACoinVideoPaidWhileAScreenWaitsLeavesItWaiting) {
    AdsWorld w;
    w.start();
    std::vector<B> answers;
    w.ext().OnExternalCallFromGame(B::CharacterUnlockVideoAds,
                                   [&answers](B code) { answers.push_back(code); });
    w.ext().OnExternalCallFromGame(B::CoinVideoAds);
    const int before = w.coins();
    // Pays 500 coins according to the current reward type and leaves the unlock callback
    // registered.
    w.ads().VideoRewardSuccess();  // the coin video, the latest request
    EXPECT_EQ(w.coins(), before + 500);
    EXPECT_TRUE(answers.empty());
    // The coin request replaced the type, so it is set back by hand to show that the earlier
    // callback can still be answered.
    w.ads().currentRewardType = RewardType::Unlock;
    w.ads().VideoRewardSuccess();
    EXPECT_EQ(answers, std::vector<B>{B::CharacterUnlockVideoAds});
}

TEST(AdFacadeTest, DelayedPromptsShowNativeAlertsOnlyForTheNativePopUpType) {
    for (PopUpTypes type : {PopUpTypes::Native, PopUpTypes::Design}) {
        SCOPED_TRACE(static_cast<int>(type));
        AdsWorld w;
        // Has to be set before start, when the facade takes its settings.
        w.settings.set("facade.PopUpType", std::to_string(static_cast<int>(type)));
        w.start();
        EXPECT_EQ(w.facade().PopUpType, type);
        w.ads().rateLevels = {2, 2, 5};
        w.ads().rateMessage = "Rate?";
        w.facade().CheckRate(2, 1.5f);
        // Level 3 is not in the list, so it adds no prompt; both alerts counted below come from
        // level 2.
        w.facade().CheckRate(3, 1.5f);
        EXPECT_TRUE(w.facade().isScheduled(&MyAdsManager::CallRateAfterDelay));
        w.seconds(1.4);
        EXPECT_TRUE(w.helper.calls.empty());
        // Brings the total to 1.6 s, just past the 1.5 s delay.
        w.seconds(0.2);
        const std::size_t alerts =
            std::count(w.helper.calls.begin(), w.helper.calls.end(),
                       "showAlertDialog(Ridge Haul, Rate?, Ok, Cancel, false)");
        EXPECT_EQ(alerts, type == PopUpTypes::Native ? 2u : 0u) << "a level listed twice: two";
    }
}

TEST(AdFacadeTest, ToastsWaitTheirDelayAndSettingsOutOfRangeKeepTheDefault) {
    AdsWorld w;
    // Outside the known profiles, so start keeps the default.
    w.settings.set("facade.Profile", "7");
    w.start();
    EXPECT_EQ(w.facade().Profile, eProfile::Brindle);
    w.facade().ShowToastMsg("now");
    w.facade().ShowToastMsg("later", 0.5f);
    EXPECT_TRUE(w.helper.calls.empty()) << "a toast shows on the next frame at the earliest";
    w.frames(1);
    EXPECT_EQ(w.helper.calls, std::vector<std::string>{"showMessage(now)"});
    // The half second counts from the call, and the frame already run comes on top of it.
    w.seconds(0.5);
    EXPECT_TRUE(w.helper.called("showMessage(later)"));
}

}  // namespace
