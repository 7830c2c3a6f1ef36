// Button press and attention effects, the coin counter's label and the kept back-button object.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/ui_layout.hpp"
#include "engine/ui/ui_pointer.hpp"
#include "engine/ui/widgets.hpp"
#include "game/frontend/button_effects.hpp"
#include "game/frontend/coin_counter.hpp"
#include "game/state/static_variables.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

// Runs the effects in a real World by stepping fixed-length frames and sampling the object's scale
// or label text after them. Timings are therefore read as sample positions: with a step of dt,
// s[i] is the state at (i + 1) * dt. Presses go through the pointer at the button's centre, and
// the world's tween list tells a resting button from one that merely happens to be at full size.
// The coin tests add a preferences store in a temporary directory to the same fixture.
constexpr float kEps = 1e-3f;

class ButtonEffectTest : public ::testing::Test {
  protected:
    // Static fields outlive a test, so they are reset before the next one reads them.
    void SetUp() override { StaticVariables::resetPlainFields(); }

    rh::SceneObject& makeButton(const std::string& name) {
        rh::SceneObject& b = world.createUiObject(name, &canvas);
        b.ui().size = {200, 80};
        b.add<rh::UiImage>();
        b.add<rh::UiButton>();
        return b;
    }
    void pointerDown(rh::SceneObject& b) { pointer.down(world, rh::uiCanvasRect(b).centre()); }
    void pointerUp(rh::SceneObject& b) { pointer.up(world, rh::uiCanvasRect(b).centre()); }
    // Scale x after each of `frames` frames.
    std::vector<float> scales(rh::SceneObject& o, int frames, float dt) {
        // Steps the whole world, so effects on other objects advance too. Nothing is sampled
        // before the first frame.
        std::vector<float> out;
        for (int i = 0; i < frames; ++i) {
            world.frame(dt);
            out.push_back(o.localScale().x);
        }
        return out;
    }

    rh::World world;
    // Initialised from world, so world must stay declared above it.
    rh::SceneObject& canvas = world.createUiObject("Canvas");
    rh::UiPointer pointer;
};

// --- press effect ------------------------------------------------------------------------------

TEST_F(ButtonEffectTest, PressSwellsToATenthMoreHoldsAndSpringsBackByFifteenHundredths) {
    rh::SceneObject& b = makeButton("Play");
    b.add<ButtonClickAnimation>();
    b.setLocalScale({0.7f, 0.7f, 0.7f});  // left over from another tween: the press starts at 1
    pointerDown(b);
    // Checked before any frame has run: the press itself resets the scale, not the first tween
    // update.
    EXPECT_EQ(b.localScale(), (rh::Vec3{1, 1, 1}));
    pointerUp(b);  // release adds nothing

    const std::vector<float> s = scales(b, 20, 0.01f);  // s[i] is at (i + 1) * 0.01 s
    // The swell adds 0.1 over 0.05 s, so at 0.02 s the scale is 1 + 0.1 * 0.02 / 0.05 = 1.04. An
    // eased curve would miss this value.
    EXPECT_NEAR(s[1], 1.04f, kEps) << "linear swell";
    for (int i = 4; i < 9; ++i) EXPECT_NEAR(s[i], 1.1f, kEps) << "held at " << (i + 1) * 0.01f;
    // These samples cover 0.11 to 0.14 s, inside the spring-back that runs from 0.10 to 0.15 s.
    // Sample 9, at 0.10 s, is left unchecked because it falls on the boundary between hold and
    // spring-back.
    EXPECT_LT(*std::min_element(s.begin() + 10, s.begin() + 14), 1.0f) << "springs past full";
    for (std::size_t i = 14; i < s.size(); ++i) EXPECT_NEAR(s[i], 1, 1e-5f) << "back at full";
    EXPECT_NEAR(b.localScale().z, 1, 1e-5f);
}

