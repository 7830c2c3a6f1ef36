// The UI is drawn at the window's own resolution whatever the 3D view's render scale: the settings
// page over the menu's 3D backdrop, pictured at High (the window's scale) and at Low (half of it),
// has the same pixels on its opaque buttons, text included, while the 3D view behind changed.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "tests/support/run_process.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

struct Box {
    int x0, y0, x1, y1;  // pixels, top-left origin
};

// Mean absolute difference of the colour channels inside the box, and the number of pixels that
// differ at all.
std::pair<double, int> compare(SDL_Surface* a, SDL_Surface* b, Box box) {
    SDL_Surface* ra = SDL_ConvertSurfaceFormat(a, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_Surface* rb = SDL_ConvertSurfaceFormat(b, SDL_PIXELFORMAT_RGBA32, 0);
    double diff = 0;
    int differing = 0, n = 0;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x) {
            const Uint8* p = static_cast<const Uint8*>(ra->pixels) + y * ra->pitch + x * 4;
            const Uint8* q = static_cast<const Uint8*>(rb->pixels) + y * rb->pitch + x * 4;
            int d = 0;
            for (int c = 0; c < 3; ++c) d += std::abs(p[c] - q[c]);
            diff += d;
            differing += d != 0;
            ++n;
        }
    SDL_FreeSurface(ra);
    SDL_FreeSurface(rb);
    return {diff / n, differing};
}

}  // namespace

TEST(RenderScale, TheUiKeepsTheWindowsResolutionAtHalfScale) {
    TempDir dir;
    const auto high = dir.path() / "high.png", low = dir.path() / "low.png";
    const auto script = dir.path() / "shots.txt";
    std::ofstream(script) << "display quality High\nwait-state Menu 20\nseconds 3.5\n"
                             "press DailyBonusClose\nseconds 1\npress Settings\n"
                             "wait-state Settings 10\nseconds 1.5\nscreenshot "
                          << high.string() << "\ndisplay quality Low\nframes 2\nscreenshot "
                          << low.string() << "\ndisplay\n";
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ProcessResult r =
        runGame({"--fallback-services", "--data-dir", (dir.path() / "data").string(), "--assets",
                 RH_TEST_ASSETS_DIR, "--window", "1280x720", "--script", script.string()});
    if (r.exitCode != 0 && r.out.find("ok screenshot") == std::string::npos)
        GTEST_SKIP() << "no GL window on this machine: " << r.out;
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("level Low render-scale 0.50"), std::string::npos) << r.out;
    SDL_Surface* a = IMG_Load(high.c_str());
    SDL_Surface* b = IMG_Load(low.c_str());
    ASSERT_TRUE(a && b) << IMG_GetError();
    ASSERT_EQ(a->w, 1280);
    ASSERT_EQ(b->h, 720);
    // Inside the sound button ("Sound On" on an opaque face) and the fullscreen row ("Off").
    const Box sound{200, 222, 560, 262}, fullscreen{700, 330, 1100, 372};
    for (Box box : {sound, fullscreen}) {
        const auto [mean, differing] = compare(a, b, box);
        EXPECT_EQ(differing, 0) << "UI pixels changed with the render scale (mean " << mean << ")";
    }
    // The backdrop's 3D view behind the page (under the panel) is drawn at another scale.
    EXPECT_GT(compare(a, b, {300, 510, 1000, 620}).first, 0.5);
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
}
