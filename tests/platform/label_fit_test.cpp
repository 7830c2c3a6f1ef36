// Every page in every shipped language, drawn by the GL renderer under SDL's offscreen driver
// (the null renderer of headless runs measures no text): each label's text must lie inside its
// box, and no word may be too wide for its box even at half the label's size (a word the label
// fitting cannot keep whole). Skips when no GL 3.3 context can be created.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/console/console.hpp"
#include "app/game_app.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/ui_pointer.hpp"
#include "game/gameplay/in_game_ui_handler.hpp"
#include "game/localisation/language_handler.hpp"
#include "platform/gl/gl_renderer.hpp"
#include "platform/gl/ui_pass.hpp"
#include "platform/sdl/ttf_library.hpp"
#include "platform/window/sdl_window.hpp"
#include "tests/support/game_fixture.hpp"

namespace {

// A walk over every page. "check NAME" draws one frame and checks its labels; "call NAME" runs
// one of the calls below; anything else is a console command.
const char* const kWalk[] = {
    "pref-set GRVL_UnlockedLevels int 5",  // the level page opens on level 5, which needs truck 2
    "wait-state Menu 10",
    "seconds 3.5",
    "check daily bonus",
    "press DailyBonusClose",
    "seconds 1",
    "check main menu",
    "press Rate",
    "wait-state Rate 5",
    "seconds 0.5",
    "check rate question",
    "press RateYes",
    "seconds 1",
    "check rate in the store",
    "press RateLater",
    "wait-state Menu 5",
    "seconds 1",
    "press Settings",
    "wait-state Settings 5",
    "seconds 0.5",
    "check settings",
    "press LanguageDropdown",
    "check settings with the language list",
    "key back",
    "frames 2",
    "press CoinShop",
    "wait-state Shop 5",
    "seconds 0.5",
    "check coin shop",
    "press Back",
    "wait-state Settings 5",
    "press Back",
    "wait-state Menu 5",
    // The menu's camera sinks into place first, so the daily bonus (still offered) opens before
    // the main menu takes presses again.
    "seconds 0.5",
    "press DailyBonusClose",
    "seconds 1",
    "press Play",
    "wait-state LevelSelection 5",
    "seconds 0.5",
    "check level page",
    "press Play",
    "wait-state VehicleSelection 5",
    "seconds 1",
    "check truck 1",
    "press Play",
    "frames 2",
    "check restriction popup",
    "press OK",
    "press Next",
    "frames 2",
    "check truck 2",
    "press Next",
    "frames 2",
    "check truck 3",
    "press Next",
    "frames 2",
    "check truck 4",
    "press Next",
    "frames 2",
    "check truck 5",
    "press Free",
    "wait-state FreeCash 5",
    "seconds 0.5",
    "check free cash",
    "press Back",
    "wait-state VehicleSelection 5",
    "seconds 0.5",
    "press Back",
    "wait-state LevelSelection 5",
    "press SwipePrev",
    "press SwipePrev",
    "press SwipePrev",
    "press SwipePrev",
    "seconds 0.5",
    "press Play",
    "wait-state VehicleSelection 5",
    "seconds 0.5",
    "press Play",
    "frames 12",
    "check loading page",
    "wait-state GamePlay 15",
    "seconds 0.5",
    "check driving, with the instructions",
    "key pause",
    "wait-state Pause 5",
    "seconds 0.5",
    "check pause",
    "press Resume",
    "wait-state GamePlay 5",
    "call time-out",
    "wait-state RetriveLevel 5",
    "seconds 0.5",
    "check resume offer",
    "press ResumeCancel",
    "wait-state LevelFail 5",
    "seconds 1.5",
    "check level failed",
    "load RidgeTheme",
    "wait-state GamePlay 15",
    "autopilot",
    "wait-state LevelComplete 400",
    "seconds 2",
    "check level complete",
    "set iSelectedLevel 5",
    "press Next",
    "seconds 0.5",
    "check share popup",
    "set iSelectedLevel 2",
    "call next",
    "seconds 0.5",
    "check rate popup",
};

struct Fonts {
    const rh::TtfLibrary* ttf = nullptr;
    TTF_Font* regular = nullptr;
    TTF_Font* bold = nullptr;
    bool open() {
        ttf = rh::runTimeLibrary<rh::TtfLibrary>(nullptr);
        if (!ttf || ttf->Init() != 0) return false;
        const std::string dir = std::string(RH_TEST_ASSETS_DIR) + "/fonts/";
        regular = ttf->OpenFont((dir + "DejaVuSans.ttf").c_str(), 32);
        bold = ttf->OpenFont((dir + "DejaVuSans-Bold.ttf").c_str(), 32);
        return regular && bold;
    }
    ~Fonts() {
        if (!ttf) return;
        if (regular) ttf->CloseFont(regular);
        if (bold) ttf->CloseFont(bold);
        ttf->Quit();
    }
    // The widest word of the text at a pixel size.
    int widestWord(const std::string& text, int pixelSize, bool isBold) const {
        TTF_Font* font = isBold ? bold : regular;
        ttf->SetFontSize(font, pixelSize);
        int widest = 0;
        std::istringstream words(text);
        for (std::string w; words >> w;) {
            int width = 0, height = 0;
            if (ttf->SizeUTF8(font, w.c_str(), &width, &height) == 0)
                widest = std::max(widest, width);
        }
        return widest;
    }
};

class LabelFitTest : public GameFixture {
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
        if (!window || !renderer || !fonts.open()) GTEST_SKIP() << "no GL window here: " << error;
        renderer->setViewport(window->viewport());
        renderer->uiPass().recordLabels(true);
    }
    void TearDown() override { game.reset(); }