TEST_F(ButtonEffectTest, SecondPressRestartsTheEffectAndADisabledOneGivesNone) {
    rh::SceneObject& b = makeButton("Play");
    b.add<ButtonClickAnimation>();
    pointerDown(b);
    pointerUp(b);
    scales(b, 5, 0.01f);
    ASSERT_NEAR(b.localScale().x, 1.1f, kEps);

    // 0.05 s after the first press: back to full size and the whole effect again. The first
    // press's spring-back (due 0.1 s after it) must not cut the second hold short.
    pointerDown(b);
    pointerUp(b);
    EXPECT_EQ(b.localScale(), (rh::Vec3{1, 1, 1}));
    // Time now counts from the second press. The first press's spring-back would fall due at 0.05
    // s here, which is s[4], so the hold check from s[4] to s[8] would catch it.
    const std::vector<float> s = scales(b, 16, 0.01f);
    EXPECT_NEAR(s[1], 1.04f, kEps);
    for (int i = 4; i < 9; ++i) EXPECT_NEAR(s[i], 1.1f, kEps) << "held at " << (i + 1) * 0.01f;
    EXPECT_NEAR(s[15], 1, 1e-5f);

    rh::SceneObject& locked = makeButton("LockedPlay");
    locked.add<ButtonClickAnimation>().setEnabled(false);
    pointerDown(locked);
    // Sampled while the pointer is still down, so the press alone is shown to have no effect.
    const std::vector<float> still = scales(locked, 10, 0.01f);
    pointerUp(locked);
    for (float v : still) EXPECT_EQ(v, 1);
    EXPECT_FALSE(world.tweens().isTweening(locked));
}

// --- attention effect --------------------------------------------------------------------------

TEST_F(ButtonEffectTest, AttentionEffectBeginsAfterItsDelayAndRepeatsWithoutEnd) {
    struct Case {
        bool isScaling;
        int periodFrames;  // ping-pong: 0.5 s there and 0.5 s back; punch: 0.5 s
    };
    constexpr float dt = 0.02f;
    for (Case c : {Case{true, 50}, Case{false, 25}}) {
        SCOPED_TRACE(c.isScaling ? "pulse" : "punch");
        rh::SceneObject& b = makeButton("Offer");
        // Inactive while the component is added, so isScaling is already chosen when activation
        // starts the effect.
        b.setActive(false);
        auto& fx = b.add<ButtonHighLightScript>();
        fx.isScaling = c.isScaling;
        b.setActive(true);

        const std::vector<float> s = scales(b, 200, dt);  // 4 s
        // The last sample checked is s[10] at 0.22 s. Those at 0.24 and 0.26 s straddle the delay
        // and are skipped, leaving a frame of slack on either side.
        for (int i = 0; i < 11; ++i) EXPECT_EQ(s[i], 1) << "before the 0.25 s delay";
        EXPECT_NE(s[13], 1) << "begun by 0.28 s";
        EXPECT_NEAR(*std::max_element(s.begin(), s.end()), 1.1f, 0.01f);
        if (c.isScaling) {  // a punch rings below full size; the pulse turns at it
            EXPECT_NEAR(*std::min_element(s.begin() + 13, s.end()), 1.0f, 0.01f);
        }
        // Compares a sample with the one a full period later, starting at 0.42 s, when the effect
        // is under way. For the pulse, s[20] is matched with s[70]; for the punch, with s[45]. The
        // bound keeps the later index within the 200 samples.
        for (std::size_t i = 20; i + c.periodFrames < s.size(); ++i)
            ASSERT_NEAR(s[i], s[i + c.periodFrames], 1e-3f) << "period broken at frame " << i;
        world.destroy(b);
        world.frame(dt);
    }
}

TEST_F(ButtonEffectTest, AttentionEffectStopsWithItsElementAndSurvivesPresses) {
    rh::SceneObject& b = makeButton("Offer");
    auto& fx = b.add<ButtonHighLightScript>();
    fx.isScaling = true;
    b.add<ButtonClickAnimation>();

    // Deactivated within the delay: the effect never begins.
    scales(b, 5, 0.02f);
    b.setActive(false);
    // One second is well past the 0.25 s delay, so a start that was still pending would have shown
    // by now.
    scales(b, 50, 0.02f);
    EXPECT_FALSE(world.tweens().isTweening(b));
    EXPECT_EQ(b.localScale(), (rh::Vec3{1, 1, 1}));

    // Active again: it begins, and a press plays over it without ending it.
    b.setActive(true);
    scales(b, 30, 0.02f);
    ASSERT_TRUE(world.tweens().isTweening(b));
    pointerDown(b);
    pointerUp(b);
    const std::vector<float> after = scales(b, 40, 0.02f);
    EXPECT_TRUE(world.tweens().isTweening(b));
    // The first ten samples are skipped because they reach 0.2 s, after the press effect has ended
    // at 0.15 s. The remaining 0.6 s is more than half of the one-second pulse, so the swing
    // measured there must come from the pulse.
    EXPECT_GT(*std::max_element(after.begin() + 10, after.end()) -
                  *std::min_element(after.begin() + 10, after.end()),
              0.05f)
        << "still pulsing after the press";

    // Deactivated mid-pulse: stopped and back at the size it started from.
    b.setActive(false);
    // No frame runs in between: deactivation itself must end the tween and restore the scale.
    EXPECT_FALSE(world.tweens().isTweening(b));
    EXPECT_EQ(b.localScale(), (rh::Vec3{1, 1, 1}));
}

