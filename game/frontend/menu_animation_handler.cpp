/*
 * Plays the main menu's entry and exit as lists of steps, one started after another. Both
 * sequences take a ticket from guard_, begin a tween per step, wait the step's own time and stop
 * if the ticket is no longer current. Entry first puts the elements at their starting places and
 * ends by opening the menu to input; exit ends by deactivating the page.
 */
#include "game/frontend/menu_animation_handler.hpp"

#include "engine/core/json.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "game/state/static_variables.hpp"

using namespace page_animation;

namespace {

constexpr float kCameraStartY = 33;
constexpr float kCameraRestY = 28.43f;
constexpr float kCameraTime = 1.5f;
constexpr float kTitleStartY = 500;
constexpr float kTitleRestY = 170;
constexpr float kTitleTime = 0.5f;
constexpr rh::Vec2 kPlayStart{300, -83};
constexpr float kPlaySlide = 376;  // leftwards on entry, rightwards on exit
constexpr float kExitPopTime = 0.1f;
constexpr float kExitPopWait = 0.05f;
constexpr float kExitPlayTime = 0.15f;
constexpr float kExitPlayWait = 0.1f;

// Builds a step to an absolute position. The wait equals the duration, so the next step starts
// only when this move is over.
PageStep moveTo(ObjectRef element, int axis, float to, bool worldSpace, float duration,
                rh::Ease ease) {
    PageStep s;
    s.element = std::move(element);
    s.axis = axis;
    s.relative = false;
    s.worldSpace = worldSpace;
    s.value = to;
    s.duration = duration;
    s.ease = ease;
    s.wait = duration;
    return s;
}

}  // namespace

rh::Sequence MenuAnimationHandler::EntryAnimation(float _fDelaytime) {
    rh::Ref<MenuAnimationHandler> self(this);
    const auto ticket = guard_.beginEntry(world().tweens(), object());
    // Asked after each wait: the component may be gone by then, so self is tested before guard_ is
    // touched, and another transition may have taken over the ticket.
    auto live = [self, ticket] { return self && self->guard_.isCurrent(ticket); };
    // Runs before the delay, so the elements already stand at their starting places while it
    // passes.
    prepare();

    co_await rh::Wait(_fDelaytime);
    if (!live()) co_return;
    for (const PageStep& step : entrySteps()) {
        // An unset element costs no time either, as its wait is skipped with it. With a camera the
        // play button starts after 1.5 + 0.5 = 2 s, without one after 0.5 s.
        if (!step.element) continue;
        guard_.track(beginStep(world().tweens(), step));
        co_await rh::Wait(step.wait);
        if (!live()) co_return;
    }
    // Reached only with a current ticket: an entry that was cut short returns above and leaves the
    // game state alone.
    StaticVariables::mGameState = eGAMESTATE::Menu;
    guard_.finish(ticket);
}

rh::Sequence MenuAnimationHandler::ExitAnimation() {
    rh::Ref<MenuAnimationHandler> self(this);
    const auto ticket = guard_.beginExit(object());
    auto live = [self, ticket] { return self && self->guard_.isCurrent(ticket); };
    for (const PageStep& step : exitSteps()) {
        if (!step.element) continue;
        guard_.track(beginStep(world().tweens(), step));
        co_await rh::Wait(step.wait);
        if (!live()) co_return;
    }
    guard_.finish(ticket);
    // An exit that lost its ticket returns from the loop instead, so it can't switch off a page
    // that is being shown again.
    object().setActive(false);
}

// A missing title or play button is logged and then passed over, and the rest is still placed. The
// camera is optional and isn't reported.
void MenuAnimationHandler::prepare() {
    auto require = [this](const ObjectRef& element, const char* name) {
        if (!element)
            rh::Log::error("MenuAnimationHandler on " + object().path() + ": " + name +
                           " is not set");
    };
    require(obj_Title, "obj_Title");
    require(obj_Play, "obj_Play");
    if (rh::SceneObject* camera = obj_Camera.get()) {
        rh::Vec3 p = camera->worldPosition();
        p.y = kCameraStartY;
        camera->setWorldPosition(p);
    }
    if (obj_Title) setAnchoredY(*obj_Title, kTitleStartY);
    if (obj_Play) {
        setAnchoredX(*obj_Play, kPlayStart.x);
        setAnchoredY(*obj_Play, kPlayStart.y);
    }
    setScaleAll(obj_ScalingButtons, {0, 0, 0});
    setAnchoredXAll(obj_TopBarMovement, kTopBarStartX);
}

std::vector<PageStep> MenuAnimationHandler::entrySteps() const {
    std::vector<PageStep> steps;
    steps.push_back(
        moveTo(obj_Camera, 1, kCameraRestY, true, kCameraTime, rh::Ease::EaseInOutQuad));
    steps.push_back(moveTo(obj_Title, 1, kTitleRestY, false, kTitleTime, rh::Ease::EaseOutSine));
    steps.push_back(slideX(obj_Play, -kPlaySlide, kSlideTime));
    appendSlides(steps, obj_TopBarMovement, kTopBarSlide);
    appendPopIns(steps, obj_ScalingButtons);
    return steps;
}

std::vector<PageStep> MenuAnimationHandler::exitSteps() const {
    std::vector<PageStep> steps;
    for (const ObjectRef& button : obj_ScalingButtons) {
        PageStep s = popIn(button, kExitPopWait);
        // Overrides the duration the helper chose: a pop lasts 0.1 s although only 0.05 s is
        // handed to the helper.
        s.duration = kExitPopTime;
        steps.push_back(s);
    }
    // The entry slide with its sign turned: from -76 the button goes back by 376 to 300, where
    // prepare() puts it.
    PageStep out = slideX(obj_Play, kPlaySlide, kExitPlayWait);
    out.duration = kExitPlayTime;
    steps.push_back(out);
    return steps;
}

std::string MenuAnimationHandler::inspectJson() const {
    rh::JsonWriter j;
    j.field("obj_Camera", pathOf(obj_Camera))
        .field("obj_Title", pathOf(obj_Title))
        .field("obj_Play", pathOf(obj_Play))
        .raw("obj_ScalingButtons", jsonPaths(obj_ScalingButtons))
        .raw("obj_TopBarMovement", jsonPaths(obj_TopBarMovement))
        .field("transition", guard_.phaseName());
    return j.str();
}
