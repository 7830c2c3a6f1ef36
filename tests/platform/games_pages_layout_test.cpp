// The games service's pages in every shipped language at every window shape, drawn by the GL
// renderer under SDL's offscreen driver: the layout check finds nothing of theirs cut, overlapping
// or out of its box, with no records, with some and with a full leaderboard. Skips when no GL 3.3
// context can be created.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/console/console.hpp"
#include "app/game_app.hpp"
#include "platform/gl/gl_renderer.hpp"
#include "platform/gl/layout_probe.hpp"
#include "platform/window/sdl_window.hpp"
#include "tests/support/game_fixture.hpp"

namespace {

class GamesPagesLayoutTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticVariables::resetPlainFields();
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        rh::WindowConfig config;
        config.vsync = false;
        std::string error;
        window = rh::SdlWindow::open(config, &error);
        if (window) renderer = rh::GlRenderer::create(RH_TEST_ASSETS_DIR, &error);
        if (!window || !renderer) GTEST_SKIP() << "no GL window here: " << error;
        renderer->setViewport(window->viewport());
    }

    // Every fault of the games layer the script's checks find, led by the language and line.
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
        rh::LayoutProbe probe(*renderer, game.world());
        game.world().setService<rh::LayoutProbe>(&probe);
        std::ostringstream out;
        ScriptConsole console(game, out);
        const std::vector<std::string> lines = {
            "language " + language,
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
        for (std::size_t n = 0; n < lines.size(); ++n) {
            out.str({});
            ASSERT_TRUE(console.execute(lines[n])) << lines[n] << ": " << out.str();
            if (lines[n].rfind("layout-check", 0) != 0) continue;
            const auto answer = nlohmann::json::parse(out.str());
            for (const auto& f : answer.at("faults")) {
                const std::string fault = f.get<std::string>();
                if (fault.find("GamesLayer") != std::string::npos)
                    faults.push_back(language + ", " + lines[n - 1] + ": " + fault);
            }
        }
        game.world().setService<rh::LayoutProbe>(nullptr);
    }

    std::unique_ptr<rh::SdlWindow> window;
    std::unique_ptr<rh::GlRenderer> renderer;
};

TEST_F(GamesPagesLayoutTest, BothPagesInEveryLanguageAtEveryWindowShape) {
    std::vector<std::string> faults;
    for (const char* language : {"English", "Spanish", "French", "German", "Russian"}) {
        SCOPED_TRACE(language);
        check(language, faults);
    }
    std::string all;
    for (const std::string& f : faults) all += f + "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " layout faults:\n" << all;
}

}  // namespace
