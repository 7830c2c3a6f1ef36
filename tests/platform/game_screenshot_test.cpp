// The real game renders its main menu and a level under Mesa's software GL (SDL's offscreen
// driver): both pictures show something and differ from each other.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "tests/support/run_process.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

// Spread of the pixel values; a blank picture has none.
double pixelSpread(SDL_Surface* s) {
    // RGBA32 puts the bytes in R, G, B, A order on any platform, so p[0] to p[2] are the colours
    // whatever format the PNG loaded in.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    const auto* px = static_cast<const Uint8*>(rgba->pixels);
    double sum = 0, sq = 0;
    std::size_t n = 0;
    // Every fourth row and column is enough: a 1280 x 720 picture gives 320 x 180 = 57600 samples.
    for (int y = 0; y < rgba->h; y += 4)
        for (int x = 0; x < rgba->w; x += 4) {
            // The pitch is in bytes and may include padding, so rows are stepped by it rather than
            // by width times four.
            const Uint8* p = px + y * rgba->pitch + x * 4;
            double v = p[0] + p[1] + p[2];
            sum += v;
            sq += v * v;
            ++n;
        }
    SDL_FreeSurface(rgba);
    double mean = sum / static_cast<double>(n);
    // Standard deviation as the root of the mean square minus the squared mean. Half the samples
    // at 0 and half at 765 give 382.5; one flat colour gives 0.
    return std::sqrt(sq / static_cast<double>(n) - mean * mean);
}

// Averages the summed channel differences per sampled pixel, from 0 to 765: (10, 20, 30) against
// (40, 20, 10) adds 30 + 0 + 20 = 50. Only the area both pictures share is compared.
double meanDifference(SDL_Surface* a, SDL_Surface* b) {
    SDL_Surface* ra = SDL_ConvertSurfaceFormat(a, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_Surface* rb = SDL_ConvertSurfaceFormat(b, SDL_PIXELFORMAT_RGBA32, 0);
    double diff = 0;
    std::size_t n = 0;
    for (int y = 0; y < std::min(ra->h, rb->h); y += 4)
        for (int x = 0; x < std::min(ra->w, rb->w); x += 4) {
            const Uint8* p = static_cast<const Uint8*>(ra->pixels) + y * ra->pitch + x * 4;
            const Uint8* q = static_cast<const Uint8*>(rb->pixels) + y * rb->pitch + x * 4;
            for (int c = 0; c < 3; ++c) diff += std::abs(p[c] - q[c]);
            ++n;
        }
    SDL_FreeSurface(ra);
    SDL_FreeSurface(rb);
    return diff / static_cast<double>(n);
}

TEST(GameScreenshotTest, MainMenuAndALevelRender) {
    TempDir dir;
    const auto menu = dir.path() / "menu.png", level = dir.path() / "level.png";
    const auto script = dir.path() / "shots.txt";
    // The temporary stream closes at the end of this statement, so the whole script is on disk
    // before the game starts.
    std::ofstream(script) << "load MenuScene\nseconds 2.5\nscreenshot " << menu.string()
                          << "\nload RidgeTheme\nframes 30\nscreenshot " << level.string() << "\n";
    // The final 0 keeps a driver already chosen in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The stand-alone services, as the README's pictures: no advert covers the menu.
    ProcessResult r = runGame({"--fallback-services", "--data-dir", (dir.path() / "data").string(),
                               "--assets", RH_TEST_ASSETS_DIR, "--script", script.string()});
    // Skips only when the run failed before any screenshot succeeded; a failure after the first
    // one still fails the test below.
    if (r.exitCode != 0 && r.out.find("ok screenshot") == std::string::npos)
        GTEST_SKIP() << "no GL window on this machine: " << r.out;
    ASSERT_EQ(r.exitCode, 0) << r.out;
    SDL_Surface* a = IMG_Load(menu.c_str());
    SDL_Surface* b = IMG_Load(level.c_str());
    ASSERT_TRUE(a && b) << IMG_GetError();
    EXPECT_EQ(a->w, 1280);
    EXPECT_EQ(a->h, 720);
    EXPECT_GT(pixelSpread(a), 10) << "the menu picture is blank";
    EXPECT_GT(pixelSpread(b), 10) << "the level picture is blank";
    EXPECT_GT(meanDifference(a, b), 20) << "the two pictures are alike";
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
}

// A script without --headless steps the windowed loop: every frame is presented (the game
// reports its first presented frame on the descriptor RH_FIRST_FRAME_FD names).
TEST(GameScreenshotTest, AScriptPresentsItsFramesInTheWindow) {
    TempDir dir;
    const auto script = dir.path() / "frames.txt", report = dir.path() / "first-frame";
    std::ofstream(script) << "load MenuScene\nframes 3\n";
    // Creates the report empty, so it can be read back even if nothing is ever written to it.
    int fd = open(report.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    // Descriptor 9 must match the number put in RH_FIRST_FRAME_FD. A dup2 copy has close-on-exec
    // cleared, so it survives into an executed program.
    ASSERT_EQ(dup2(fd, 9), 9);
    close(fd);
    setenv("RH_FIRST_FRAME_FD", "9", 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ProcessResult r = runGame({"--data-dir", (dir.path() / "data").string(), "--assets",
                               RH_TEST_ASSETS_DIR, "--script", script.string()});
    // Environment and descriptors belong to the whole test process, so both are undone before any
    // assertion can leave the test early.
    unsetenv("RH_FIRST_FRAME_FD");
    close(9);
    if (r.exitCode != 0 && r.out.find("ok frame") == std::string::npos)
        GTEST_SKIP() << "no GL window on this machine: " << r.out;
    ASSERT_EQ(r.exitCode, 0) << r.out;
    std::stringstream reported;
    // Streaming an empty file only sets the stream's fail bit; str() is then still empty, which is
    // what the check looks for.
    reported << std::ifstream(report).rdbuf();
    EXPECT_FALSE(reported.str().empty()) << "no frame was presented";
}

}  // namespace
