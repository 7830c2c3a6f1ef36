// Every element of a page that has taken the input rests inside the 1280 x 720 canvas.
#include <gtest/gtest.h>

#include "engine/ui/swipe_selector.hpp"
#include "engine/ui/ui_layout.hpp"
#include "engine/ui/ui_pointer.hpp"
#include "engine/ui/widgets.hpp"
#include "game/frontend/menu_page_handler.hpp"
#include "tests/support/game_fixture.hpp"

namespace {

using S = eGAMESTATE;

class PageLayoutTest : public GameFixture {
  protected:
    void waitFor(S state) {
        for (int i = 0; i < 1200 && StaticVariables::mGameState != state; ++i) game->frame();
        ASSERT_EQ(StaticVariables::mGameState, state);
        game->runFrames(30);  // let pop-ins settle
    }
    void press(const std::string& name) {
        rh::PressResult r = rh::pressButtonByName(game->world(), name);
        ASSERT_TRUE(r.pressed) << r.message;
    }
    // A carousel's row runs past the edges on purpose: its entries scroll into view.
    static bool inCarousel(const rh::SceneObject& o) {
        for (const rh::SceneObject* p = o.parent(); p; p = p->parent())
            if (p->get<rh::SwipeSelector>()) return true;
        return false;
    }
    // Visible drawn elements: images and labels that are active and not faded out.
    void expectAllInsideCanvas(const std::string& page) {
        const float halfW = rh::kReferenceCanvasSize.x / 2 + 1,
                    halfH = rh::kReferenceCanvasSize.y / 2 + 1;
        for (rh::SceneObject* o : rh::uiDrawOrder(game->world())) {
            bool drawn =
                (o->get<rh::UiImage>() || o->get<rh::UiLabel>()) && rh::uiAlpha(*o) > 0.01f;
            if (!drawn || !o->activeInHierarchy() || inCarousel(*o)) continue;
            rh::CanvasRect r = rh::uiCanvasRect(*o);
            EXPECT_TRUE(r.min.x >= -halfW && r.max.x <= halfW && r.min.y >= -halfH &&
                        r.max.y <= halfH)
                << page << ": " << o->path() << " at (" << r.min.x << ", " << r.min.y << ") - ("
                << r.max.x << ", " << r.max.y << ")";
        }
    }
};

TEST_F(PageLayoutTest, MenuPages) {
    startGame("MenuScene");
    MenuPageHandler::Instance()->dailyBonusOffer = nullptr;  // keep the daily bonus away
    waitFor(S::Menu);
    expectAllInsideCanvas("main menu");
    press("Play");
    waitFor(S::LevelSelection);
    expectAllInsideCanvas("level page");
    press("Play");
    waitFor(S::VehicleSelection);
    expectAllInsideCanvas("truck page");
}

TEST_F(PageLayoutTest, PausePage) {
    startGame();
    game->world().loadSceneNow("RidgeTheme");
    game->runFrames(120);
    press("Pause");
    waitFor(S::Pause);
    expectAllInsideCanvas("pause page");
}

}  // namespace
