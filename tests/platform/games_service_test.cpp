// The desktop games service: achievements recorded once with one toast, an earlier save taken in
// without toasts, the ten best scores and each level's best time with their days, sign-in
// answered through the facade (and told again to the next scene), and its pages. A real store in
// a temporary folder; toasts through a recording native helper.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/local_clock.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/ui_pointer.hpp"
#include "game/ads/my_ads_manager.hpp"
#include "game/bridge/android_external_interface_handler.hpp"
#include "game/bridge/recording_native_helper.hpp"
#include "game/bridge/sign_in_listener.hpp"
#include "game/state/static_variables.hpp"
#include "platform/services/games_records.hpp"
#include "platform/services/games_service.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

struct SignInLabel : rh::Component, SignInListener {
    RH_COMPONENT(SignInLabel)
    std::string text = "Sign In";
    void OnSignedInResponse() override { text = "Sign Out"; }
    void OnSignedOutResponse() override { text = "Sign In"; }
};

// Reads the back key as a page under the games pages would.
struct BackReader : rh::Component {
    int backs = 0;
    void tick() override { backs += world().input().pressed(rh::Key::Back) ? 1 : 0; }
};

class GamesServiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticVariables::resetPlainFields();
        world.setService<rh::Prefs>(prefs.get());
        world.setService<NativeHelper>(&helper);
        world.ownService(std::make_shared<rh::LocalClock>()).setToday("2027-01-04");
    }
    DesktopGamesService& start() {
        service = std::make_unique<DesktopGamesService>(world, "Tester");
        service->install();
        world.frame(1.f / 60);
        return *service;
    }
    void today(const char* date) { world.service<rh::LocalClock>()->setToday(date); }
    std::vector<std::string> toasts() {
        std::vector<std::string> out;
        for (const std::string& c : helper.calls)
            if (c.rfind("showMessage(", 0) == 0) out.push_back(c.substr(12, c.size() - 13));
        helper.calls.clear();
        return out;
    }
    std::vector<int> earned() {
        std::vector<int> ids;
        GamesRecords records(*prefs);
        for (int id = 0; id < GamesRecords::kAchievements; ++id)
            if (records.earnedOn(id)) ids.push_back(id);
        return ids;
    }

    TempDir dir;
    std::unique_ptr<rh::Prefs> prefs = rh::Prefs::open(dir.path() / "prefs.sqlite3");
    rh::World world;
    RecordingNativeHelper helper;
    std::unique_ptr<DesktopGamesService> service;
};

TEST_F(GamesServiceTest, AnAchievementIsRecordedOnceAndToastedOnlyTheFirstTime) {
    DesktopGamesService& games = start();
    struct Step {
        int id;
        const char* date;
        std::vector<std::string> toasts;
    };
    const Step steps[] = {
        {0, "2027-01-04", {"Achievement unlocked: First Haul"}},
        {0, "2027-01-05", {}},  // earned already: dropped, and its day stays the first one
        {3, "2027-01-05", {"Achievement unlocked: Heavy Hauler"}},
        {3, "2027-01-06", {}},
        {10, "2027-01-06", {}},  // no such achievement in this game
        {-1, "2027-01-06", {}},
    };
    for (const Step& s : steps) {
        today(s.date);
        games.submitAchievement(s.id);
        EXPECT_EQ(toasts(), s.toasts) << s.id << " on " << s.date;
    }
    EXPECT_EQ(earned(), (std::vector<int>{0, 3}));
    GamesRecords records(*prefs);
    EXPECT_EQ(records.earnedOn(0), "2027-01-04");
    EXPECT_EQ(records.earnedOn(3), "2027-01-05");

    // A new run over the same store remembers them: no toast again.
    service.reset();
    start().submitAchievement(0);
    EXPECT_TRUE(toasts().empty());
}

TEST_F(GamesServiceTest, AnEarlierSavesProgressIsTakenInWithoutToastsOnce) {
    StaticVariables::iUnlockedLevels = 9;
    StaticVariables::strUnlockedVehicles = std::string("11000");
    DesktopGamesService& games = start();
    EXPECT_TRUE(toasts().empty()) << "no burst of toasts for what the save already had";
    EXPECT_EQ(earned(), (std::vector<int>{0, 1, 2, 4}));
    games.submitAchievement(2);  // the handler's next check submits them all again
    EXPECT_TRUE(toasts().empty());
    games.submitAchievement(3);
    EXPECT_EQ(toasts(), std::vector<std::string>{"Achievement unlocked: Heavy Hauler"});

    // Taken in once: progress made while the service was not running (a run of the stand-alone
    // dispatcher) is new the next time it is submitted.
    service.reset();
    StaticVariables::iUnlockedLevels = 11;
    start().submitAchievement(5);
    EXPECT_EQ(toasts(), std::vector<std::string>{"Achievement unlocked: Long Hauler"});
}

