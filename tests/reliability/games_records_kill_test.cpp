// The games service's records outlive the process, a SIGKILL included: an achievement earned in
// one run (with its toast) is remembered by the next, which shows no toast for it again. The
// services build, played through the console, killed right after its answer.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <string>

#include "tests/reliability/game_process.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

using std::chrono::seconds;

// To the truck page, whose showing checks the achievements; then the dump, the acknowledgement.
constexpr const char* kToTheTruckPage = R"(seconds 1.5
ads finish
ads close
wait-state Menu 10
seconds 3.5
press DailyBonusClaim
seconds 1
pref-set GRVL_UnlockedLevels int 2
press Play
wait-state LevelSelection 10
press Play
wait-state VehicleSelection 10
seconds 0.5
dump
)";

// The run's dump line; the game is killed as soon as it has been read.
std::string playAndKill(const std::filesystem::path& data, const std::string& today) {
    GameLaunch launch(
        {"--headless", "--data-dir", data.string(), "--today", today, "--script", "-"});
    launch.standAloneServices = false;
    GameProcess game(launch);
    game.send(kToTheTruckPage);
    std::string dump;
    while (auto line = game.readLine(seconds(60))) {
        EXPECT_EQ(line->rfind("error:", 0), std::string::npos) << *line;
        if (line->rfind("{\"scene\"", 0) == 0) {
            dump = *line;
            break;
        }
    }
    game.signal(SIGKILL);
    EXPECT_TRUE(WIFSIGNALED(game.wait()));
    return dump;
}

TEST(GamesRecordsKill, AnAchievementEarnedBeforeAKillIsKeptAndNotToastedAgain) {
    TempDir dir;
    const std::string toast = "Achievement unlocked: First Haul";
    const std::string earned =
        R"("achievements":[{"id":0,"name":"First Haul","date":"2026-12-23"}])";
    const std::string first = playAndKill(dir.path(), "2026-12-23");
    ASSERT_FALSE(first.empty());
    EXPECT_NE(first.find(toast), std::string::npos) << first;
    EXPECT_NE(first.find(earned), std::string::npos) << first;

    // The next day (a daily bonus page again on the way): the day it was earned stays.
    const std::string second = playAndKill(dir.path(), "2026-12-24");
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(second.find(toast), std::string::npos) << "toasted once only";
    EXPECT_NE(second.find(earned), std::string::npos) << second;
}

}  // namespace
