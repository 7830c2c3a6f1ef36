// A whole session of the services build through the real executable and the console: the
// menu's interstitial, the resume offer's video, the level complete page's interstitial and its
// 2X video, with the coins they are worth; and simulate-ads on a placement string.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/support/run_process.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

int storedCoins(const std::string& dump) {
    const auto at = dump.find("\"iTotalCoins\":");
    return at == std::string::npos ? -1 : std::stoi(dump.substr(at + 14));
}

std::vector<std::string> dumps(const std::string& out) {
    std::vector<std::string> found;
    std::size_t at = 0;
    while ((at = out.find("{\"scene\"", at)) != std::string::npos) {
        const std::size_t end = out.find('\n', at);
        found.push_back(out.substr(at, end - at));
        at = end;
    }
    return found;
}

TEST(ServicesSessionTest, AdvertsOnTheWayAndTheVideosPayWhatTheyPromise) {
    TempDir dir;
    ProcessResult r = runGame({"--headless", "--data-dir", (dir.path() / "data").string(),
                               "--assets", RH_TEST_ASSETS_DIR, "--today", "2026-12-23", "--script",
                               std::string(RH_TEST_SOURCE_DIR) + "/scripts/services_session.txt"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(r.out.find("error: line"), std::string::npos) << r.out;
    const auto d = dumps(r.out);
    ASSERT_EQ(d.size(), 2u);
    const std::string& beforeDouble = d[0];
    for (const char* line : {"advert: first network interstitial watched", "TYPE ::ResumeGame",
                             "advert: first network rewarded video watched"})
        EXPECT_NE(beforeDouble.find(line), std::string::npos) << line;
    EXPECT_NE(beforeDouble.find("\"name\":\"Level_1_Complete\""), std::string::npos);

    // 100 to start and 500 from the daily bonus; the level's reward R, then R again for 2X.
    const int reward = storedCoins(beforeDouble) - 600;
    EXPECT_GT(reward, 0);
    EXPECT_EQ(storedCoins(d[1]), 600 + 2 * reward);
    EXPECT_NE(d[1].find("TYPE ::DoubleReward"), std::string::npos);
    EXPECT_NE(d[1].find("Congratulations, your reward is doubled successfully!"),
              std::string::npos);
}

TEST(SimulateAdsTest, ThePacingOfAPlacementStringPageByPage) {
    TempDir dir;
    const auto config = dir.path() / "config.xml";
    std::ofstream(config) << R"(<gameconfigs>
        <gdetails st="34_13" lcaddelay="1" lfaddelay="1" adtoaddelay="5"/>
        <MainMoreGames linkto="Brindle Games"/> <moregamepngs FolderLocation=""/>
        <mg exitport="" exitland=""/> <share urlFB="" urlICON=""/> <adpref topVideo="0"/>
        </gameconfigs>)";
    ProcessResult r = runGame({"simulate-ads", "--config", config.string(), "--pages",
                               "1,2,3,2,4,3,2", "--delay-between", "20"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    std::vector<std::string> rows;
    std::stringstream in(r.out);
    for (std::string line; std::getline(in, line);) rows.push_back(line);
    ASSERT_EQ(rows.size(), 9u) << r.out;
    // page, asked, shown, alternativeAdsString, canRequestAd, requests
    const std::vector<std::vector<std::string>> expected = {
        {"1", "Menu", "first", "network", "first", "network", "interstitial", "\"\"", "false", "0"},
        {"2", "InGame", "none", "-", "\"\"", "false", "1"},
        {"3", "LevelComplete", "first", "network", "first", "network", "interstitial", "\"others\"",
         "false", "0"},
        {"2", "InGame", "none", "-", "\"others\"", "true", "0"},
        {"4", "LevelFail", "video", "networks", "first", "network", "rewarded", "video",
         "\"others\"", "false", "0"},
        {"3", "LevelComplete", "video", "networks", "first", "network", "rewarded", "video",
         "\"admob\"", "false", "0"},
        {"2", "InGame", "none", "-", "\"admob\"", "false", "1"},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        std::stringstream words(rows[i + 2]);
        std::vector<std::string> got;
        for (std::string w; words >> w;) got.push_back(w);
        EXPECT_EQ(got, expected[i]) << rows[i + 2];
    }

    ProcessResult bad = runGame({"simulate-ads", "--config", config.string(), "--pages", "1,9"});
    EXPECT_EQ(bad.exitCode, 2);

    // A document the game stops reading early: the table shows what the game would then do (the
    // delay is read after the step that stops, so the settings' own applies).
    std::ofstream(config) << R"(<gameconfigs><gdetails st="34_13" adtoaddelay="5"/></gameconfigs>)";
    ProcessResult partial = runGame({"simulate-ads", "--config", config.string(), "--pages", "1"});
    EXPECT_EQ(partial.exitCode, 0);
    EXPECT_NE(partial.out.find("ad-to-ad delay 30 s"), std::string::npos) << partial.out;
}

}  // namespace
