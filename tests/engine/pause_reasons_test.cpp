// The application pause by reasons, held game time (a full-screen advert) and the overlay
// services that run in every frame and may take a key before the game sees it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/world.hpp"

using namespace rh;

namespace {

// Counts the callbacks the world makes on one component, so a test can compare the counts before,
// during and after a pause or hold.
struct Recorder : Component {
    RH_COMPONENT(Recorder)
    std::vector<std::string> events;
    int ticks = 0, fixed = 0, scheduled = 0, resumed = 0;
    bool sawBack = false;
    void tick() override {
        ++ticks;
        // The flag sticks once set, because a press lasts one frame and the check comes after
        // several frames.
        sawBack = sawBack || world().input().pressed(Key::Back);
    }
    void fixedTick() override { ++fixed; }
    void onAppPause(bool paused) override { events.push_back(paused ? "pause" : "resume"); }
    void later() { ++scheduled; }
    Sequence waiting() {
        co_await Wait(0.5);
        ++resumed;
    }
};

TEST(PauseReasonsTest, TheGameResumesOnlyWhenNoReasonHolds) {
    World world;
    auto& r = world.createObject("r").add<Recorder>();
    world.setPauseReason("focus", true);
    world.setPauseReason("advert", true);
    // Holding "focus" a second time must not count up: the single release further down has to be
    // enough to drop it.
    world.setPauseReason("focus", true);
    EXPECT_EQ(r.events, std::vector<std::string>{"pause"});
    world.setPauseReason("advert", false);
    EXPECT_TRUE(world.applicationPaused()) << "the window still has no focus";
    world.setPauseReason("focus", false);
    world.setPauseReason("focus", false);
    EXPECT_EQ(r.events, (std::vector<std::string>{"pause", "resume"}));
    // The plain pause switch is itself a reason, held under the name "application".
    world.setApplicationPaused(true);
    EXPECT_TRUE(world.pauseReasonHeld("application"));
}

TEST(PauseReasonsTest, HeldGameTimeStandsStillWhileOverlaysRunOnTheirOwnClock) {
    World world;
    world.registerScene("Next", [](World&) {});
    auto& r = world.createObject("r").add<Recorder>();
    r.schedule(&Recorder::later, 0.1);
    r.startSequence(r.waiting());
    int tweens = 0;
    world.tweens().value(r.object(), 0, 1, 0.2f).onStep([&tweens](float) { ++tweens; });
    double overlayTime = 0;
    world.addOverlayService([&](float dt) { overlayTime += dt; });
    world.frame(0.05f);
    // These counts come after one ordinary frame, so the checks below compare against a running
    // game and not against zeros.
    const int ticksBefore = r.ticks, fixedBefore = r.fixed, tweensBefore = tweens;
    const double timeBefore = world.time().time;

    world.setGameTimeHold("advert", true);
    auto load = world.loadSceneAsync("Next");
    // Sixty frames of 0.05 s make 3 s, far past the 0.1 s call, the 0.2 s tween and the 0.5 s
    // wait. Any leak of time into the game would show in the counts.
    for (int i = 0; i < 60; ++i) world.frame(0.05f);
    EXPECT_EQ(r.ticks, ticksBefore);
    EXPECT_EQ(r.fixed, fixedBefore);
    EXPECT_EQ(r.scheduled, 0);
    EXPECT_EQ(r.resumed, 0);
    EXPECT_EQ(tweens, tweensBefore);
    EXPECT_EQ(world.time().time, timeBefore);
    EXPECT_FALSE(load->done);
    // One frame before the hold and sixty during it reach the overlay service: 61 * 0.05 = 3.05 s.
    EXPECT_NEAR(overlayTime, 61 * 0.05, 1e-6);

    world.setGameTimeHold("advert", false);
    world.frame(0.05f);
    world.frame(0.05f);
    EXPECT_EQ(r.scheduled, 1) << "due 0.1 s of game time after it was scheduled";
    // Game time since the start is 0.05 + 2 * 0.05 = 0.15 s, enough for the 0.1 s call but short
    // of the 0.5 s wait.
    EXPECT_EQ(r.resumed, 0);
    EXPECT_NEAR(world.time().time, timeBefore + 0.1, 1e-6);
}

TEST(PauseReasonsTest, AnOverlayServiceCanTakeTheBackKeyBeforeTheGameReadsIt) {
    World world;
    auto& r = world.createObject("r").add<Recorder>();
    bool take = true, overlaySaw = false;
    world.addOverlayService([&](float) {
        Input& in = world.input();
        overlaySaw = overlaySaw || in.pressed(Key::Back);
        // Taking the press hides it from components ticked later in the same frame, which is why
        // r.sawBack stays false.
        if (take) in.consumePress(Key::Back);
    });
    world.input().keyDown(Key::Back);
    world.frame(0.05f);
    world.frame(0.05f);  // still held: not a new press
    EXPECT_TRUE(overlaySaw);
    EXPECT_FALSE(r.sawBack);
    world.input().keyUp(Key::Back);
    world.frame(0.05f);
    // With the service only looking on, a new press must reach the game, which shows that the
    // earlier silence came from consumePress.
    take = false;
    world.input().keyDown(Key::Back);
    world.frame(0.05f);
    EXPECT_TRUE(r.sawBack);
}

}  // namespace
