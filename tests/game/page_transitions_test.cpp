// Page entry and exit animations: when the page takes the input, where its elements come to rest,
// that every opening replays from the same start, and that the latest transition of a page wins.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/log.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/widgets.hpp"
#include "game/frontend/level_selection_animation_handler.hpp"
#include "game/frontend/menu_animation_handler.hpp"
#include "game/state/static_variables.hpp"

namespace {

// One simulated frame, 50 to the second. A wait can end only on a frame, so each wait in a
// sequence may run up to this much over its written length, and the time limits below allow for
// that.
constexpr float kDt = 0.02f;
constexpr float kEps = 1e-3f;

// Begins the animators' sequences on itself, as the page controllers do.
struct PageController : rh::Component {
    RH_COMPONENT(PageController)
};

class PageTransitionTest : public ::testing::Test {
  protected:
    // The game state is static and outlives each test. Left at an old value, it could satisfy
    // expectStateAfter before a single frame had run.
    void SetUp() override {
        StaticVariables::resetPlainFields();
        StaticVariables::mGameState = eGAMESTATE::None;
    }

    // A UI element resting at `rest`; anchored to the top-right corner when `corner` is set, so
    // that its local and anchored positions differ.
    rh::SceneObject& element(const std::string& name, rh::SceneObject& parent, rh::Vec2 rest,
                             bool corner = false) {
        rh::SceneObject& o = world.createUiObject(name, &parent);
        if (corner) o.ui().anchorMin = o.ui().anchorMax = {1, 1};
        o.ui().anchoredPosition = rest;
        return o;
    }

    // Frames until `done` holds (at most `limit` seconds); the seconds they took.
    float runUntil(const std::function<bool()>& done, float limit = 10) {
        // The condition is tested before the first frame, so one that already holds gives 0.
        // Running out of time is not reported: the caller has to check the condition again, as
        // expectStateAfter does.
        float t = 0;
        while (!done() && t < limit) {
            world.frame(kDt);
            t += kDt;
        }
        return t;
    }
    void runFor(float seconds) {
        // A condition that never holds makes the limit the run time, rounded up to whole frames;
        // 0.04 s is two frames.
        runUntil([] { return false; }, seconds);
    }

    // The state arrives no earlier than the written timeline and at most one frame late per wait.
    void expectStateAfter(eGAMESTATE state, float nominal, int waits) {
        // Time counts from this call, so it has to follow the start of the sequence directly, or
        // the caller subtracts what has already run. The state must hold another value beforehand.
        float t = runUntil([state] { return StaticVariables::mGameState == state; });
        EXPECT_EQ(StaticVariables::mGameState, state);
        EXPECT_GE(t, nominal - kEps) << "state set early";
        // With a nominal 1.8 s and 11 waits, the state may arrive up to 1.8 + 11 x 0.02 = 2.02 s.
        EXPECT_LE(t, nominal + waits * kDt + kEps) << "state set late";
    }

    // Has to be declared before the two references below: members are initialised in order, and
    // both create their objects in this world.
    rh::World world;
    rh::SceneObject& canvas = world.createUiObject("Canvas");
    // Sequences run on an object outside the page, because the exit animation deactivates the page
    // itself.
    PageController& controller = world.createObject("Controller").add<PageController>();
};

// --- generic page animator ---------------------------------------------------------------------

struct GenericPage {
    // These pointers only refer to objects that the world holds; they must not be used once the
    // page has been destroyed.
    rh::SceneObject* page = nullptr;
    LevelSelectionAnimationHandler* anim = nullptr;
    rh::UiOpacityGroup* bg = nullptr;
    rh::UiOpacityGroup* truckBg = nullptr;
};

// Says which elements makePage creates and when the page should take the input. The waits count
// only widens the upper time limit. Tests that pass their times straight to expectStateAfter leave
// the last three values at 0.
struct GenericLayout {
    const char* name;
    int topBar, popIns;
    bool back, moreGames, play;
    float delay;
    float stateAt;  // seconds after the sequence begins
    int waits;
};

class PageTransitionGeneric : public PageTransitionTest {
  protected:
    // Builds the elements at their resting places and hands them to the animator. The resting
    // places here are the values that expectAtRest looks for, so the two have to change together.
    GenericPage makePage(const GenericLayout& l) {
        GenericPage p;
        p.page = &element("Page", canvas, {0, 0});
        p.anim = &p.page->add<LevelSelectionAnimationHandler>();
        p.bg = &element("BG", *p.page, {0, 0}).add<rh::UiOpacityGroup>();
        p.truckBg = &element("TruckBG", *p.page, {0, 0}).add<rh::UiOpacityGroup>();
        p.anim->canvas_BG = p.bg;
        p.anim->canvas_TruckBG = p.truckBg;
        for (int i = 0; i < l.topBar; ++i)
            p.anim->obj_TopBarMovement.emplace_back(
                &element("Top" + std::to_string(i), *p.page, {-106, -40.f * i}, true));
        for (int i = 0; i < l.popIns; ++i)
            p.anim->obj_ScalingButtons.emplace_back(
                &element("Pop" + std::to_string(i), *p.page, {100.f * i, 0}));
        // An element left out stays an unset reference, which the animator has to skip without
        // spending time on it.
        if (l.back) p.anim->obj_BackBtn = &element("Back", *p.page, {-75, 300});
        if (l.moreGames) p.anim->obj_MoreGames = &element("More", *p.page, {31, -200}, true);
        if (l.play) p.anim->obj_PlayBtn = &element("Play", *p.page, {56.3f, -300});
        return p;
    }

