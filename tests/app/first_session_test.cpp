// The whole game loop through the real executable and the automation console.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/run_process.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

TEST(FirstSessionTest, MenuToLevelAndBackOnTheLevelPageThenASecondProcessSeesTheProgress) {
    TempDir dir;
    const std::string data = (dir.path() / "data").string();
    ProcessResult r = runGame({"--headless", "--fallback-services", "--data-dir", data, "--assets",
                               RH_TEST_ASSETS_DIR, "--today", "2026-12-23", "--script",
                               std::string(RH_TEST_SOURCE_DIR) + "/scripts/first_session.txt"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(r.out.find("error:"), std::string::npos) << r.out;
    const std::string dump = r.out.substr(r.out.rfind("{\"scene\""));
    EXPECT_NE(dump.find("\"scene\":\"MenuScene\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"gameState\":\"LevelSelection\""), std::string::npos);
    EXPECT_NE(dump.find("\"iSelectedLevel\":2"), std::string::npos) << "the carousel is on level 2";
    EXPECT_NE(dump.find("\"iUnlockedLevels\":2"), std::string::npos);
    // 100 to start, 500 from the first day's bonus, and the level's reward on top.
    const auto at = dump.find("\"iTotalCoins\":");
    ASSERT_NE(at, std::string::npos);
    const int coins = std::stoi(dump.substr(at + 14));
    EXPECT_GT(coins, 600);

    // A second process on the same data folder shows the stored progress.
    const auto script = dir.path() / "dump.txt";
    std::ofstream(script) << "dump\n";
    ProcessResult later = runGame({"--headless", "--data-dir", data, "--assets", RH_TEST_ASSETS_DIR,
                                   "--script", script.string()});
    EXPECT_NE(later.out.find("\"iTotalCoins\":" + std::to_string(coins)), std::string::npos)
        << later.out;
    EXPECT_NE(later.out.find("\"iUnlockedLevels\":2"), std::string::npos);
}

}  // namespace
