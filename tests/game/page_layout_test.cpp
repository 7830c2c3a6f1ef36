// Every element of a page that has taken the input rests inside the 1280 x 720 canvas; the HUD
// keeps to the window's edges at any window shape, and the dimmers cover the whole window while
// the pages keep the reference layout (or, in a tall window, the width less the margins).
#include <gtest/gtest.h>

#include "engine/ui/swipe_selector.hpp"
#include "engine/ui/ui_layout.hpp"
#include "engine/ui/ui_layout_check.hpp"
#include "engine/ui/ui_pointer.hpp"
#include "engine/ui/widgets.hpp"
#include "game/frontend/menu_page_handler.hpp"
#include "scenes/ui_kit.hpp"
#include "tests/support/game_fixture.hpp"

namespace {

using S = eGAMESTATE;

// Plays the game through the shared fixture and measures elements in canvas units with the origin
// at the centre, so left and right edges have opposite signs and limits are written as plus or
// minus half an extent.
class PageLayoutTest : public GameFixture {
  protected:
    // Gives up after 1200 frames, so a page that never arrives fails here instead of looping for
    // ever. A failed ASSERT returns from this helper only; the calling test still goes on to its
    // next step.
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
        // The walk begins at the parent, so an object that holds the selector itself is still
        // checked; only what lies below it is exempt.
        for (const rh::SceneObject* p = o.parent(); p; p = p->parent())
            if (p->get<rh::SwipeSelector>()) return true;
        return false;
    }
    // Visible drawn elements: images and labels that are active and not faded out.
    void expectAllInsideCanvas(const std::string& page) {
        // The 1280 x 720 canvas gives limits of 641 and 361: half of each side plus one unit of
        // slack.
        const float halfW = rh::kReferenceCanvasSize.x / 2 + 1,
                    halfH = rh::kReferenceCanvasSize.y / 2 + 1;
        for (rh::SceneObject* o : rh::uiDrawOrder(game->world())) {
            bool drawn =
                (o->get<rh::UiImage>() || o->get<rh::UiLabel>()) && rh::uiAlpha(*o) > 0.01f;
            if (!drawn || !o->activeInHierarchy() || inCarousel(*o)) continue;
            rh::CanvasRect r = rh::uiCanvasRect(*o);
            // EXPECT rather than ASSERT lets the loop go on, so one run lists every stray element
            // with its path and corners.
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

// Window extents in canvas units: 800 x 600, 1280 x 720, 2560 x 1080 and a portrait 720 x 1280.
const rh::Vec2 kScreens[] = {{1280, 960}, {1280, 720}, {1280 * 2560.f / 1920.f, 720}, {720, 1280}};

// The strict comparisons let rectangles touch: one that ends at x = 10 does not overlap one that
// begins there. Both axes have to intersect, so boxes side by side at the same height are apart.
bool overlap(const rh::CanvasRect& a, const rh::CanvasRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

TEST_F(PageLayoutTest, HudKeepsToTheWindowEdgesAndItsInstructionsToFreeSpace) {
    startGame();
    game->world().loadSceneNow("RidgeTheme");
    game->runFrames(30);  // the first play shows the instructions
    rh::World& w = game->world();
    auto rect = [&](const char* name) { return rh::uiCanvasRect(*w.find(name)); };
    for (rh::Vec2 screen : kScreens) {
        SCOPED_TRACE(std::to_string(screen.x) + " x " + std::to_string(screen.y));
        rh::setUiScreenSize(w, screen);
        const rh::Vec2 half = screen * 0.5f;
        const float margin = 32;
        EXPECT_NEAR(rect("Pause").max.x, half.x - margin, 0.01f);
        EXPECT_NEAR(rect("Pause").max.y, half.y - margin, 0.01f);
        EXPECT_NEAR(rect("MapCanvas").min.x, -half.x + margin, 0.01f);
        EXPECT_NEAR(rect("MapCanvas").min.y, -half.y + margin, 0.01f);
        EXPECT_NEAR(rect("SpeedPlate").max.x, half.x - margin, 0.01f);
        EXPECT_NEAR(rect("SpeedPlate").min.y, -half.y + margin, 0.01f);
        EXPECT_NEAR(rect("StationPlate").min.x, -half.x + margin, 0.01f);
        EXPECT_NEAR(rect("StationPlate").max.y, half.y - margin, 0.01f);
        // The countdown beside the station plate, the top row centred on one line.
        EXPECT_NEAR(rect("TimerPlate").min.x, rect("StationPlate").max.x + 16, 0.01f);
        EXPECT_NEAR(rect("TimerPlate").centre().y, rect("Pause").centre().y, 0.01f);
        EXPECT_NEAR(rect("StationPlate").centre().y, rect("Pause").centre().y, 0.01f);

        const char* hints[] = {"AccIns", "BreakIns", "LeftIns", "RightIns", "TimerIns"};
        const char* fixed[] = {"Pause", "MapCanvas", "SpeedPlate", "StationPlate", "TimerPlate"};
        for (const char* a : hints) {
            ASSERT_TRUE(w.find(a)->activeInHierarchy()) << a;
            for (const char* b : hints)
                if (a != b) {
                    EXPECT_FALSE(overlap(rect(a), rect(b))) << a << " over " << b;
                }
            for (const char* b : fixed)
                EXPECT_FALSE(overlap(rect(a), rect(b))) << a << " over " << b;
        }
    }
    rh::setUiScreenSize(w, rh::kReferenceCanvasSize);
}

TEST_F(PageLayoutTest, MainMenuKeepsByTheCentreWideAndStacksInOneColumnTall) {
    startGame("MenuScene");
    MenuPageHandler::Instance()->dailyBonusOffer = nullptr;
    waitFor(S::Menu);
    rh::World& w = game->world();
    auto rect = [&](const std::string& path) {
        const rh::SceneObject* o = w.find("MenuCanvas/MainMenu/" + path);
        EXPECT_NE(o, nullptr) << path;
        return o ? rh::uiCanvasRect(*o) : rh::CanvasRect{};
    };
    const char* side[] = {"SideColumn/SignIn", "SideColumn/LB", "SideColumn/Ach"};
    const char* row[] = {"Settings", "Rate", "MoreGames"};
    // 800 x 600, 1280 x 720, 2560 x 1080 and 720 x 1280 in canvas units.
    const rh::Vec2 screens[] = {
        {1280, 960}, {1280, 720}, {1280 * 2560.f / 1920.f, 720}, {720, 1280}};
    for (rh::Vec2 screen : screens) {
        SCOPED_TRACE(std::to_string(screen.x) + " x " + std::to_string(screen.y));
        rh::setUiScreenSize(w, screen);
        const rh::Vec2 half{screen.x / 2, screen.y / 2};
        if (screen.y > screen.x) {
            // Title, Play, then every other button under it, one per line, centred.
            std::vector<rh::CanvasRect> column = {rect("GameTitle/Name"), rect("Play")};
            for (const char* n : side) column.push_back(rect(n));
            for (const char* n : row) column.push_back(rect(n));
            for (std::size_t i = 0; i < column.size(); ++i) {
                EXPECT_NEAR(column[i].centre().x, 0, 0.5f) << i;
                EXPECT_GE(column[i].min.y, -half.y + rh::kEdgeClearance) << i;
                if (i > 0) {
                    EXPECT_LE(column[i].max.y, column[i - 1].min.y) << i;
                }
            }
            continue;
        }
        // The side column by the centre cluster (inside the reference canvas at any width), the
        // bottom row a margin above the window's bottom edge.
        for (const char* n : side) EXPECT_LE(rect(n).max.x, 640 - ui::kMargin + 0.5f) << n;
        for (const char* n : row) EXPECT_NEAR(rect(n).min.y, -half.y + 64, 0.5f) << n;
    }
    rh::setUiScreenSize(w, rh::kReferenceCanvasSize);
}

TEST_F(PageLayoutTest, DimmersCoverTheWholeWindowWhilePagesKeepTheReferenceLayout) {
    startGame();
    game->world().loadSceneNow("RidgeTheme");
    game->runFrames(120);
    press("Pause");
    waitFor(S::Pause);
    rh::World& w = game->world();
    rh::SceneObject& page = *w.find("PagesCanvas/PausePage");
    rh::SceneObject& dimmer = *page.findDescendant("Dimmer");
    rh::SceneObject& panel = *page.findDescendant("Panel");
    const rh::CanvasRect reference = rh::uiCanvasRect(panel);
    for (rh::Vec2 screen : kScreens) {
        SCOPED_TRACE(std::to_string(screen.x) + " x " + std::to_string(screen.y));
        rh::setUiScreenSize(w, screen);
        rh::CanvasRect d = rh::uiCanvasRect(dimmer);
        EXPECT_NEAR(d.min.x, -screen.x / 2, 0.01f);
        EXPECT_NEAR(d.max.y, screen.y / 2, 0.01f);
        EXPECT_NEAR(d.extent().x, screen.x, 0.01f);
        EXPECT_NEAR(d.extent().y, screen.y, 0.01f);
        rh::CanvasRect p = rh::uiCanvasRect(panel);
        if (rh::uiTall(w)) {  // sized to the window's width less the margins
            EXPECT_NEAR(p.min.x, -screen.x / 2 + 32, 0.01f);
            EXPECT_NEAR(p.max.x, screen.x / 2 - 32, 0.01f);
        } else {
            EXPECT_NEAR(p.min.x, reference.min.x, 0.01f);
            EXPECT_NEAR(p.max.y, reference.max.y, 0.01f);
        }
        // The page's own buttons are still pressed where they are.
        EXPECT_TRUE(rh::pressButtonByName(w, "Sounds").pressed);
    }
    rh::setUiScreenSize(w, rh::kReferenceCanvasSize);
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
