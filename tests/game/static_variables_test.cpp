// Player state: process-start values, stored values over the preferences store.
#include <gtest/gtest.h>

#include <climits>

#include "app/autoplay.hpp"
#include "engine/core/log.hpp"

#include "engine/prefs/prefs.hpp"
#include "game/state/game_constants.hpp"
#include "game/state/static_variables.hpp"
#include "game/state/static_variables_fields.hpp"
#include "game/state/stored_checks.hpp"
#include "tests/support/game_fixture.hpp"

namespace {

using SV = StaticVariables;

class StaticVariablesTest : public GameFixture {};

// Checks plain and stored fields at their first values, then that reading them left no trace in
// the store.
TEST_F(StaticVariablesTest, AFreshProcessStartsFromTheInitialValuesAndWritesNothing) {
    GameApp& g = startGame();
    EXPECT_EQ(SV::mGameState, eGAMESTATE::GamePlay);
    EXPECT_EQ(SV::sSceneToBeLoaded, "MenuScene");
    EXPECT_EQ(SV::iSelectedLevel, 1);
    EXPECT_EQ(SV::iTotalLevels, 15);
    EXPECT_FALSE(SV::b_isShowLevelSelection);
    EXPECT_FALSE(SV::b_isShowCharacterSelection);
    EXPECT_EQ(SV::iCoin_ShopVideo, 1000);

    EXPECT_EQ(SV::iTotalCoins, 100);
    EXPECT_EQ(SV::iUnlockedLevels, 1);
    EXPECT_EQ(SV::iSelectedVehicle, 1);
    EXPECT_EQ(SV::iSoundStatus, 1);
    EXPECT_EQ(SV::strUnlockedVehicles.get(), "10000");
    // Ten frames give a write that comes later than the start a chance to show up in the entries.
    g.runFrames(10);
    // The one write of a first start: the language taken from the system's.
    const auto entries = g.prefs().entries();
    // The test must stop here on a wrong count, since the first entry is read next.
    ASSERT_EQ(entries.size(), 1u) << "defaults are never written back";
    EXPECT_EQ(entries[0].key, "LanguageIndex");
}

TEST_F(StaticVariablesTest, StoredValuesAreReadThroughAndKeptAcrossProcesses) {
    GameApp& g = startGame();
    // A read and a write through the accessor: the initial 100 plus 250 must arrive in the store
    // as 350.
    SV::iTotalCoins = SV::iTotalCoins + 250;
    EXPECT_EQ(g.prefs().getInt("GRVL_CoinCount", -1), 350);
    g.prefs().setInt("GRVL_CoinCount", 7);  // a write behind the accessor's back is seen at once
    EXPECT_EQ(SV::iTotalCoins, 7);
    SV::strUnlockedVehicles = std::string("11000");
    SV::iUnlockedLevels = 4;
    // The two plain fields get values unlike their initial ones, so the checks after the restart
    // can tell a reset from a value that was kept.
    SV::iSelectedLevel = 4;
    SV::mGameState = eGAMESTATE::Menu;

    // The reference g belongs to the first game and is not used from here on. Stored values must
    // come back, while the plain fields return to level 1 and GamePlay.
    startGame();  // as a new process on the same data folder
    EXPECT_EQ(SV::iTotalCoins, 7);
    EXPECT_EQ(SV::strUnlockedVehicles.get(), "11000");
    EXPECT_EQ(SV::iUnlockedLevels, 4);
    EXPECT_EQ(SV::iSelectedLevel, 1) << "plain fields are not stored";
    EXPECT_EQ(SV::mGameState, eGAMESTATE::GamePlay);
}

TEST_F(StaticVariablesTest, StoredValuesOutOfRangeAreUsedInRangeAndLeftInTheStore) {
    GameApp& g = startGame();
    // Pairs of stored and used value for the range 1 to 15, with the extremes of int at both ends.
    // A stored 16 is used as 15, and 7 passes through unchanged.
    const std::pair<int, int> levels[] = {{0, 1},   {-1, 1},       {INT_MIN, 1},
                                          {16, 15}, {INT_MAX, 15}, {7, 7}};
    for (auto [stored, used] : levels) {
        SCOPED_TRACE(stored);
        g.prefs().setInt("GRVL_UnlockedLevels", stored);
        // A new capture for each pair, so its line count belongs to this value alone. The field is
        // read twice to show that the second read does not warn again.
        rh::LogCapture log;
        EXPECT_EQ(SV::iUnlockedLevels, used);
        EXPECT_EQ(SV::iUnlockedLevels, used);
        EXPECT_EQ(log.lines().size(), stored == used ? 0u : 1u) << "one warning per value";
        // Limiting happens on reading; the stored number is not corrected.
        EXPECT_EQ(g.prefs().getInt("GRVL_UnlockedLevels"), stored);
    }

    // Rewards stop at the largest balance instead of wrapping negative.
    g.prefs().setInt("GRVL_CoinCount", INT_MAX - 5);
    // Completing the level pays a reward, and with 5 left below the maximum a larger one would
    // overflow. The balance must end exactly at INT_MAX.
    AutoplayResult r = autoplayLevel(g.world(), 1, 1, g.step());
    EXPECT_TRUE(r.complete) << r.summary();
    EXPECT_EQ(SV::iTotalCoins, INT_MAX);
    // The same limit at the lower end, followed by an ordinary sum that must not be altered.
    EXPECT_EQ(saturatingAdd(INT_MIN, -1), INT_MIN);
    EXPECT_EQ(saturatingAdd(-3, 5), 2);
}

TEST_F(StaticVariablesTest, GameStateNumbersAndNames) {
    const std::pair<eGAMESTATE, int> numbers[] = {
        {eGAMESTATE::None, 0},
        {eGAMESTATE::Menu, 1},
        {eGAMESTATE::VehicleSelection, 2},
        {eGAMESTATE::Shop, 4},
        {eGAMESTATE::LevelSelection, 5},
        {eGAMESTATE::Instruction, 6},
        {eGAMESTATE::GamePlay, 7},
        {eGAMESTATE::Pause, 8},
        {eGAMESTATE::LevelFail, 9},
        {eGAMESTATE::LevelComplete, 10},
        {eGAMESTATE::Settings, 11},
        {eGAMESTATE::Credits, 12},
        {eGAMESTATE::FreeCash, 13},
        {eGAMESTATE::RetriveLevel, 14},
        {eGAMESTATE::Rate, 15},
    };
    // Each state is converted to its name and back, and is also found by its number written as
    // text.
    for (auto [state, number] : numbers) {
        EXPECT_EQ(static_cast<int>(state), number);
        EXPECT_EQ(gameStateFromName(gameStateName(state)), state);
        EXPECT_EQ(gameStateFromName(std::to_string(number)), state);
    }
    // The numbering skips 3, so the text "3" must give no state instead of an unnamed one.
    EXPECT_FALSE(gameStateFromName("3"));
    EXPECT_FALSE(gameStateFromName("Paused"));
    // Checked while compiling: the enum must take four bytes.
    static_assert(sizeof(eGAMESTATE) == 4);
}

TEST_F(StaticVariablesTest, ConstantsAndFieldsByName) {
    // These compare the characters and not the pointers. The texts of the keys matter because a
    // value stored under one spelling is not found under another.
    EXPECT_STREQ(GameConstants::GAME_OPENED_FIRST_TIME, "GameOpenedForFirstTime");
    EXPECT_STREQ(GameConstants::INSTALLCOUNT_INCREASE, "CountIncreasedOnInstall");
    EXPECT_STREQ(GameConstants::MENUAD_VERSION, "MenuAdVersion");
    EXPECT_STREQ(GameConstants::MENUAD_DOWNLOADED, "MenuAdDownloadedDay");
    EXPECT_STREQ(GameConstants::RATED, "RatedAlready");
    EXPECT_STREQ(GameConstants::SHARED, "SharedAlready");
    EXPECT_STREQ(GameConstants::LANGUAGE_INDEX, "LanguageIndex");

    std::string error;
    EXPECT_TRUE(static_fields::setField("mGameState", "LevelSelection", &error));
    EXPECT_EQ(SV::mGameState, eGAMESTATE::LevelSelection);
    EXPECT_TRUE(static_fields::setField("b_isShowLevelSelection", "true", &error));
    EXPECT_TRUE(SV::b_isShowLevelSelection);
    // A rejected value must leave the field as it was, here at level 1, and the message names both
    // the value and the field.
    EXPECT_FALSE(static_fields::setField("iSelectedLevel", "x3", &error));
    EXPECT_EQ(error, "bad value 'x3' for iSelectedLevel");
    EXPECT_EQ(SV::iSelectedLevel, 1);
    // An unknown name fails with its own message, so a mistyped field can be told from a bad
    // value.
    EXPECT_FALSE(static_fields::setField("iCoins", "3", &error));
    EXPECT_EQ(error, "no StaticVariables field named 'iCoins'");
}

}  // namespace
