// Every screen of a session, in every shipped language and at every window shape the game
// supports, drawn by the GL renderer under SDL's offscreen driver: the console's layout check
// (tests/scripts/every_screen.txt) must find nothing cut by the window's edge, no two elements
// that overlap where they should not, and every text inside its box, at its size and on its
// lines. A second walk does the same for the device services of the services build (adverts,
// their end cards, alerts, toasts, the spinner: tests/scripts/every_service_screen.txt), with
// the network off. Skips when no GL 3.3 context can be created.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/console/console.hpp"
#include "app/game_app.hpp"
#include "game/bridge/external_interface_handler.hpp"
#include "platform/gl/gl_renderer.hpp"
#include "platform/gl/layout_probe.hpp"
#include "platform/window/sdl_window.hpp"
#include "tests/support/game_fixture.hpp"

namespace {

class ScreenLayoutTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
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
    void TearDown() override {
        game.reset();
        ExternalInterfaceHandler::SetVariantFactory(nullptr);  // later tests get the fallback
    }

    // The services build over a new data folder, with no network.
    void startServicesGame(const std::filesystem::path& dataDir) {
        game.reset();
        StaticVariables::resetPlainFields();
        Options o = headlessOptions(dataDir);
        o.fallbackServices = false;
        o.network = false;
        game = std::make_unique<GameApp>(o);
        std::string error;
        ASSERT_TRUE(game->start(&error)) << error;
    }

    // Plays the walk in `language` on a game without adverts.
    void walk(const std::string& language, std::vector<std::string>& faults) {
        startGame();
        walkStarted("every_screen.txt", language, faults);
    }
    // Plays the device screens' walk in `language` on the services build, as a first session.
    void serviceWalk(const std::string& language, std::vector<std::string>& faults) {
        TempDir fresh;
        startServicesGame(fresh.path());
        walkStarted("every_service_screen.txt", language, faults);
        game.reset();  // before its folder goes
    }
    // Plays the walk `scriptName` on the game started; every fault its checks find, led by the
    // language and the script line.
    void walkStarted(const std::string& scriptName, const std::string& language,
                     std::vector<std::string>& faults) {
        rh::LayoutProbe probe(*renderer, game->world());
        game->world().setService<rh::LayoutProbe>(&probe);
        std::ostringstream out;
        ScriptConsole console(*game, out);
        ASSERT_TRUE(console.execute("language " + language)) << out.str();
        std::ifstream script(std::string(RH_TEST_SOURCE_DIR) + "/scripts/" + scriptName);
        ASSERT_TRUE(script) << "no walk script";
        int number = 0;
        for (std::string line; std::getline(script, line);) {
            ++number;
            out.str({});
            ASSERT_TRUE(console.execute(line)) << "line " << number << ": " << out.str();
            if (line.rfind("layout-check", 0) != 0) continue;
            const auto answer = nlohmann::json::parse(out.str());
            for (const auto& f : answer.at("faults"))
                faults.push_back(language + ", line " + std::to_string(number) + ": " +
                                 f.get<std::string>());
        }
        game->world().setService<rh::LayoutProbe>(nullptr);
    }

    std::unique_ptr<rh::SdlWindow> window;
    std::unique_ptr<rh::GlRenderer> renderer;
};

TEST_F(ScreenLayoutTest, EveryScreenInEveryLanguageAtEveryWindowShape) {
    std::vector<std::string> faults;
    for (const char* language : {"English", "Spanish", "French", "German", "Russian"}) {
        SCOPED_TRACE(language);
        walk(language, faults);
    }
    std::string all;
    for (const std::string& f : faults) all += f + "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " layout faults:\n" << all;
}

TEST_F(ScreenLayoutTest, EveryDeviceScreenOfTheServicesBuildInEveryLanguageAndShape) {
    std::vector<std::string> faults;
    for (const char* language : {"English", "Spanish", "French", "German", "Russian"}) {
        SCOPED_TRACE(language);
        serviceWalk(language, faults);
    }
    std::string all;
    for (const std::string& f : faults) all += f + "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " layout faults:\n" << all;
}

}  // namespace