    // The page is activated first because an earlier exit may have left it inactive. Callers check
    // the prepared positions right after this with no frame between, so the sequence must do its
    // preparation as it starts.
    void open(GenericPage& p, eGAMESTATE state, float delay = 0) {
        p.page->setActive(true);
        controller.startSequence(p.anim->EntryAnimation(state, delay));
    }

    // Unset optional elements are not checked.
    static void expectAnchoredX(const page_animation::ObjectRef& o, float x, const char* what) {
        if (!o) return;
        EXPECT_NEAR(o->ui().anchoredPosition.x, x, kEps) << what;
    }

    // The starting pose lies outside the resting one: the top bar waits at 400 and slides 506
    // units left to -106, while the back button comes from the other side, 200 units right from
    // -275 to -75.
    static void expectPrepared(const GenericPage& p) {
        const LevelSelectionAnimationHandler& a = *p.anim;
        EXPECT_EQ(p.bg->alpha, 0);
        EXPECT_EQ(p.truckBg->alpha, 0);
        for (auto& o : a.obj_TopBarMovement) EXPECT_NEAR(o->ui().anchoredPosition.x, 400, kEps);
        for (auto& o : a.obj_ScalingButtons) EXPECT_EQ(o->localScale(), (rh::Vec3{0, 0, 0}));
        expectAnchoredX(a.obj_BackBtn, -275, "back");
        expectAnchoredX(a.obj_MoreGames, 350, "more games");
        expectAnchoredX(a.obj_PlayBtn, 350, "play");
    }

