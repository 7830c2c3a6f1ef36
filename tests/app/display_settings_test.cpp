// The display choices: made on the settings page, through the console or on the command line,
// stored at once and there for the next start; bad values are refused with a clear line.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#include "app/console/console.hpp"
#include "engine/app/display_settings.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/widgets.hpp"
#include "game/frontend/display_settings_handler.hpp"
#include "tests/support/game_fixture.hpp"
#include "tests/support/run_process.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

// Runs the real executable headless in the menu scene on a script holding `lines`, and returns its
// exit code and output. The data folder is left in place, so a second call with the same `data` is
// the game's next start. The parent of `data` must already exist, and each call overwrites the
// script of the one before.
ProcessResult play(const std::filesystem::path& data, const std::string& lines,
                   std::vector<std::string> extra = {}) {
    // Beside the data folder, not in it, so the script does not mix with what the game stores. The
    // temporary stream closes at the end of the statement, so the whole script is on disk before
    // the game starts.
    const auto script = data.parent_path() / "display.txt";
    std::ofstream(script) << lines;
    std::vector<std::string> args = {
        "--headless", "--fallback-services", "--data-dir", data.string(),
        "--assets",   RH_TEST_ASSETS_DIR,    "--scene",    "MenuScene",
        "--script",   script.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return runGame(args);
}

// Keeps the last line that begins with a brace, so of several dumps the latest wins and the
// console's ok and error lines are passed over. Without such a line the result is a null JSON
// value; a malformed one makes parse throw.
nlohmann::json lastDump(const std::string& out) {
    std::istringstream lines(out);
    nlohmann::json dump;
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line.front() == '{') dump = nlohmann::json::parse(line);
    return dump;
}

}  // namespace

TEST(DisplaySettings, ChoicesFromTheCommandLineAndTheConsoleAreThereAtTheNextStart) {
    TempDir dir;
    const auto data = dir.path() / "data";
    // The options take effect before the script's first command, which already prints Low and on.
    // Fullscreen was not given and nothing is stored yet, so it is off.
    ProcessResult r = play(data, "display\n", {"--quality", "low", "--frame-times", "on"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("display quality Low fullscreen off frame-times on"), std::string::npos)
        << r.out;

    // No options this time: the frame-times on in the answer can only come from what the first run
    // stored.
    r = play(data, "display fullscreen on\ndisplay quality High\n");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("ok display quality High fullscreen on frame-times on"), std::string::npos)
        << r.out;

    r = play(data, "dump\n");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const nlohmann::json d = lastDump(r.out);
    EXPECT_EQ(d["display"]["quality"], "High");
    EXPECT_EQ(d["display"]["fullscreen"], true);
    EXPECT_EQ(d["display"]["frameTimes"], true);
    EXPECT_TRUE(d["display"]["level"].is_null()) << "nothing renders headless";
    EXPECT_EQ(d["prefs"]["DisplayQuality"], "High");

    // --windowed stores fullscreen off; a bad value is refused and changes nothing.
    r = play(data, "display quality Ultra\n", {"--windowed"});
    // The refused value fails the run, yet the --windowed given beside it is kept, as the last run
    // below shows.
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.out.find("quality needs Low, Medium, High or Auto, got 'Ultra'"), std::string::npos)
        << r.out;
    r = play(data, "display frame-times maybe\ndisplay\n");
    EXPECT_NE(r.out.find("frame-times needs on or off"), std::string::npos) << r.out;
    // One line checks three things: High outlived the refused Ultra, fullscreen went from on to
    // off through --windowed, and frame-times stayed on after the refused "maybe".
    r = play(data, "display\n");
    EXPECT_NE(r.out.find("display quality High fullscreen off frame-times on"), std::string::npos)
        << r.out;
    // A bad command line ends with code 2, whether a value is unknown or two options contradict
    // each other.
    EXPECT_EQ(runGame({"--quality", "Ultra"}).exitCode, 2);
    EXPECT_EQ(runGame({"--fullscreen", "--windowed"}).exitCode, 2);
}