// --- coin counter ------------------------------------------------------------------------------

class ButtonEffectCoinCounter : public ButtonEffectTest {
  protected:
    void SetUp() override {
        ButtonEffectTest::SetUp();
        // The world gets a plain pointer, while the fixture keeps ownership of the store.
        world.setService<rh::Prefs>(prefs.get());
    }
    TempDir tmp;
    // Opened inside tmp, so it must stay declared after it. Destruction runs in reverse, closing
    // the store before the directory object goes.
    std::unique_ptr<rh::Prefs> prefs = rh::Prefs::open(tmp.path() / "p.db");
};

TEST_F(ButtonEffectCoinCounter, LabelFollowsTheStoredBalanceAndIsWrittenOnlyOnChange) {
    rh::SceneObject& o = world.createUiObject("Coins", &canvas);
    auto& label = o.add<rh::UiLabel>();
    label.text = "000";
    auto& counter = o.add<UpdateCoinCount>();
    counter._CoinText = &label;

    world.frame(0.02f);
    EXPECT_EQ(label.text, "100") << "the first frame shows the default balance";
    for (int balance : {0, 12500, 7, 2147483647}) {
        StaticVariables::iTotalCoins = balance;
        world.frame(0.02f);
        EXPECT_EQ(label.text, std::to_string(balance));
        EXPECT_EQ(counter.currentCoinVal, balance);
    }
    prefs->setInt("GRVL_CoinCount", 640);  // a change from anywhere is picked up
    world.frame(0.02f);
    EXPECT_EQ(label.text, "640");

    label.text = "stale";
    world.frame(0.02f);
    EXPECT_EQ(label.text, "stale") << "unchanged balance: label not rewritten";
    // OnAwake writes the label even though the balance is still 640, unlike the frame update
    // above.
    counter.OnAwake();
    EXPECT_EQ(label.text, "640");
}

TEST_F(ButtonEffectCoinCounter, FirstFrameWritesEvenTheStartMarkerAndAMissingLabelIsReportedOnce) {
    StaticVariables::iTotalCoins = -1;
    rh::SceneObject& o = world.createUiObject("Coins", &canvas);
    auto& label = o.add<rh::UiLabel>();
    label.text = "placeholder";
    o.add<UpdateCoinCount>()._CoinText = &label;
    world.frame(0.02f);
    EXPECT_EQ(label.text, "-1");

    rh::LogCapture log;
    world.createUiObject("Loose", &canvas).add<UpdateCoinCount>();
    for (int i = 0; i < 3; ++i) {
        // The balance differs on all three frames, giving the counter a reason to write each time,
        // yet the missing label is logged once.
        StaticVariables::iTotalCoins = 10 + i;
        world.frame(0.02f);
    }
    EXPECT_EQ(log.count("UpdateCoinCount on Canvas/Loose: _CoinText is not set"), 1u);
}

// --- kept back button --------------------------------------------------------------------------

TEST_F(ButtonEffectTest, BackButtonObjectOutlivesTheSceneThatMadeIt) {
    world.registerScene("Menu", [](rh::World& w) {
        rh::SceneObject& root = w.createUiObject("BackKeyRoot");
        w.createUiObject("BackButton", &root).add<BackButtonScript>();
        w.createObject("MenuOnly");
    });
    world.registerScene("Game", [](rh::World& w) { w.createObject("GameOnly"); });
    ASSERT_TRUE(world.loadSceneNow("Menu"));
    ASSERT_TRUE(world.loadScene("Game"));
    world.frame(0.02f);
    EXPECT_NE(world.find("BackKeyRoot/BackButton"), nullptr);
    // Shows that the menu scene really was unloaded, so the back button's survival is not just a
    // scene switch that failed to happen.
    EXPECT_EQ(world.find("MenuOnly"), nullptr);
    EXPECT_NE(world.find("GameOnly"), nullptr);
}

}  // namespace