    static void expectAtRest(const GenericPage& p) {
        const LevelSelectionAnimationHandler& a = *p.anim;
        EXPECT_NEAR(p.bg->alpha, 1, kEps);
        EXPECT_NEAR(p.truckBg->alpha, 1, kEps);
        for (std::size_t i = 0; i < a.obj_TopBarMovement.size(); ++i) {
            const rh::Vec2 at = a.obj_TopBarMovement[i]->ui().anchoredPosition;
            // Only x is animated. The rows rest 40 units apart, so a slide that disturbed y would
            // show up here.
            EXPECT_NEAR(at.x, -106, kEps) << "top bar " << i;
            EXPECT_NEAR(at.y, -40.f * i, kEps) << "y kept";
        }
        for (auto& o : a.obj_ScalingButtons) {
            EXPECT_NEAR(o->localScale().x, 1, kEps);
            EXPECT_NEAR(o->localScale().z, 1, kEps);
        }
        expectAnchoredX(a.obj_BackBtn, -75, "back");
        expectAnchoredX(a.obj_MoreGames, 31, "more games");
        if (a.obj_PlayBtn) {
            EXPECT_NEAR(a.obj_PlayBtn->ui().anchoredPosition.x, 56.3f, kEps);
            EXPECT_NEAR(a.obj_PlayBtn->ui().anchoredPosition.y, -300, kEps);
        }
    }
};

TEST_F(PageTransitionGeneric, TakesTheInputAtTheEndOfItsTimelineWithEveryElementAtRest) {
    // The other rows drop terms of the sum: the delayed back button takes 0.5 + 0.15 + 0.25 + 0.35
    // = 1.25 s, and the right-hand buttons 0.15 + 0.25 + 0.15 + 0.15 = 0.7 s. Waits are three for
    // the background and one per element, so the full page has 3 + 2 + 3 + 3 = 11.
    const GenericLayout layouts[] = {
        // 0.15 + 0.25 + 2 x 0.15 + 3 x 0.15 + 0.35 + 0.15 + 0.15
        {"every element", 2, 3, true, true, true, 0, 1.8f, 11},
        {"nothing but the background", 0, 0, false, false, false, 0, 0.4f, 3},
        {"back button after a delay", 0, 0, true, false, false, 0.5f, 1.25f, 4},
        {"right-hand buttons only", 0, 0, false, true, true, 0, 0.7f, 5},
        {"top bar and pop-ins", 1, 2, false, false, false, 0, 0.85f, 6},
    };
    for (const GenericLayout& l : layouts) {
        SCOPED_TRACE(l.name);
        // The previous row left the state at Settings, which would end the next measurement at
        // once with a time of 0.
        StaticVariables::mGameState = eGAMESTATE::None;
        GenericPage p = makePage(l);
        open(p, eGAMESTATE::Settings, l.delay);
        expectPrepared(p);
        expectStateAfter(eGAMESTATE::Settings, l.stateAt, l.waits);
        runFor(0.4f);  // the last tween started at most 0.35 s ago
        expectAtRest(p);
        world.destroy(*p.page);
        world.frame(kDt);
    }
}

TEST_F(PageTransitionGeneric, EveryOpeningReplaysFromTheSameStart) {
    GenericPage p = makePage({"", 2, 2, true, true, true, 0, 0, 0});
    open(p, eGAMESTATE::Shop);
    // Two top-bar rows, two pop-ins and three buttons: 0.4 + 0.3 + 0.3 + 0.35 + 0.15 + 0.15 = 1.65
    // s over 3 + 2 + 2 + 3 = 10 waits.
    expectStateAfter(eGAMESTATE::Shop, 1.65f, 10);
    runFor(0.4f);

    // Closed and opened again: the relative slides start from the prepared positions again
    // instead of adding up.
    controller.startSequence(p.anim->ExitAnimation());
    runFor(0.2f);
    ASSERT_FALSE(p.page->activeSelf());
    StaticVariables::mGameState = eGAMESTATE::None;
    open(p, eGAMESTATE::Shop);
    expectPrepared(p);
    expectStateAfter(eGAMESTATE::Shop, 1.65f, 10);
    runFor(0.4f);
    expectAtRest(p);

    // Opened again halfway through its entry: the earlier run neither sets the state nor keeps
    // its tweens running over the new one.
    StaticVariables::mGameState = eGAMESTATE::None;
    open(p, eGAMESTATE::Shop);
    runFor(0.7f);  // the top bar is mid-slide
    // A different state from the first run's tells the two apart: Shop could come only from the
    // run that was replaced.
    open(p, eGAMESTATE::Rate);
    expectPrepared(p);
    // The first run has now had 0.7 + 1.2 = 1.9 s, more than its 1.65 s, while the second, at 1.2
    // s, is not yet due. The state must therefore still be None.
    runFor(1.2f);  // past the end of the first run
    EXPECT_EQ(StaticVariables::mGameState, eGAMESTATE::None) << "superseded run took the input";
    expectStateAfter(eGAMESTATE::Rate, 1.65f - 1.2f, 10);
    runFor(0.4f);
    expectAtRest(p);
}

TEST_F(PageTransitionGeneric, ExitDeactivatesAfterATenthUnlessThePageIsOpenedAgainMeanwhile) {
    GenericPage p = makePage({"", 1, 1, true, false, false, 0, 0, 0});
    open(p, eGAMESTATE::FreeCash);
    expectStateAfter(eGAMESTATE::FreeCash, 1.05f, 6);

    StaticVariables::mGameState = eGAMESTATE::None;  // set by the press that closes the page
    controller.startSequence(p.anim->ExitAnimation());
    float t = runUntil([&] { return !p.page->activeSelf(); });
    EXPECT_GE(t, 0.1f - kEps);
    EXPECT_LE(t, 0.1f + kDt + kEps);
    EXPECT_EQ(StaticVariables::mGameState, eGAMESTATE::None) << "the exit changes no state";

    // Reopened within the exit's pause: the page stays open and animates in.
    open(p, eGAMESTATE::FreeCash);
    controller.startSequence(p.anim->ExitAnimation());
    // Two frames, well inside the exit's 0.1 s pause, so its deactivation is still pending when
    // the page opens again.
    runFor(0.04f);
    open(p, eGAMESTATE::FreeCash);
    expectStateAfter(eGAMESTATE::FreeCash, 1.05f, 6);
    // The entry takes 1.05 s and the pending exit would have struck within 0.1 s, so a page still
    // active here shows that the exit was dropped.
    EXPECT_TRUE(p.page->activeSelf());

    // Closed during its entry: the page does not take the input after it has gone.
    StaticVariables::mGameState = eGAMESTATE::None;
    open(p, eGAMESTATE::FreeCash);
    runFor(0.3f);
    controller.startSequence(p.anim->ExitAnimation());
    // Brings the time since opening to 1.8 s, past the 1.05 s at which the interrupted entry would
    // have set the state.
    runFor(1.5f);
    EXPECT_FALSE(p.page->activeSelf());
    EXPECT_EQ(StaticVariables::mGameState, eGAMESTATE::None);
}

TEST_F(PageTransitionGeneric, MissingBackgroundIsReportedAndThePageStillArrives) {
    GenericPage p = makePage({"", 0, 1, false, false, false, 0, 0, 0});
    // Only the animator's references are cleared. Both groups still exist in the page, which lets
    // the last check see that they were not touched.
    p.anim->canvas_BG.reset();
    p.anim->canvas_TruckBG.reset();
    // Has to exist before the page opens, since the message is expected as soon as the sequence
    // starts, without a frame in between.
    rh::LogCapture log;
    open(p, eGAMESTATE::Pause);
    EXPECT_TRUE(
        log.contains("LevelSelectionAnimationHandler on Canvas/Page: canvas_BG is not set"));
    // The background's 0.4 s stays in the timeline even with nothing to fade; the one pop-in adds
    // 0.15 s.
    expectStateAfter(eGAMESTATE::Pause, 0.55f, 4);
    EXPECT_EQ(p.bg->alpha, 1) << "an unreferenced group is left alone";
}

// --- main menu animator ------------------------------------------------------------------------

class PageTransitionMenu : public PageTransitionTest {
  protected:
    // Without a camera the animator's reference stays unset, and the timeline should then lose the
    // 1.5 s the camera takes.
    void makeMenu(bool withCamera) {
        menu = &element("Menu", canvas, {0, 0});
        anim = &menu->add<MenuAnimationHandler>();
        if (withCamera) {
            // Under a raised rig, so that world and local heights differ.
            rh::SceneObject& rig = world.createObject("Rig");
            rig.setLocalPosition({0, 10, 0});
            camera = &world.createObject("Camera", &rig);
            camera->setLocalPosition({4, 20, -30});
            anim->obj_Camera = camera;
        }
        anim->obj_Title = &element("Title", *menu, {12, 170});
        anim->obj_Play = &element("Play", *menu, {-76, -83});
        for (int i = 0; i < 2; ++i)
            anim->obj_TopBarMovement.emplace_back(
                &element("Top" + std::to_string(i), *menu, {-106, 0}, true));
        for (int i = 0; i < 4; ++i)
            anim->obj_ScalingButtons.emplace_back(
                &element("Pop" + std::to_string(i), *menu, {0, -60.f * i}));
    }

