// Tween end values, easing curves at sample points, loops and removal.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/world.hpp"

using namespace rh;

namespace {

TEST(EasingTest, CurvesAtSamplePoints) {
    struct Case {
        Ease ease;
        float t, expected;
    };
    // Expected values are worked out by hand. EaseInOutQuad at 0.25 is 2 x 0.25² = 0.125, and at
    // 0.75 it mirrors to 1 - 0.125 = 0.875. EaseOutBack at 0.5 is about 1 - 0.338 + 0.425 = 1.088,
    // already past the end value.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::EaseInOutQuad, 0.25f, 0.125f},
        {Ease::EaseInOutQuad, 0.75f, 0.875f},
        {Ease::EaseOutSine, 0.5f, std::sin(kPi / 4)},
        {Ease::EaseOutCubic, 0.5f, 0.875f},
        {Ease::EaseOutBack, 0.5f, 1 + 2.70158f * -0.125f + 1.70158f * 0.25f},
        {Ease::EaseOutExpo, 0.5f, 1 - std::pow(2.f, -5.f)},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(applyEase(c.ease, c.t), c.expected, 1e-5) << easeName(c.ease);
        // The ends are compared exactly, so that a tween starts and finishes on its given values.
        // The exponential curve alone would stop at 1 - 2^-10, about 0.999.
        EXPECT_EQ(applyEase(c.ease, 0), 0) << easeName(c.ease);
        EXPECT_EQ(applyEase(c.ease, 1), 1) << easeName(c.ease);
    }
    EXPECT_GT(applyEase(Ease::EaseOutBack, 0.8f), 1.f) << "overshoots";
    EXPECT_EQ(kDefaultEase, Ease::EaseOutExpo);
}

class TweenTest : public ::testing::Test {
  protected:
    void run(int frames) {
        // Each frame is a tenth of a second, so run(5) means half a second.
        for (int i = 0; i < frames; ++i) world.frame(0.1f);
    }
    World world;
    // Must stay below world, because members are initialised in declaration order and this one
    // calls into it.
    SceneObject& obj = world.createObject("o");
};

TEST_F(TweenTest, MoveReachesItsEndValueWithDelayAndDefaultEasing) {
    obj.setLocalPosition({1, 2, 3});
    bool done = false;
    // The move takes 15 frames in total: 5 of delay, then 10 from x = 1 to 11.
    world.tweens().moveX(obj, 11, 1.0f).delay(0.5f).onComplete([&] { done = true; });
    run(5);  // 0.5 s: the delay has just passed
    EXPECT_NEAR(obj.localPosition().x, 1, 1e-3);
    run(5);  // 0.5 s into the tween: easeOutExpo(0.5)
    // The default curve gives 0.96875 at the half-way point, so x is about 10.69 here.
    EXPECT_NEAR(obj.localPosition().x, 1 + 10 * applyEase(Ease::EaseOutExpo, 0.5f), 1e-3);
    EXPECT_FALSE(done);
    run(5);
    EXPECT_FLOAT_EQ(obj.localPosition().x, 11);
    EXPECT_FLOAT_EQ(obj.localPosition().y, 2) << "other axes untouched";
    EXPECT_TRUE(done);
    EXPECT_FALSE(world.tweens().isTweening(obj));
}

TEST_F(TweenTest, WorldSpaceMoveOfAChild) {
    auto& parent = world.createObject("p");
    parent.setLocalPosition({100, 0, 0});
    auto& child = world.createObject("c", &parent);
    // Half of the 0.2 s gives y = 2.5. The parent is shifted along x only, and the last check
    // shows that the child keeps that shift.
    world.tweens().moveY(child, 5, 0.2f).world().ease(Ease::Linear);
    run(1);
    EXPECT_NEAR(child.worldPosition().y, 2.5f, 1e-4);
    run(1);
    EXPECT_NEAR(child.worldPosition().y, 5, 1e-4);
    EXPECT_NEAR(child.worldPosition().x, 100, 1e-4);
}

TEST_F(TweenTest, ValueScaleAndPunchScale) {
    std::vector<float> values;
    world.tweens().value(obj, 0, 10, 0.4f).ease(Ease::Linear).onStep([&](float v) {
        values.push_back(v);
    });
    run(4);
    // Steps report the value after each frame has advanced, so the start value 0 is not among them
    // and the end value is.
    EXPECT_EQ(values, (std::vector<float>{2.5f, 5, 7.5f, 10}));

    world.tweens().scale(obj, {2, 2, 2}, 0.3f);
    run(3);
    // An exact comparison: the last step must land on the end value itself, because the punch
    // below takes this scale of 2 as its rest.
    EXPECT_EQ(obj.localScale(), (Vec3{2, 2, 2}));

    world.tweens().punchScale(obj, {1, 1, 1}, 1.0f);
    run(1);
    EXPECT_GT(obj.localScale().x, 2.5f) << "the punch swells early";
    run(9);
    EXPECT_FLOAT_EQ(obj.localScale().x, 2) << "and comes back to rest";
}

TEST_F(TweenTest, PingPongAndLoopPasses) {
    // The count is in legs, not round trips: 2 means out and back, 2 s altogether. Frame 5 is
    // half-way out, frame 15 half-way back, and by frame 25 the tween has ended.
    world.tweens().moveX(obj, 10, 1.0f).ease(Ease::Linear).loop(LoopType::PingPong, 2);
    run(5);
    EXPECT_NEAR(obj.localPosition().x, 5, 1e-3);
    run(10);
    EXPECT_NEAR(obj.localPosition().x, 5, 1e-3) << "half-way back";
    run(10);
    EXPECT_NEAR(obj.localPosition().x, 0, 1e-3) << "an even number of legs ends at the start";
    EXPECT_FALSE(world.tweens().isTweening(obj));

    auto& spinner = world.createObject("s");
    // Without a count the loop does not end. After 13 frames it is 0.3 s into its second pass,
    // which began again at 0.
    world.tweens().moveZ(spinner, 1, 1.0f).ease(Ease::Linear).loop(LoopType::Loop);
    run(13);
    EXPECT_NEAR(spinner.localPosition().z, 0.3f, 1e-3);
    EXPECT_TRUE(world.tweens().isTweening(spinner));
}

TEST_F(TweenTest, RemovingAllTweensOfAnElementStopsThemWithoutCompleting) {
    auto& other = world.createObject("other");
    bool completed = false;
    world.tweens().moveX(obj, 10, 1).onComplete([&] { completed = true; });
    world.tweens().scale(obj, {3, 3, 3}, 1);
    world.tweens().moveX(other, 10, 0.5f);
    run(2);
    float x = obj.localPosition().x;
    // Cancelling by target stops both the move and the scale of obj. It leaves x where the two
    // frames brought it, neither restoring the start nor jumping to the end, while the other
    // object's tween goes on to finish.
    world.tweens().cancelAll(obj);
    run(10);
    EXPECT_FLOAT_EQ(obj.localPosition().x, x);
    EXPECT_FALSE(completed);
    EXPECT_FLOAT_EQ(other.localPosition().x, 10);
}

TEST_F(TweenTest, ATweenDiesWithItsTarget) {
    int steps = 0;
    world.tweens().value(obj, 0, 1, 1).onStep([&](float) { ++steps; });
    run(2);
    // The tween lasts 1 s and has run for 0.2 s. Once its target is destroyed, the step callback
    // must not be called again and the tween must leave the list.
    world.destroy(obj);
    run(5);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(world.tweens().count(), 0u);
}

}  // namespace