TEST(DisplaySettings, NothingStoredOrSomethingUnreadableIsAuto) {
    TempDir dir;
    auto prefs = rh::Prefs::open(dir.path() / "prefs.sqlite3");
    rh::DisplaySettings d(*prefs);
    EXPECT_EQ(d.quality(), rh::QualityLevel::Auto);
    EXPECT_FALSE(d.fullscreen());
    // Written behind the back of `d`, which was built earlier: the getter has to look at the store
    // again and not at a value kept from construction.
    prefs->setString(rh::DisplaySettings::kQualityKey, "Ultra");
    EXPECT_EQ(d.quality(), rh::QualityLevel::Auto);
    // An integer under a key that holds text is not taken as a position in the list of levels; it
    // reads as Auto like the unknown word.
    prefs->setInt(rh::DisplaySettings::kQualityKey, 2);  // another kind
    EXPECT_EQ(d.quality(), rh::QualityLevel::Auto);
}

// Runs the game inside the test process, so the labels can be read from the component itself and
// not only through console output.
class DisplaySection : public GameFixture {};

// The settings page's buttons step through the choices, store each at once and show it in the
// current language.
TEST_F(DisplaySection, TheSettingsPageButtonsStoreAndShowEachChoice) {
    startGame("MenuScene");
    std::ostringstream out;
    ScriptConsole console(*game, out);
    // The daily bonus opens over the menu and has to be closed before Settings is pressed; the
    // waits let each page settle first.
    for (const char* line : {"wait-state Menu 20", "seconds 3.5", "press DailyBonusClose",
                             "seconds 1", "press Settings", "wait-state Settings 10", "seconds 1"})
        ASSERT_TRUE(console.execute(line)) << line << "\n" << out.str();
    const auto sections = game->world().findComponents<DisplaySettingsHandler>();
    ASSERT_EQ(sections.size(), 1u);
    DisplaySettingsHandler* section = sections.front();
    // Reads the three labels afresh at each call, in the order quality, fullscreen, frame times.
    auto shown = [&] {
        return section->txt_QualityValue->text + " " + section->txt_FullscreenValue->text + " " +
               section->txt_FrameTimesValue->text;
    };
    EXPECT_EQ(shown(), "Auto Off Off");

    // Each pair is a button and the whole text after pressing it, so a press that disturbs another
    // choice fails too. Quality goes Auto, Low, Medium, High and round to Auto on the fourth
    // press; the other two switch between Off and On.
    const std::pair<const char*, const char*> steps[] = {
        {"DisplayQuality", "Low Off Off"},    {"DisplayQuality", "Medium Off Off"},
        {"DisplayQuality", "High Off Off"},   {"DisplayFullscreen", "High On Off"},
        {"DisplayFrameTimes", "High On On"},  {"DisplayQuality", "Auto On On"},
        {"DisplayFullscreen", "Auto Off On"},
    };
    for (const auto& [button, after] : steps) {
        ASSERT_TRUE(console.execute(std::string("press ") + button)) << out.str();
        console.execute("frames 1");
        EXPECT_EQ(shown(), after) << "after " << button;
    }
    // Auto reached by pressing is stored as a word like the other levels, while the frame-times
    // switch is stored as the integer 1.
    EXPECT_EQ(game->prefs().getString(rh::DisplaySettings::kQualityKey), "Auto");
    EXPECT_EQ(game->prefs().getInt(rh::DisplaySettings::kFrameTimesKey), 1);

    // A choice made elsewhere shows at once, in the language on screen.
    ASSERT_TRUE(console.execute("display quality Medium"));
    ASSERT_TRUE(console.execute("language German"));
    console.execute("frames 1");
    EXPECT_EQ(shown(), "Mittel Aus An");

    // The next start finds them.
    startGame("MenuScene");
    // Looked up again through `game`: `section` and `console` were taken from the earlier start
    // and are not used after it.
    const auto* d = game->world().service<rh::DisplaySettings>();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->quality(), rh::QualityLevel::Medium);
    EXPECT_FALSE(d->fullscreen());
    EXPECT_TRUE(d->frameTimes());
}