    rh::Vec2 anchored(const rh::Ref<rh::SceneObject>& o) const { return o->ui().anchoredPosition; }

    rh::SceneObject* menu = nullptr;
    rh::SceneObject* camera = nullptr;
    MenuAnimationHandler* anim = nullptr;
};

TEST_F(PageTransitionMenu, SinksTheCameraDropsTheTitleAndHandsTheInputToTheMenu) {
    struct Case {
        bool camera;
        float stateAt;
        int waits;
    };
    // 1.5 + 0.5 + 0.35 + 2 x 0.15 + 4 x 0.15, and without the camera's 1.5 s
    for (Case c : {Case{true, 3.25f, 10}, Case{false, 1.75f, 9}}) {
        SCOPED_TRACE(c.camera ? "with camera" : "without camera");
        StaticVariables::mGameState = eGAMESTATE::None;
        makeMenu(c.camera);
        controller.startSequence(anim->EntryAnimation(0));
        if (camera) {
            // The rig stands at 10 and the camera 20 above it, so it rests at a world height of
            // 30. Writing 33 as a local height would put it at 43 and fail here.
            EXPECT_NEAR(camera->worldPosition().y, 33, kEps);
            EXPECT_NEAR(camera->worldPosition().x, 4, kEps);
        }
        // The title starts 330 units above its resting height of 170 and moves only in y, while
        // the play button moves only in x.
        EXPECT_NEAR(anchored(anim->obj_Title).y, 500, kEps);
        EXPECT_NEAR(anchored(anim->obj_Title).x, 12, kEps);
        EXPECT_NEAR(anchored(anim->obj_Play).x, 300, kEps);
        EXPECT_NEAR(anchored(anim->obj_Play).y, -83, kEps);
        EXPECT_NEAR(anchored(anim->obj_TopBarMovement[1]).x, 400, kEps);
        EXPECT_EQ(anim->obj_ScalingButtons[3]->localScale(), (rh::Vec3{0, 0, 0}));

        expectStateAfter(eGAMESTATE::Menu, c.stateAt, c.waits);
        runFor(0.4f);
        if (camera) {
            EXPECT_NEAR(camera->worldPosition().y, 28.43f, kEps) << "world height";
            EXPECT_NEAR(camera->worldPosition().z, -30, kEps);
        }
        EXPECT_NEAR(anim->obj_Title->localPosition().y, 170, kEps);
        EXPECT_NEAR(anchored(anim->obj_Play).x, -76, kEps);
        for (auto& o : anim->obj_TopBarMovement) EXPECT_NEAR(anchored(o).x, -106, kEps);
        for (auto& o : anim->obj_ScalingButtons) EXPECT_NEAR(o->localScale().y, 1, kEps);

        world.destroy(*menu);
        if (camera) world.destroy(*camera->parent());
        // The next case builds no camera, and makeMenu leaves this pointer alone. Cleared, it
        // makes the camera checks above skip themselves.
        camera = nullptr;
        world.frame(kDt);
    }
}

TEST_F(PageTransitionMenu, ExitKeepsTheButtonsWhileThePlayButtonSlidesOutThenDeactivates) {
    makeMenu(false);
    controller.startSequence(anim->EntryAnimation(0));
    expectStateAfter(eGAMESTATE::Menu, 1.75f, 9);
    // Lets the last entry tweens finish, so that the scales are already 1 when the loop below
    // demands that value in every frame.
    runFor(0.4f);

    StaticVariables::mGameState = eGAMESTATE::None;
    controller.startSequence(anim->ExitAnimation());
    // The value -1 means that no movement has been seen. If the button never moves it stays so and
    // fails the lower limit of 0.2 s.
    float slideBegan = -1, t = 0;
    while (menu->activeSelf() && t < 2) {
        world.frame(kDt);
        t += kDt;
        for (auto& o : anim->obj_ScalingButtons) ASSERT_NEAR(o->localScale().x, 1, kEps);
        // Records only the first frame in which the button has left its resting x of -76; later
        // frames find a time already set.
        if (slideBegan < 0 && anchored(anim->obj_Play).x > -76 + kEps) slideBegan = t;
    }
    // The slide begins after 4 x 0.05 s and the page goes 0.1 s after that.
    EXPECT_GE(slideBegan, 0.2f - kEps);
    // Four separate waits of 0.05 s may each end a frame late, so the slide may begin as late as
    // 0.28 s.
    EXPECT_LE(slideBegan, 0.2f + 4 * kDt + kEps);
    EXPECT_GE(t - slideBegan, 0.1f - kEps);
    EXPECT_LE(t - slideBegan, 0.1f + kDt + kEps);
    EXPECT_FALSE(menu->activeSelf());
    EXPECT_EQ(StaticVariables::mGameState, eGAMESTATE::None);
    // Gives any remaining part of the slide time to run out, even though the page is already
    // inactive.
    runFor(0.2f);
    EXPECT_NEAR(anchored(anim->obj_Play).x, 300, kEps) << "slid back out to the right";
}

}  // namespace
