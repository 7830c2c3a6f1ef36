// Languages from outside: the console's `language` command (through the settings page's list
// when it is on screen) and its `dump` section, and `ridgehaul check-language` on the shipped
// table and on a faulty one.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "app/check_language.hpp"
#include "game/localisation/built_in_texts.hpp"
#include "tests/support/run_process.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

// Splits at line feeds. A final line feed adds no empty entry, so the size is the number of lines
// printed.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(LanguageCommandsTest, LanguageChoosesThroughTheListAndDumpShowsIt) {
    TempDir dir;
    // Sixteen commands, each answered by one line, so out[n] below is the answer to script line n
    // + 1. Adding or removing a command shifts the indexes and the line number in the last error.
    const auto script = dir.path() / "script.txt";
    // The menu's camera sinks into place first, so today's daily bonus opens before the main
    // menu takes presses: it is closed before the settings are.
    std::ofstream(script) << "wait-state Menu 10\n"
                             "language german\n"
                             "dump\n"
                             "language ESPAÑOL\n"
                             "seconds 1\n"
                             "press DailyBonusClose\n"
                             "seconds 1\n"
                             "press Settings\n"
                             "wait-state Settings 5\n"
                             "language Russian\n"
                             "dump\n"
                             "language français\n"
                             "press LanguageDropdown\n"
                             "press LanguageDropdown:German\n"
                             "dump\n"
                             "language Klingon\n";
    // The stand-alone services: no advert covers the menu.
    ProcessResult r =
        runGame({"--headless", "--fallback-services", "--data-dir", (dir.path() / "data").string(),
                 "--assets", RH_TEST_ASSETS_DIR, "--script", script.string()});
    EXPECT_EQ(r.exitCode, 1) << "the unknown language fails the run";
    const auto out = lines(r.out);
    // Has to stop the test when it fails, since the checks below index up to out[15].
    ASSERT_EQ(out.size(), 16u) << r.out;
    EXPECT_EQ(out[1], "ok language GERMAN");
    // Columns count from zero in the order English, Spanish, French, German, Russian, so German is
    // 3 and Russian 4. The stored number follows the choice at once.
    EXPECT_TRUE(has(out[2], "\"language\":{\"current\":\"GERMAN\",\"column\":3,\"stored\":3"))
        << out[2];
    EXPECT_TRUE(has(out[2], "\"MenuCanvas/MainMenu/Play/Caption\":\"Spielen\"")) << out[2];
    // The name was typed in capitals, Ñ included, so matching ignores case beyond the plain Latin
    // letters.
    EXPECT_EQ(out[3], "ok language SPANISH") << "a language's own name chooses it too";
    // The settings page is on screen by now, so the choice goes through its list and the answer
    // says so; the two earlier answers, given on the main menu, lack that ending.
    EXPECT_EQ(out[9], "ok language RUSSIAN (from the list)");
    EXPECT_TRUE(has(out[10], "\"current\":\"RUSSIAN\",\"column\":4,\"stored\":4")) << out[10];
    // The list shows each language by its own name.
    EXPECT_TRUE(has(out[10], "\"MenuCanvas/SettingsPage/LanguageDropdown/Caption\":\"Русский\""))
        << out[10];
    EXPECT_TRUE(has(out[10], "\"MenuCanvas/SettingsPage/Sounds/SoundLabel\":\"Звук вкл.\""))
        << "the label that code switches follows the language too: " << out[10];
    EXPECT_EQ(out[11], "ok language FRENCH (from the list)");
    // The option is pressed by its English name although the list displays it as Deutsch, so
    // scripts work whatever language is shown.
    EXPECT_EQ(out[13], "ok pressed LanguageDropdown:German") << "options keep their press names";
    EXPECT_TRUE(has(out[14], "\"current\":\"GERMAN\",\"column\":3")) << out[14];
    EXPECT_TRUE(has(out[14], "\"MenuCanvas/SettingsPage/LanguageDropdown/Caption\":\"Deutsch\""))
        << out[14];
    // The last command fails and gives the run its exit code of 1; the message counts script lines
    // from one.
    EXPECT_EQ(out[15],
              "error: line 16: the language list has no 'Klingon' (it has English, Spanish, "
              "French, German, Russian)");
}

TEST(CheckLanguageTest, TheShippedTableIsCompleteAndAFaultyOneIsReportedByLine) {
    ProcessResult shipped =
        runGame({"check-language", std::string(RH_TEST_ASSETS_DIR) + "/MultiLanguageData.txt"});
    EXPECT_EQ(shipped.exitCode, 0) << shipped.out;
    EXPECT_TRUE(has(shipped.out, "5 languages")) << shipped.out;

    TempDir dir;
    const auto table = dir.path() / "table.txt";
    std::ofstream(table, std::ios::binary) << "KEY\tEnglish\tGerman\r\n"
                                              "PLAY\tPlay\t\r\n"
                                              "LEVEL_NUMBER\tLevel {0}\tLevel\r\n"
                                              "SHORT\tonly one\r\n"
                                              "PLAY\tagain\twieder\r\n";
    ProcessResult r = runGame({"check-language", table.string()});
    EXPECT_EQ(r.exitCode, 1);
    for (const char* expected :
         {"2 languages, 2 keys read", "GERMAN: 2 keys, 1 empty: PLAY",
          "numbered places differ: LEVEL_NUMBER (none, English {0})",
          "line 4: key 'SHORT' has 2 columns, the header has 3 (the reading stops here)",
          "line 5: key 'PLAY' repeats line 2", "note: lines end in CR LF",
          "keys the game uses are missing: ACHIEVEMENTS"})
        EXPECT_TRUE(has(r.out, expected)) << expected << "\n" << r.out;
    // Code 2 is for a missing argument, code 1 for a table that cannot be read.
    EXPECT_EQ(runGame({"check-language"}).exitCode, 2);
    EXPECT_EQ(runGame({"check-language", (dir.path() / "none.txt").string()}).exitCode, 1);
}

TEST(CheckLanguageTest, EveryKeyTheScenesObserveHasABuiltInEnglishText) {
    std::string error;
    // Collects the keys from the scenes themselves, so a text added to a scene is covered here
    // without a list to keep up to date.
    const std::set<std::string> observed = observedTextKeys(&error);
    ASSERT_TRUE(error.empty()) << error;
    // Guards the loop below, which would pass without checking a thing if the set were empty.
    EXPECT_TRUE(observed.count("PLAY") && observed.count("LEVEL_COMPLETE")) << "scenes built";
    for (const std::string& key : observed)
        EXPECT_FALSE(Localization::BuiltInEnglishText(key).empty()) << key;
}

}  // namespace
