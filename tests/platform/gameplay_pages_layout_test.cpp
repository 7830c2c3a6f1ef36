// The gameplay scene's pages over a live HUD, with a game on offer so that the more-games card is
// on them (a document and its picture served on 127.0.0.1): in every shipped language and at
// every window shape, the console's layout check finds nothing on the pause page (the first-play
// instructions still fading beside it), the resume offer, the fail page over it, the complete
// page or the rate popup over that. Skips when no GL 3.3 context can be created.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "tests/support/http_server.hpp"
#include "tests/support/launch_fixture.hpp"
#include "tests/support/layout_walk.hpp"
#include "tests/support/test_pictures.hpp"

namespace {

// Console lines (numbered from 1 in the faults); "card PAGE" asserts that PAGE shows the offer,
// "shown PAGE" that it is open.
const std::vector<std::string> kWalk = {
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
        std::string error;
        if (!gl.open(&error)) GTEST_SKIP() << "no GL window here: " << error;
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
        auto pageOf = [&](const std::string& line, std::size_t word) {
            return world().find("PagesCanvas/" + line.substr(word));
        };
        walkLayout(*game, *gl.renderer, language, kWalk, faults, [&](const std::string& line) {
            if (line.rfind("shown ", 0) == 0) {
                rh::SceneObject* page = pageOf(line, 6);
                EXPECT_TRUE(page && page->activeSelf()) << language << ": " << line;
                return true;
            }
            if (line.rfind("card ", 0) != 0) return false;
            rh::SceneObject* page = pageOf(line, 5);
            rh::SceneObject* offer = page ? page->findDescendant("MoreGamesOffer") : nullptr;
            EXPECT_TRUE(offer && offer->activeInHierarchy())
                << language << ": no offer on " << line;
            return true;
        });
    }

    LocalHttpServer server;
    OffscreenRenderer gl;
};

TEST_F(GameplayPagesLayoutTest, EveryPageWithTheMoreGamesCardInEveryLanguageAtEveryShape) {
    std::vector<std::string> faults;
    for (const char* language : kShippedLanguages) {
        SCOPED_TRACE(language);
        walk(language, faults);
    }
    EXPECT_TRUE(faults.empty()) << faultList(faults);
}

}  // namespace
