// The gameplay scene's pages over a live HUD, with a game on offer so that the more-games card is
// on them (a document and its picture served on 127.0.0.1): in every shipped language and at
// every window shape, the console's layout check finds nothing on the pause page (the first-play
// instructions still fading beside it), the resume offer, the fail page over it, the complete
// page or the rate popup over that. Skips when no GL 3.3 context can be created.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/console/console.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "platform/gl/gl_renderer.hpp"
#include "platform/gl/layout_probe.hpp"
#include "platform/window/sdl_window.hpp"
#include "tests/support/http_server.hpp"
#include "tests/support/launch_fixture.hpp"
#include "tests/support/test_pictures.hpp"

namespace {

// Console lines (numbered from 1 in the faults); "card PAGE" asserts that PAGE shows the offer,
// "shown PAGE" that it is open.
const char* const kWalk[] = {
    "set iSelectedLevel 2",  // rated on completion by the stand-in services
    "load RidgeTheme",
    "wait-state GamePlay 15",
    "seconds 0.5",
    "key pause",
    "wait-state Pause 5",
    "seconds 0.5",
    "card PausePage",
    "layout-check all",
    "press Resume",
    "wait-state GamePlay 5",
    "wait-state RetriveLevel 400",
    "seconds 0.5",
    "layout-check all",
    "press ResumeCancel",
    "wait-state LevelFail 5",
    "seconds 1.5",
    "card LevelFailPage",
    "layout-check all",
    "load RidgeTheme",
    "wait-state GamePlay 15",
    "autopilot",
    "wait-state LevelComplete 400",
    "seconds 2",
    "card LevelCompletePage",
    "layout-check all",
    "press Next",
    "seconds 0.5",
    "shown RatePopup",
    "layout-check all",
};

class GameplayPagesLayoutTest : public LaunchFixture {
  protected:
    void SetUp() override {
        LaunchFixture::SetUp();
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        rh::WindowConfig config;
        config.vsync = false;
        std::string error;
        window = rh::SdlWindow::open(config, &error);
        if (window) renderer = rh::GlRenderer::create(RH_TEST_ASSETS_DIR, &error);
        if (!window || !renderer) GTEST_SKIP() << "no GL window here: " << error;
        renderer->setViewport(window->viewport());
        server.serve("/pictures/roadrush.jpg",
                     LocalHttpServer::Route{200, encodedPicture(128, 128), "image/jpeg", ""});
        std::string doc = configDocument(
            "  <moregame packageID=\"com.maker.roadrush\" downloadcoins=\"300\"/>\n");
        const std::string folder = "http://127.0.0.1:1/pictures/";
        doc.replace(doc.find(folder), folder.size(), server.url("/pictures/"));
        server.serve("/config.xml", doc);
    }
    void TearDown() override { game.reset(); }

    // Plays the walk in `language`; every fault its checks find, led by the language and line.
    void walk(const std::string& language, std::vector<std::string>& faults) {
        start({{"adids.xmlUrl", server.url("/config.xml")}});
        launch();
        ASSERT_TRUE(stepUntil([&] { return ads().moreGamesPopupTexture != nullptr; }))
            << "the offer's picture never came";
        rh::LayoutProbe probe(*renderer, world());
        world().setService<rh::LayoutProbe>(&probe);
        std::ostringstream out;
        ScriptConsole console(*game, out);
        ASSERT_TRUE(console.execute("language " + language)) << out.str();
        int number = 0;
        for (const std::string line : kWalk) {
            ++number;
            out.str({});
            if (line.rfind("shown ", 0) == 0) {
                rh::SceneObject* page = world().find("PagesCanvas/" + line.substr(6));
                ASSERT_TRUE(page && page->activeSelf()) << language << ": " << line;
                continue;
            }
            if (line.rfind("card ", 0) == 0) {
                rh::SceneObject* page = world().find("PagesCanvas/" + line.substr(5));
                ASSERT_NE(page, nullptr) << line;
                rh::SceneObject* offer = page->findDescendant("MoreGamesOffer");
                ASSERT_NE(offer, nullptr) << line;
                EXPECT_TRUE(offer->activeInHierarchy()) << language << ": no offer on " << line;
                continue;
            }
            ASSERT_TRUE(console.execute(line)) << line << ": " << out.str();
            if (line.rfind("layout-check", 0) != 0) continue;
            for (const auto& f : nlohmann::json::parse(out.str()).at("faults"))
                faults.push_back(language + ", line " + std::to_string(number) + ": " +
                                 f.get<std::string>());
        }
        world().setService<rh::LayoutProbe>(nullptr);
    }

    LocalHttpServer server;
    std::unique_ptr<rh::SdlWindow> window;
    std::unique_ptr<rh::GlRenderer> renderer;
};

TEST_F(GameplayPagesLayoutTest, EveryPageWithTheMoreGamesCardInEveryLanguageAtEveryShape) {
    std::vector<std::string> faults;
    for (const char* language : {"English", "Spanish", "French", "German", "Russian"}) {
        SCOPED_TRACE(language);
        walk(language, faults);
    }
    std::string all;
    for (const std::string& f : faults) all += f + "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " layout faults:\n" << all;
}

}  // namespace