    // Draws a frame and lists every label whose text leaves its box or has a word too wide.
    void check(const std::string& language, const std::string& page,
               std::vector<std::string>& faults) {
        rh::World& world = game->world();
        world.setRenderer(renderer.get());
        game->frame();
        world.setRenderer(nullptr);
        const float s = renderer->viewport().scale();
        EXPECT_FALSE(renderer->uiPass().drawnLabels().empty())
            << language << ", " << page << ": no label was drawn";
        constexpr float kSlack = 1.5f;  // canvas units: the text is snapped to whole pixels
        for (const rh::UiPass::DrawnLabel& l : renderer->uiPass().drawnLabels()) {
            const rh::CanvasRect& box = l.box;
            const rh::CanvasRect& t = l.drawn;
            const bool inside = t.min.x >= box.min.x - kSlack && t.max.x <= box.max.x + kSlack &&
                                t.min.y >= box.min.y - kSlack && t.max.y <= box.max.y + kSlack;
            const int smallest = std::max(4, l.pixelSize / 2);
            const bool wordsFit =
                l.wrapPixels <= 0 || fonts.widestWord(l.text, smallest, l.bold) <= l.wrapPixels;
            if (inside && wordsFit) continue;
            std::ostringstream f;
            f << language << ", " << page << ": " << l.object->path() << " '" << l.text << "' "
              << (inside ? "has a word too wide at half size" : "leaves its box") << " (text "
              << std::lround(t.extent().x) << "x" << std::lround(t.extent().y) << ", box "
              << std::lround(box.extent().x) << "x" << std::lround(box.extent().y) << ", "
              << std::lround(s * 100) << "% scale)";
            faults.push_back(f.str());
        }
    }

    std::unique_ptr<rh::SdlWindow> window;
    std::unique_ptr<rh::GlRenderer> renderer;
    Fonts fonts;
};

TEST_F(LabelFitTest, EveryPageInEveryLanguageKeepsItsTextsInsideTheirBoxes) {
    std::vector<std::string> faults;
    for (const char* language : {"English", "Spanish", "French", "German", "Russian"}) {
        SCOPED_TRACE(language);
        startGame();
        ASSERT_TRUE(LanguageHandler::Instance()->SetLanguageIndex(language));
        std::ostringstream out;
        ScriptConsole console(*game, out);
        std::string page = "start-up";
        check(language, page, faults);
        for (const std::string line : kWalk) {
            if (line.rfind("check ", 0) == 0) {
                check(language, line.substr(6), faults);
            } else if (line == "call time-out") {
                InGameUIHandler::Instance()->CheckForResumePoint(true);
            } else if (line == "call next") {
                InGameUIHandler::Instance()->OnNextClick();
            } else {
                ASSERT_TRUE(console.execute(line)) << line << "\n" << out.str();
            }
        }
    }
    std::string all;
    for (const std::string& f : faults) all += f + "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " labels do not fit:\n" << all;
}

}  // namespace
