// The automation console, end to end through the real executable.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/run_process.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

// Splits at line feeds, keeping empty lines in the middle but adding none for a final line feed:
// "a\n\nb\n" gives "a", "" and "b". The tests index the result by command, so an extra entry would
// upset their counts.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// The name is fixed, so a second call with the same folder replaces the first script. The
// temporary stream closes at the end of its statement, which puts the text in the file before a
// process is started on it.
std::filesystem::path writeScript(const TempDir& dir, const std::string& body) {
    auto path = dir.path() / "script.txt";
    std::ofstream(path) << body;
    return path;
}

// Runs 14 script lines in one process, three of them bad, and checks that the script carries on
// after each failure. A second process then tells stored values from those that lived only in
// memory.
TEST(ConsoleTest, AScriptDrivesARunAndReportsBadCommands) {
    TempDir dir;
    auto script = writeScript(dir,
                              "# a fresh process\n"
                              "dump\n"
                              "set iSelectedLevel 3\n"
                              "set mGameState Menu\n"
                              "pref-set GRVL_CoinCount int 500\n"
                              "pref-set Greeting string \"hello there\"\n"
                              "frames 10\n"
                              "seconds 0.5\n"
                              "inspect GameTimerHandler\n"
                              "press Nope\n"
                              "fly away\n"
                              "wait-state Pause 0.1\n"
                              "pref-delete Greeting\n"
                              "dump\n");
    auto data = dir.path() / "data";
    ProcessResult r =
        runGame({"--headless", "--data-dir", data.string(), "--assets", RH_TEST_ASSETS_DIR,
                 "--scene", "RidgeTheme", "--script", script.string()});
    EXPECT_EQ(r.exitCode, 1) << "a failed command makes the run fail";
    auto out = lines(r.out);
    // The comment line prints nothing and each of the 13 commands prints one line, so out[i]
    // answers script line i + 2. The check is fatal because the indexing below relies on it.
    ASSERT_EQ(out.size(), 13u) << r.out;
    EXPECT_NE(out[0].find("\"gameState\":\"GamePlay\""), std::string::npos) << out[0];
    EXPECT_NE(out[0].find("\"iTotalCoins\":100"), std::string::npos);
    EXPECT_NE(out[0].find("\"scene\":\"RidgeTheme\""), std::string::npos);
    EXPECT_NE(out[0].find("\"GameCanvas/TimerText\":\"01:14\""), std::string::npos) << out[0];
    EXPECT_EQ(out[5], "ok frame 10");
    // Half a second is 30 frames at 60 a second, added to the 10 already run.
    EXPECT_EQ(out[6], "ok frame 40");
    EXPECT_NE(out[7].find("\"type\":\"GameTimerHandler\""), std::string::npos) << out[7];
    EXPECT_EQ(out[8], "error: line 10: no button 'Nope' on screen");
    EXPECT_EQ(out[9], "error: line 11: unknown command 'fly'");
    EXPECT_EQ(out[10], "error: line 12: game state is still Menu, not Pause, after 0.1 s");
    const std::string& last = out[12];
    EXPECT_NE(last.find("\"gameState\":\"Menu\""), std::string::npos) << last;
    EXPECT_NE(last.find("\"iSelectedLevel\":3"), std::string::npos);
    // Written by pref-set under GRVL_CoinCount and shown by dump as iTotalCoins, which was 100 in
    // the first dump.
    EXPECT_NE(last.find("\"iTotalCoins\":500"), std::string::npos);
    EXPECT_EQ(last.find("Greeting"), std::string::npos);

    // A second process on the same data folder sees the stored coins, not the plain fields.
    auto again = writeScript(dir, "dump\n");
    r = runGame({"--headless", "--data-dir", data.string(), "--assets", RH_TEST_ASSETS_DIR,
                 "--script", "-"},
                again.string());
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("\"iTotalCoins\":500"), std::string::npos) << r.out;
    // The first process changed this with set, which is not stored, so it is back at 1, while the
    // coins written with pref-set are still 500.
    EXPECT_NE(r.out.find("\"iSelectedLevel\":1"), std::string::npos);
}

// Exit code 2 stands for a command line that is refused, such as a missing value, an unknown
// option or a step that is zero or too small; 1 stands for a well-formed line whose run fails,
// here on a missing assets folder.
TEST(ConsoleTest, BadCommandLinesAndFoldersAreOneLineErrors) {
    TempDir dir;
    EXPECT_EQ(runGame({"--frames"}).exitCode, 2);
    EXPECT_EQ(runGame({"--bogus"}).exitCode, 2);
    EXPECT_EQ(runGame({"--step", "0"}).exitCode, 2);
    for (const char* step : {"1e-6", "1e-20"})
        EXPECT_EQ(runGame({"--headless", "--autoplay", "--step", step}).exitCode, 2) << step;
    EXPECT_EQ(runGame({"--headless", "--data-dir", dir.path().string(), "--assets",
                       (dir.path() / "missing").string(), "--frames", "1"})
                  .exitCode,
              1);
    ProcessResult help = runGame({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* opt : {"--headless", "--data-dir", "--step", "--frames", "--script"})
        EXPECT_NE(help.out.find(opt), std::string::npos) << opt;
    // No --assets here: the program has to find its content by itself and still finish cleanly.
    EXPECT_EQ(runGame({"--headless", "--data-dir", dir.path().string(), "--frames", "30"}).exitCode,
              0);
}

// No line may run for ever or wrap round: each of these is refused at once with its range.
TEST(ConsoleTest, CountsAndDurationsOutsideTheirRangeAreRefused) {
    TempDir dir;
    // The values aim at different ways to go wrong: infinity, finite but huge numbers, 2^64 and
    // 2^64 - 1 at the edge of 64-bit integers, a negative, and a zero where at least 1 is needed.
    auto script = writeScript(dir,
                              "wait-state Pause inf\n"
                              "wait-state Pause 1e308\n"
                              "wait-state Pause 18446744073709551616\n"
                              "seconds 1e300\n"
                              "seconds -1\n"
                              "frames 18446744073709551615\n"
                              "key up 0\n"
                              "key up 99999999999\n"
                              "seconds 0.5\n");
    ProcessResult r = runGame(
        {"--headless", "--data-dir", (dir.path() / "data").string(), "--script", script.string()});
    EXPECT_EQ(r.exitCode, 1);
    // The shared middle of the five duration errors; the offending text follows it exactly as the
    // script wrote it.
    const std::string seconds = " a number of seconds from 0 to 86400, got '";
    const std::vector<std::string> expected = {
        "error: line 1: wait-state needs" + seconds + "inf'",
        "error: line 2: wait-state needs" + seconds + "1e308'",
        "error: line 3: wait-state needs" + seconds + "18446744073709551616'",
        "error: line 4: seconds needs" + seconds + "1e300'",
        "error: line 5: seconds needs" + seconds + "-1'",
        "error: line 6: frames needs a whole number from 0 to 10000000, got "
        "'18446744073709551615'",
        "error: line 7: key frames needs a whole number from 1 to 10000000, got '0'",
        "error: line 8: key frames needs a whole number from 1 to 10000000, got '99999999999'",
        "ok frame 30"};
    EXPECT_EQ(lines(r.out), expected) << r.out;
}

}  // namespace
