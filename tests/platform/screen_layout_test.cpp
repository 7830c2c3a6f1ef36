// Every screen of a session, in every shipped language and at every window shape the game
// supports, drawn by the GL renderer under SDL's offscreen driver: the console's layout check
// (tests/scripts/every_screen.txt) must find nothing cut by the window's edge, no two elements
// that overlap where they should not, and every text inside its box, at its size and on its
// lines. A second walk does the same for the device services of the services build (adverts,
// their end cards, alerts, toasts, the spinner: tests/scripts/every_service_screen.txt), with
// the network off. Skips when no GL 3.3 context can be created.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "game/bridge/external_interface_handler.hpp"
#include "tests/support/game_fixture.hpp"
#include "tests/support/layout_walk.hpp"

namespace {

std::vector<std::string> scriptLines(const std::string& name) {
    std::ifstream script(std::string(RH_TEST_SOURCE_DIR) + "/scripts/" + name);
    std::vector<std::string> lines;
    for (std::string line; std::getline(script, line);) lines.push_back(line);
    return lines;
}

class ScreenLayoutTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        std::string error;
        if (!gl.open(&error)) GTEST_SKIP() << "no GL window here: " << error;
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

    OffscreenRenderer gl;
};

TEST_F(ScreenLayoutTest, EveryScreenInEveryLanguageAtEveryWindowShape) {
    const std::vector<std::string> lines = scriptLines("every_screen.txt");
    ASSERT_FALSE(lines.empty()) << "no walk script";
    std::vector<std::string> faults;
    for (const char* language : kShippedLanguages) {
        SCOPED_TRACE(language);
        startGame();
        walkLayout(*game, *gl.renderer, language, lines, faults);
    }
    EXPECT_TRUE(faults.empty()) << faultList(faults);
}

// The device screens of the services build (adverts, their end cards, alerts, toasts, the
// spinner), each language as a first session.
TEST_F(ScreenLayoutTest, EveryDeviceScreenOfTheServicesBuildInEveryLanguageAndShape) {
    const std::vector<std::string> lines = scriptLines("every_service_screen.txt");
    ASSERT_FALSE(lines.empty()) << "no walk script";
    std::vector<std::string> faults;
    for (const char* language : kShippedLanguages) {
        SCOPED_TRACE(language);
        TempDir fresh;
        startServicesGame(fresh.path());
        walkLayout(*game, *gl.renderer, language, lines, faults);
        game.reset();  // before its folder goes
    }
    EXPECT_TRUE(faults.empty()) << faultList(faults);
}

}  // namespace
