// The games service's pages in every shipped language at every window shape, drawn by the GL
// renderer under SDL's offscreen driver: the layout check finds nothing of theirs cut, overlapping
// or out of its box, with no records, with some and with a full leaderboard. Skips when no GL 3.3
// context can be created.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/game_fixture.hpp"
#include "tests/support/layout_walk.hpp"

namespace {

class GamesPagesLayoutTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        if (!gl.open(&error)) GTEST_SKIP() << "no GL window here: " << error;
    }

    // Every fault of the games layer the checks find, led by the language and line.
    void check(const std::string& language, std::vector<std::string>& faults) {
        TempDir data;
        StaticVariables::resetPlainFields();
        Options o = headlessOptions(data.path());
        o.fallbackServices = false;
        o.scene = "MenuScene";
        o.today = "2026-12-23";
        GameApp game(o);
        std::string error;
        ASSERT_TRUE(game.start(&error)) << error;
        const std::vector<std::string> lines = {
            "frames 2",
            "games open achievements",
            "layout-check all",
            "games open leaderboard",
            "layout-check all",
            "pref-set GamesAchievement_0 string 2026-12-20",
            "pref-set GamesAchievement_7 string 2026-12-21",
            "pref-set GamesBestTime_10 string 3599.5@2026-12-20",
            "pref-set GamesScores string \"2147483647@2026-12-22;987654@2026-12-21;5@2026-12-20;"
            "4@2026-12-20;3@2026-12-20;2@2026-12-20;1@2026-12-20;1@2026-12-20;1@2026-12-20;"
            "1@2026-12-20\"",
            "games open leaderboard",
            "layout-check all",
            "games open achievements",
            "layout-check all",
        };
        walkLayout(game, *gl.renderer, language, lines, faults, {}, [](const std::string& fault) {
            return fault.find("GamesLayer") != std::string::npos;
        });
    }

    OffscreenRenderer gl;
};

TEST_F(GamesPagesLayoutTest, BothPagesInEveryLanguageAtEveryWindowShape) {
    std::vector<std::string> faults;
    for (const char* language : kShippedLanguages) {
        SCOPED_TRACE(language);
        check(language, faults);
    }
    EXPECT_TRUE(faults.empty()) << faultList(faults);
}

}  // namespace