TEST(GamesRecordsTest, ScoresKeepTheTenBestWithTheirDays) {
    TempDir dir;
    auto prefs = rh::Prefs::open(dir.path() / "prefs.sqlite3");
    GamesRecords records(*prefs);
    // Twelve submissions over three days; an equal score made later ranks below the earlier.
    const std::pair<std::int64_t, const char*> made[] = {
        {500, "2027-01-01"}, {900, "2027-01-01"}, {100, "2027-01-01"}, {900, "2027-01-02"},
        {50, "2027-01-02"},  {700, "2027-01-02"}, {300, "2027-01-02"}, {800, "2027-01-03"},
        {200, "2027-01-03"}, {600, "2027-01-03"}, {400, "2027-01-03"}, {20, "2027-01-03"},
    };
    for (auto [score, date] : made) records.recordScore(score, date);
    const std::vector<std::pair<std::int64_t, std::string>> best = {
        {900, "2027-01-01"}, {900, "2027-01-02"}, {800, "2027-01-03"}, {700, "2027-01-02"},
        {600, "2027-01-03"}, {500, "2027-01-01"}, {400, "2027-01-03"}, {300, "2027-01-02"},
        {200, "2027-01-03"}, {100, "2027-01-01"},
    };
    std::vector<std::pair<std::int64_t, std::string>> got;
    for (const ScoreEntry& e : records.scores()) got.emplace_back(e.score, e.date);
    EXPECT_EQ(got, best);

    // A stored list edited by hand: the entries that read are kept, in order.
    prefs->setString("GamesScores", "70@2027-01-05;x@2027-01-05;90@2027-13-40;;80@2027-01-06;60");
    got.clear();
    for (const ScoreEntry& e : records.scores()) got.emplace_back(e.score, e.date);
    EXPECT_EQ(got, (std::vector<std::pair<std::int64_t, std::string>>{{80, "2027-01-06"},
                                                                      {70, "2027-01-05"}}));
}

TEST(GamesRecordsTest, EachLevelKeepsItsBestTimeAndTheDayItWasDriven) {
    TempDir dir;
    auto prefs = rh::Prefs::open(dir.path() / "prefs.sqlite3");
    GamesRecords records(*prefs);
    struct Case {
        int level;
        float seconds;
        const char* date;
        bool best;
    };
    const Case cases[] = {
        {1, 120.5f, "2027-01-01", true}, {1, 130.f, "2027-01-02", false},
        {1, 100.7f, "2027-01-03", true}, {1, 100.7f, "2027-01-04", false},  // a tie keeps the first
        {2, 300.f, "2027-01-04", true},  {0, 10.f, "2027-01-04", false},
        {16, 10.f, "2027-01-04", false}, {3, 0.f, "2027-01-04", false},
        {3, NAN, "2027-01-04", false},   {3, -5.f, "2027-01-04", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(records.recordLevelTime(c.level, c.seconds, c.date), c.best)
            << c.level << " " << c.seconds << " " << c.date;
    ASSERT_TRUE(records.bestTime(1));
    EXPECT_FLOAT_EQ(records.bestTime(1)->seconds, 100.7f);
    EXPECT_EQ(records.bestTime(1)->date, "2027-01-03");
    EXPECT_EQ(records.bestTime(2)->date, "2027-01-04");
    EXPECT_FALSE(records.bestTime(3));
    prefs->setString("GamesBestTime_4", "fast@2027-01-01");
    EXPECT_FALSE(records.bestTime(4));
}

TEST_F(GamesServiceTest, SignInIsAnsweredThroughTheFacadeAndToldToTheNextScene) {
    ExternalInterfaceHandler::SetVariantFactory(&AndroidExternalInterfaceHandler::Attach);
    DesktopGamesService& games = start();
    rh::SceneObject& services = world.createObject("Services");
    services.surviveSceneLoads();
    services.add<MyAdsManager>();
    world.registerScene("Menu", [](rh::World& w) { w.createObject("Menu").add<SignInLabel>(); });
    ASSERT_TRUE(world.loadSceneNow("Menu"));
    world.frame(1.f / 60);
    auto label = [&] { return world.findComponent<SignInLabel>()->text; };
    EXPECT_EQ(label(), "Sign In") << "nothing signs in by itself";

    ExternalInterfaceHandler* ext = ExternalInterfaceHandler::Instance();
    ext->OnPGSRelatedCalls(eBUTTON_CALL_STATE::SignIn, 0);
    EXPECT_EQ(label(), "Sign Out");
    EXPECT_TRUE(games.signedIn());
    EXPECT_EQ(toasts(), std::vector<std::string>{"Signed in as Tester"});

    // A new menu starts with "Sign In" written on it; the service tells it the truth.
    ASSERT_TRUE(world.loadSceneNow("Menu"));
    world.frame(1.f / 60);
    EXPECT_EQ(label(), "Sign Out");

    ext->OnPGSRelatedCalls(eBUTTON_CALL_STATE::SignIn, 0);
    EXPECT_EQ(label(), "Sign In");
    EXPECT_EQ(toasts(), std::vector<std::string>{"Signed out"});
    ExternalInterfaceHandler::SetVariantFactory(nullptr);
}

TEST_F(GamesServiceTest, APageClosesByItsButtonOrTheBackKeyWhichGoesNoFurther) {
    DesktopGamesService& games = start();
    BackReader& reader = world.createObject("Below").add<BackReader>();
    using P = DesktopGamesService::Page;
    games.showAchievements();
    EXPECT_EQ(games.page(), P::Achievements);
    EXPECT_TRUE(rh::pressButtonByName(world, "GamesClose").pressed);
    EXPECT_EQ(games.page(), P::None);

    games.showLeaderboard();
    world.input().holdFor(rh::Key::Back, 1);
    world.frame(1.f / 60);
    EXPECT_EQ(games.page(), P::None);
    EXPECT_EQ(reader.backs, 0) << "the page took the back key";
    world.frame(1.f / 60);  // let go of it
    world.input().holdFor(rh::Key::Back, 1);
    world.frame(1.f / 60);
    EXPECT_EQ(reader.backs, 1) << "with no page the back key reaches the game";

    // A score made while the leaderboard is up shows at once; a scene change closes the page.
    games.showLeaderboard();
    games.submitScore(4321);
    EXPECT_NE(world.find("GamesLayer/LeaderboardPage/Panel/Scores/Score1/Value"), nullptr);
    world.registerScene("Other", [](rh::World&) {});
    ASSERT_TRUE(world.loadSceneNow("Other"));
    EXPECT_EQ(games.page(), P::None);
}

}  // namespace
