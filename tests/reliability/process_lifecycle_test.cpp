// The game as a process among others: one game per data folder, SIGTERM and SIGINT ending a run
// cleanly, and a full disk (a file size limit on the child, so writes fail with EFBIG).
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "tests/reliability/game_process.hpp"
#include "tests/reliability/store_view.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;

// Feeds lines to a running game's console and waits for the answer to `echo MARK`.
bool sendAndWait(GameProcess& game, const std::string& lines, const std::string& mark = "ready") {
    game.send(lines + "echo " + mark + "\n");
    while (auto line = game.readLine(seconds(20)))
        if (*line == mark) return true;
    return false;
}

TEST(ProcessLifecycle, ASecondGameOnTheSameFolderSaysSoAndExits) {
    TempDir dir;
    const fs::path data = dir.path() / "data";
    GameProcess first(GameLaunch({"--headless", "--data-dir", data.string(), "--script", "-"}));
    ASSERT_TRUE(sendAndWait(first, "pref-set rel.first int 1\n"));

    GameLaunch second({"--headless", "--data-dir", data.string(), "--frames", "1"});
    second.errorsToOutput = true;
    GameProcess again(second);
    again.closeInput();
    const auto said = again.readAll(seconds(20));
    EXPECT_EQ(again.exitCode(), 1);
    EXPECT_EQ(said, std::vector<std::string>{"ridgehaul: the game is already running with the "
                                             "data folder '" +
                                             data.string() + "' (process " +
                                             std::to_string(first.pid()) + ")"});
    EXPECT_EQ(runScript(GameLaunch({"--headless", "--data-dir", (dir.path() / "other").string()}),
                        "/dev/null")
                  .exitCode,
              0)
        << "another folder is another game";

    first.closeInput();
    EXPECT_EQ(first.exitCode(), 0);
    GameProcess after(GameLaunch({"--headless", "--data-dir", data.string(), "--frames", "1"}));
    EXPECT_EQ(after.exitCode(), 0) << "the folder is free once the first game has ended";
}

// Each way a headless run can be busy when the signal comes: waiting for its next console line,
// running frames, running without a script, driving a level with the autopilot.
TEST(ProcessLifecycle, SigtermAndSigintEndARunAtTheNextFrameWithTheStoreClosed) {
    const struct {
        const char* what;
        std::vector<std::string> args;
        const char* busy;  // console lines that keep it busy; empty: waiting for input
    } runs[] = {
        {"waiting for a line", {"--script", "-"}, ""},
        {"running frames", {"--script", "-"}, "frames 10000000\n"},
        {"plain run", {}, nullptr},
        {"autoplay", {"--autoplay", "--level", "15", "--step", "0.001"}, nullptr},
    };
    for (int sig : {SIGTERM, SIGINT}) {
        for (const auto& r : runs) {
            SCOPED_TRACE(std::string(r.what) + (sig == SIGTERM ? " SIGTERM" : " SIGINT"));
            TempDir dir;
            const fs::path data = dir.path() / "data";
            // The store already holds a value, written by an earlier game.
            std::ofstream(dir.path() / "s.txt") << "pref-set rel.before int 3\n";
            runScript(GameLaunch({"--headless", "--data-dir", data.string()}),
                      dir.path() / "s.txt");

            std::vector<std::string> args = {"--headless", "--data-dir", data.string()};
            args.insert(args.end(), r.args.begin(), r.args.end());
            GameProcess game{GameLaunch(args)};
            if (r.busy) {
                ASSERT_TRUE(sendAndWait(game, "pref-set rel.during int 4\n"));
                game.send(r.busy);
            } else {
                // Started: the lock file names the game's process (its handlers are in place).
                const auto until = std::chrono::steady_clock::now() + seconds(20);
                while (fileBytes(data / "ridgehaul.lock") != std::to_string(game.pid()) &&
                       std::chrono::steady_clock::now() < until)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            game.signal(sig);
            game.readAll(seconds(20));
            const int status = game.wait();
            ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself, not by the game";
            EXPECT_EQ(WEXITSTATUS(status), 128 + sig);
            // A closed store leaves no journal behind.
            EXPECT_FALSE(fs::exists(data / "prefs.sqlite3-wal"));
            StoreView stored = fileView(data / "prefs.sqlite3", nullptr);
            EXPECT_EQ(stored["rel.before"], 3);
            if (r.busy) {
                EXPECT_EQ(stored["rel.during"], 4);
            }
        }
    }
}

// A full disk: the writes that do not fit fail, the game runs on with its values, says so once,
// and the store is intact (with everything stored before) when space returns.
TEST(ProcessLifecycle, AFullDiskFailsWritesCleanlyAndLeavesTheStoreIntact) {
    TempDir dir;
    const fs::path data = dir.path() / "data";
    const fs::path script = dir.path() / "play.txt";
    std::ofstream(script) << "pref-set rel.before int 1\n";
    runScript(GameLaunch({"--headless", "--data-dir", data.string()}), script);

    std::ofstream(script, std::ios::trunc)
        << "pref-set rel.small int 2\n"
        << "pref-set rel.big string " << std::string(200000, 'x') << "\n"
        << "pref-set rel.after int 3\n"
        << "wait-state Menu 10\nseconds 3.5\npress DailyBonusClaim\nseconds 1\ndump\n";
    GameLaunch full({"--headless", "--data-dir", data.string(), "--today", "2031-02-03", "--script",
                     script.string()});
    full.fileSizeLimit = 64 * 1024;
    GameProcess game(full);
    game.closeInput();
    const auto lines = game.readAll(seconds(60));
    ASSERT_EQ(lines.size(), 8u);
    if (lines[1] == "ok") GTEST_SKIP() << "the file size limit is not enforced here";
    EXPECT_EQ(game.exitCode(), 1);
    EXPECT_EQ(lines[0], "ok");
    EXPECT_EQ(lines[1].rfind("error: line 2: pref-set: kept for this run only: could not store "
                             "'rel.big'",
                             0),
              0u)
        << lines[1];
    const StoreView played = dumpView(lines[7]);
    EXPECT_EQ(played.at("rel.big"), std::string(200000, 'x'));
    EXPECT_EQ(played.at("rel.after"), 3);
    EXPECT_EQ(played.at("stored.iTotalCoins"), 600) << "the day's bonus is paid in memory";
    int said = 0;
    const auto dump = nlohmann::json::parse(lines[7]);
    for (const auto& l : dump.at("log"))
        said += l.get<std::string>().rfind("error: prefs: ", 0) == 0;
    EXPECT_EQ(said, 1) << "one line however many writes fail";

    std::vector<rh::LogLine> log;
    bool persistent = false;
    StoreView stored = fileView(data / "prefs.sqlite3", &log, &persistent);
    EXPECT_TRUE(persistent);
    EXPECT_TRUE(log.empty()) << log.front().text;
    EXPECT_TRUE(movedAside(data).empty());
    EXPECT_EQ(stored["rel.before"], 1);
    EXPECT_EQ(stored["rel.small"], 2);
}

}  // namespace
