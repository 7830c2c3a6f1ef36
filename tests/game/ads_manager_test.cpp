// The ads manager over scripted networks: page pacing (the alternation, the ad-to-ad delay,
// interstitial requests), the order in which rewarded videos try the networks, paying a video
// once, coin top-ups, rating and sharing, alerts and the install count.
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/log.hpp"
#include "game/ads/http_get.hpp"
#include "game/state/game_constants.hpp"
#include "tests/support/ads_world.hpp"

namespace {

using B = eBUTTON_CALL_STATE;

// Runs the ads manager against scripted networks whose loads and rewards happen when the test says
// so. A page status may show an advert, which starts the ad-to-ad delay; the end of that delay
// allows the next request, and the request prepares the next advert. Rewarded videos leave a
// reward type behind, and a success turns it into coins or an answer to the waiting callback. The
// fixture's world is not started until a test calls start, and table tests build a separate world
// for each case.
class AdsManagerTest : public ::testing::Test {
  protected:
    AdsWorld w;
    std::vector<B> answers;
    // Appends each code to answers, so a test sees how often the game was answered as well as with
    // what.
    ExternalInterfaceCallBack recorder() {
        return [this](B code) { answers.push_back(code); };
    }
    // Counts loads begun, not finished, and includes the one that starting the world sets off.
    int interstitialLoads() const { return w.first.interstitialsCreated; }
};

TEST_F(AdsManagerTest, PlacementsAlternateAndTheDelayPacesRequestsPageByPage) {
    w.start();
    AdsManager& ads = w.ads();
    // Each digit names a page: 1 is the menu, 2 in level, 3 level complete and 4 level fail. With
    // "13" and "34" the menu belongs to the first network, level fail to the video networks, and
    // level complete is in both lists, so it alternates.
    ads.admobPlacementsInfo = "13";
    ads.otherAdsPlacementsInfo = "34";
    ads.adtoAdDelay = 5;
    // Created after start, so the load begun there is not among the requests counted below.
    rh::LogCapture log;

    // 1. At start the first network begins loading an interstitial.
    EXPECT_EQ(interstitialLoads(), 1);
    EXPECT_FALSE(ads.canRequestAd);

    // 2. Menu: shown when its load ends; the delay ends with no request (not in game).
    ads.SetStatus(ReachedPage::Menu, 1);
    // The page came while the advert was still loading, so the wish to show it is kept until the
    // load ends.
    EXPECT_TRUE(w.admob().showOnLoad);
    w.first.current->finishLoad(true);
    EXPECT_EQ(w.first.interstitialShows, 1);
    // Just over the delay of 5, which began when the interstitial was shown.
    w.seconds(5.1);
    EXPECT_TRUE(ads.canRequestAd);
    EXPECT_EQ(interstitialLoads(), 1);

    // 3. In level: no advert, and an interstitial is loaded.
    ads.SetStatus(ReachedPage::InGame, 1);
    EXPECT_EQ(w.first.interstitialShows, 1);
    EXPECT_EQ(interstitialLoads(), 2);
    EXPECT_EQ(log.count("Request Inter"), 1u);
    w.first.current->finishLoad(true);

    // 4. Level complete alternates: the first network's turn.
    ads.SetStatus(ReachedPage::LevelComplete, 1);
    EXPECT_EQ(w.first.interstitialShows, 2);
    // The turn passes on once the first network has shown its advert.
    EXPECT_EQ(ads.alternativeAdsString, "others");
    w.seconds(5.1);
    EXPECT_EQ(interstitialLoads(), 2);

    // 5. Next level: the request names the video networks and loads nothing.
    ads.SetStatus(ReachedPage::InGame, 2);
    // A request follows the alternation: the video networks are next, so no interstitial is
    // prepared.
    EXPECT_EQ(log.count("Request otherAds"), 1u);
    EXPECT_EQ(interstitialLoads(), 2);

    // 6. Level fail: a video that pays nothing, from the video networks (here the first's video).
    ads.SetStatus(ReachedPage::LevelFail, 2);
    EXPECT_EQ(w.first.video.loadUnits.size(), 1u);
    EXPECT_EQ(ads.currentRewardType, RewardType::None);
    EXPECT_FALSE(ads.canRequestAd);
    // Level fail is in one list only, so its video does not use up a turn.
    EXPECT_EQ(ads.alternativeAdsString, "others");
    w.seconds(5.1);
    EXPECT_TRUE(ads.canRequestAd);

    // 7. Level complete: the video networks' turn again.
    ads.SetStatus(ReachedPage::LevelComplete, 2);
    EXPECT_EQ(w.first.video.loadUnits.size(), 2u);
    EXPECT_EQ(ads.alternativeAdsString, "admob");
    EXPECT_EQ(w.first.interstitialShows, 2);
    // Lets the delay of the last video run out; the next level could not request otherwise.
    w.seconds(5.1);

    // 8. Next level: an interstitial is loaded again.
    ads.SetStatus(ReachedPage::InGame, 3);
    EXPECT_EQ(interstitialLoads(), 3);
    // The total for the whole test, from steps 3 and 8.
    EXPECT_EQ(log.count("Request Inter"), 2u);
    for (const rh::LogLine& l : log.lines())
        if (l.text == "Request Inter" || l.text == "Request otherAds") {
            EXPECT_EQ(l.level, rh::LogLevel::Error);
        }
}

TEST_F(AdsManagerTest, AnAlternatingPageWaitsForTheDelayBeforeTheVideoNetworksTurn) {
    w.start();
    AdsManager& ads = w.ads();
    // Both lists name the in-level page, so it alternates with itself on repeated visits.
    ads.admobPlacementsInfo = ads.otherAdsPlacementsInfo = "2";
    ads.adtoAdDelay = 5;
    // Finishes the load begun at start, so the first visit has an interstitial ready to show.
    w.first.current->finishLoad(true);
    ads.SetStatus(ReachedPage::InGame, 1);
    EXPECT_EQ(w.first.interstitialShows, 1);
    EXPECT_EQ(ads.alternativeAdsString, "others");
    // Within the delay: nothing shown, nothing changed.
    ads.SetStatus(ReachedPage::InGame, 1);
    EXPECT_EQ(w.first.video.loadUnits.size(), 0u);
    // The turn is kept, so the video networks still get it once the delay is over.
    EXPECT_EQ(ads.alternativeAdsString, "others");
    w.seconds(5.1);
    ads.SetStatus(ReachedPage::InGame, 1);
    EXPECT_EQ(w.first.video.loadUnits.size(), 1u);
    EXPECT_EQ(ads.alternativeAdsString, "admob");
}

TEST_F(AdsManagerTest, APageInNeitherListIsStillRecordedRequestedAndReported) {
    w.start();
    AdsManager& ads = w.ads();
    ads.admobPlacementsInfo = "1";
    ads.otherAdsPlacementsInfo = "4";
    // Set by hand, because the load begun at start leaves requests blocked.
    ads.canRequestAd = true;
    ads.SetStatus(ReachedPage::InGame, 7);
    EXPECT_EQ(ads.currentPage, ReachedPage::InGame);
    // One load from start and one requested by this page, although neither list contains its digit
    // 2.
    EXPECT_EQ(interstitialLoads(), 2);
    EXPECT_EQ(w.analytics.names(), std::vector<std::string>{"Level_7InGame"});
    // "12" names pages 1 and 2.
    ads.admobPlacementsInfo = "12";
    w.first.current->finishLoad(true);
    ads.SetStatus(ReachedPage::InGame, 7);
    EXPECT_EQ(w.first.interstitialShows, 1);
}

TEST_F(AdsManagerTest, AFailedInterstitialLoadLetsRequestsStartAgain) {
    w.start();
    AdsManager& ads = w.ads();
    ads.admobPlacementsInfo = "1";
    ads.adtoAdDelay = 5;
    w.first.current->finishLoad(false);
    EXPECT_FALSE(w.admob().isLoading);
    // No advert was shown, so no delay is running and the failure opens requests at once.
    EXPECT_TRUE(ads.canRequestAd);
    EXPECT_FALSE(w.admob().ShowIntersitial()) << "nothing loading, nothing loaded";
    ads.SetStatus(ReachedPage::InGame, 1);
    EXPECT_EQ(interstitialLoads(), 2);

    // With a delay running the failure waits for it, as a shown advert would.
    w.first.current->finishLoad(true);
    ads.SetStatus(ReachedPage::Menu, 1);  // shown: the delay starts
    // Forces requests open during the delay, so that the next page begins a load which can fail
    // while the delay still runs.
    ads.canRequestAd = true;
    ads.SetStatus(ReachedPage::InGame, 1);
    w.first.current->finishLoad(false);
    EXPECT_FALSE(ads.canRequestAd);
    w.seconds(5.1);
    // The four loads are the one at start, the in-level request after the first failure, the
    // forced one and the retry when the delay ends. The retry happens because the current page is
    // in level; on the menu the delay ends without a request.
    EXPECT_EQ(interstitialLoads(), 4) << "the delay's end requests again";
}

TEST_F(AdsManagerTest, AnInterstitialAskedForDuringItsLoadShowsOnceWhenItArrives) {
    w.start();
    EXPECT_TRUE(w.admob().ShowIntersitial());
    // Joins the wish already recorded instead of adding a second show.
    EXPECT_TRUE(w.admob().ShowIntersitial());
    EXPECT_EQ(w.first.interstitialShows, 0);
    w.first.current->finishLoad(true);
    EXPECT_EQ(w.first.interstitialShows, 1);
    EXPECT_FALSE(w.admob().showOnLoad);
}

// ------------------------------------------------------------------------- rewarded videos

struct OrderCase {
    const char* name;
    bool prismOnTop;
    RewardType type;
    // The placements that the second network reports as ready, while secondShows lists those
    // shown, in order.
    std::set<std::string> secondReady;
    bool thirdAvailable;
    std::vector<std::string> secondShows;
    int thirdPlays;
    int firstLoads;
};

TEST_F(AdsManagerTest, RewardedVideosTryTheNetworksInTheirOrder) {
    const OrderCase cases[] = {
        {"first network only", false, RewardType::Coins, {"rewardedVideo", ""}, true, {}, 0, 1},
        {"second: rewarded, then skippable",
         true,
         RewardType::Unlock,
         {"rewardedVideo", ""},
         true,
         {"rewardedVideo", ""},
         0,
         0},
        {"second: default for both", true, RewardType::Unlock, {""}, true, {"", ""}, 0, 0},
        {"no reward: skippable only",
         true,
         RewardType::None,
         {"rewardedVideo", ""},
         true,
         {""},
         0,
         0},
        {"second rewarded only: then third",
         true,
         RewardType::Unlock,
         {"rewardedVideo"},
         true,
         {"rewardedVideo"},
         1,
         0},
        {"second empty: third", true, RewardType::DoubleReward, {}, true, {}, 1, 0},
        {"nothing anywhere: first", true, RewardType::DoubleReward, {}, false, {}, 0, 1},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        AdsWorld local;
        local.start();
        // Decides where the search begins: when false, the request goes straight to the first
        // network, even with the others ready.
        local.ads().isPrismVideoOnTop = c.prismOnTop;
        local.second.ready = c.secondReady;
        local.third.available = c.thirdAvailable;
        local.ads().ShowRewardedVideo(c.type);
        EXPECT_EQ(local.ads().currentRewardType, c.type);
        EXPECT_EQ(local.second.shows, c.secondShows);
        EXPECT_EQ(static_cast<int>(local.third.plays.size()), c.thirdPlays);
        EXPECT_EQ(static_cast<int>(local.first.video.loadUnits.size()), c.firstLoads);
        // The loading message goes with a video that the first network still has to fetch.
        if (c.firstLoads) {
            EXPECT_TRUE(local.helper.called("showLoading(Please Wait, Loading video)"));
        }
    }
}

TEST_F(AdsManagerTest, AFailedFirstNetworkVideoAsksTheThirdOnceWhenTheVideoNetworkIsOnTop) {
    for (bool onTop : {true, false}) {
        SCOPED_TRACE(onTop);
        AdsWorld local;
        local.start();
        local.ads().isPrismVideoOnTop = onTop;
        local.ads().ShowRewardedVideo(RewardType::Coins);
        // Made available after the request, so the search passed the third network over and ended
        // at the first. The failure below then finds it ready.
        local.third.available = true;
        local.first.video.finishLoad(false);
        EXPECT_EQ(local.third.plays.size(), onTop ? 1u : 0u);
        EXPECT_TRUE(local.helper.called("dismissLoading()"));
    }
}

TEST_F(AdsManagerTest, TheFirstNetworksVideoPaysOnTheResumeAfterItWasWatched) {
    w.start();
    w.ext().OnExternalCallFromGame(B::ResumeVideoAds, recorder());
    EXPECT_TRUE(answers.empty()) << "never inside the request";
    w.first.video.finishLoad(true);
    EXPECT_EQ(w.first.video.shows, 1);
    // The reward event only notes that the video was watched; the answer waits for the resume.
    w.first.video.reward();
    w.frames(3);
    EXPECT_TRUE(answers.empty()) << "not before the application resumes";
    // Adding and removing a pause reason plays the advert covering the game and closing again.
    w.world->setPauseReason("advert", true);
    w.world->setPauseReason("advert", false);
    EXPECT_EQ(answers, std::vector<B>{B::ResumeVideoAds});
    // Another pause and resume with no new video, to show that the noted reward was used up.
    w.world->setPauseReason("advert", true);
    w.world->setPauseReason("advert", false);
    EXPECT_EQ(answers.size(), 1u) << "paid once";

    // Skipped (no reward event): the resume pays nothing.
    w.ext().OnExternalCallFromGame(B::ResumeVideoAds, recorder());
    w.first.video.finishLoad(true);
    w.world->setPauseReason("advert", true);
    w.world->setPauseReason("advert", false);
    // Still the one answer from the watched video.
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(AdsManagerTest, APaidVideoBecomesItsRewardOnce) {
    struct Case {
        RewardType type;
        std::vector<B> answered;
        int coins;
    };
    const Case cases[] = {{RewardType::Coins, {}, 500},
                          {RewardType::Unlock, {B::CharacterUnlockVideoAds}, 0},
                          {RewardType::WatchToResume, {B::ResumeVideoAds}, 0},
                          {RewardType::DoubleReward, {B::RewardVideoAds}, 0},
                          {RewardType::FreeCashVideo, {B::ShopVideoAds}, 0},
                          {RewardType::None, {}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        AdsWorld local;
        local.start();
        std::vector<B> got;
        // Leaves a callback waiting. The code it receives follows the reward type set below, not
        // this request, so Unlock answers with CharacterUnlockVideoAds.
        local.ext().OnExternalCallFromGame(B::FBShare, [&got](B code) { got.push_back(code); });
        const int before = local.coins();
        local.ads().currentRewardType = c.type;
        local.ads().VideoRewardSuccess();
        // The first success put the type back to None, so a repeated report finds nothing to pay.
        local.ads().VideoRewardSuccess();
        local.frames(2);
        EXPECT_EQ(got, c.answered);
        EXPECT_EQ(local.coins() - before, c.coins);
        EXPECT_EQ(local.ads().currentRewardType, RewardType::None);
        if (c.type == RewardType::Coins) {
            EXPECT_TRUE(local.helper.called("showMessage(Congratulations you got 500 Coins..)"));
            EXPECT_TRUE(local.ext().OnInterfaceCallback) << "a coin video answers no screen";
        }
    }
}

// ------------------------------------------------------------------ coins, rating, sharing

TEST_F(AdsManagerTest, CoinTopUpsToastPositiveAmountsAndAlwaysRaiseTheEvent) {
    w.start();
    std::vector<int> raised;
    // The event belongs to the class and the handler refers to a local list, so the subscription
    // has to be removed before the test ends.
    auto id = AdsManager::CoinsAddedEvent.subscribe([&](int total) { raised.push_back(total); });
    struct Case {
        int add;
        bool toast;
        const char* shown;
    };
    const Case cases[] = {{50, true, "showMessage(50 Coins added successfully)"},
                          {50, false, nullptr},
                          {0, true, nullptr},
                          {-30, true, nullptr}};
    // A running total, since the balance carries over from case to case: +50, +50, 0 and -30.
    int expected = w.coins();
    for (const Case& c : cases) {
        w.helper.calls.clear();
        w.ads().AddCoins(c.add, c.toast);
        expected += c.add;
        EXPECT_EQ(w.coins(), expected);
        EXPECT_EQ(raised.back(), expected);
        EXPECT_EQ(w.helper.calls.size(), c.shown ? 1u : 0u);
        if (c.shown) {
            EXPECT_TRUE(w.helper.called(c.shown));
        }
    }
    // One event per case, including the zero and negative amounts that show no toast.
    EXPECT_EQ(raised.size(), 4u);
    // Added to a positive balance this would overflow an int, so the sum has to stop at the
    // maximum.
    w.ads().AddCoins(std::numeric_limits<int>::max(), false);
    EXPECT_EQ(w.coins(), std::numeric_limits<int>::max()) << "the balance saturates";
    // Drops the event of the saturating top-up, leaving an empty list for the facade check.
    raised.clear();
    w.facade().Add_Coins(5);
    EXPECT_TRUE(raised.empty()) << "the facade's top-up raises nothing";
    AdsManager::CoinsAddedEvent.unsubscribe(id);
}

TEST_F(AdsManagerTest, RatingTwiceOpensTheStoreTwiceAndPaysOnce) {
    w.start();
    w.ads().rateBonus = 300;
    const int before = w.coins();
    w.ads().RateGame();
    w.ads().RateGame();
    EXPECT_EQ(w.opener.opened(),
              (std::vector<std::string>(2, "market://details?id=com.brindle.ridgehaul")));
    EXPECT_EQ(w.coins(), before + 300);
    EXPECT_TRUE(w.ads().IsRated());
    // The stored mark is what a later payment is checked by, while opening the store ignores it.
    EXPECT_EQ(w.prefs->getString(GameConstants::RATED), "Done");
}

TEST_F(AdsManagerTest, TwoShareReportsPayOnceAndAnswerThePendingCallbackEachTime) {
    w.start();
    w.ads().shareBonus = 200;
    const int before = w.coins();
    for (int i = 0; i < 2; ++i) {
        // Registered again on each pass, because answering uses up the waiting callback.
        w.ext().OnExternalCallFromGame(B::FBShare, recorder());
        w.ads().ShareCallback();
    }
    EXPECT_EQ(answers, (std::vector<B>{B::FBShare, B::FBShare}));
    EXPECT_EQ(w.coins(), before + 200);
    EXPECT_TRUE(w.ads().IsShared());
    w.helper.calls.clear();
    w.ads().ShareCallback();  // nothing pending: nothing answered, nothing paid
    EXPECT_EQ(answers.size(), 2u);
    EXPECT_EQ(w.coins(), before + 200);
}

TEST_F(AdsManagerTest, AlertsShowWithTheProductNameAndTheAnswerActsOnItsKind) {
    w.start();
    w.ads().rateMessage = "Rate us?";
    w.ads().ShowRateDialog();
    EXPECT_TRUE(w.helper.called("showAlertDialog(Ridge Haul, Rate us?, Ok, Cancel, false)"));
    w.world->postMessage("AdsManager", "AlertCallback", "no");
    // Posted messages are delivered on a later frame, so the effect can be checked only after one
    // has run.
    w.frames(1);
    EXPECT_TRUE(w.opener.opened().empty());
    w.world->postMessage("AdsManager", "AlertCallback", "yes");
    w.frames(1);
    EXPECT_EQ(w.opener.opened().size(), 1u);
    w.helper.calls.clear();
    w.ads().ShowRateDialog();
    EXPECT_TRUE(w.helper.calls.empty()) << "rated: no more rate prompts";

    w.ads().ShowAlertDialog("Are you sure, Do you want to exit?", "Yes", "No", AlertType::Quit);
    // The answer acts on the kind of the latest alert. The rate prompt above was refused, so this
    // one is Quit.
    w.ads().AlertCallback("yes");
    EXPECT_TRUE(w.app.quitRequested);
}

TEST_F(AdsManagerTest, RateAndShareDialogsAtTheirConfiguredLevels) {
    w.start();
    w.ads().rateLevels = {3};
    w.ads().shareLevels = {4};
    w.ads().shareMessage = "Share?";
    w.ads().ShowRateDialog(2);
    // Level 3 is in the rate list but not in the share list, which shows that the two are kept
    // apart.
    w.ads().ShowShareDialog(3);
    EXPECT_TRUE(w.helper.calls.empty());
    w.ads().ShowShareDialog(4);
    EXPECT_TRUE(w.helper.called("showAlertDialog(Ridge Haul, Share?, Share, Cancel, false)"));
    w.ads().AlertCallback("yes");  // a share: the native share, reported a second later
    EXPECT_TRUE(w.helper.called("shareTextFB(Ridge Haul\n, )"));
}

// ---------------------------------------------------------------------------- install count

class ScriptedGet : public HttpGetService {
  public:
    void get(const std::string& url, std::function<void(bool)> done) override {
        urls.push_back(url);
        // Keeps the completion instead of calling it, so the test picks the moment and the result.
        // It holds one request at a time.
        pending = std::move(done);
    }
    std::vector<std::string> urls;
    std::function<void(bool)> pending;
};

TEST_F(AdsManagerTest, TheInstallCountIsReportedOnceThroughTheDownloader) {
    {
        AdsWorld local;
        // Captures before start, because the install count is dealt with during it.
        rh::LogCapture log;
        local.start();
        EXPECT_TRUE(log.contains(
            "install count: no host set (services.installCountHost), nothing reported"));
    }
    for (bool ok : {false, true}) {
        AdsWorld local;
        ScriptedGet web;
        local.settings.set("services.installCountHost", "http://127.0.0.1:9");
        rh::LogCapture log;
        // The service is registered by the hook inside start, in time for the request made there.
        local.start(false, [&web](rh::World& world) { world.setService<HttpGetService>(&web); });
        // Fatal, because the lines below read the first address and call the stored completion,
        // which is empty if no request was made.
        ASSERT_EQ(web.urls.size(), 1u);
        EXPECT_EQ(web.urls[0],
                  "http://127.0.0.1:9/gamedownload/installcount.php?gamesid=com.brindle.ridgehaul");
        web.pending(ok);
        local.frames(2);
        // Success alone stores the mark; a failed request leaves the preference absent.
        EXPECT_EQ(local.prefs->has(GameConstants::INSTALLCOUNT_INCREASE), ok);
        EXPECT_TRUE(log.contains(ok ? "Download count increased Successfully"
                                    : "Download count couldn't be increased"));
    }
}

}  // namespace
