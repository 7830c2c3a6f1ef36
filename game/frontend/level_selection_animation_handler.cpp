/*
 * Supplies the page-specific parts of an entry animation, namely the start positions, the
 * background fade and the list of element steps, and leaves the playing to the shared
 * page_animation functions. EntryAnimation bundles these parts as callbacks; ExitAnimation uses
 * the same guard_, so both transitions of a page go through one state.
 */
#include "game/frontend/level_selection_animation_handler.hpp"

#include "engine/core/json.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "game/state/static_variables.hpp"

using namespace page_animation;

namespace {

// Start positions and slides work in pairs: a slide is an offset from its start, so changing one
// value alone moves the element's rest position. The right-hand buttons have negative slides
// because they come in leftwards.
constexpr float kBackStartX = -275;
constexpr float kBackSlide = 200;
constexpr float kBackWait = 0.35f;
constexpr float kRightButtonStartX = 350;  // play and more-games buttons
constexpr float kMoreGamesSlide = -319;
constexpr float kPlaySlide = -293.7f;

}  // namespace

rh::Sequence LevelSelectionAnimationHandler::EntryAnimation(eGAMESTATE mState, float _fDelaytime) {
    // The callbacks hold a Ref instead of a raw this, since the fade is called over time and has
    // to notice when the component is gone.
    rh::Ref<LevelSelectionAnimationHandler> self(this);
    FadeInEntry entry;
    entry.prepare = [self] { self->prepare(); };
    entry.fade = [self](float v) {
        if (self) self->UpdateBGCanvas(v);
    };
    // The step list is built when the player asks for it, not when the entry is set up.
    entry.steps = [self] { return self->elementSteps(); };
    entry.state = mState;
    entry.delay = _fDelaytime;
    return playFadeInEntry(*this, guard_, std::move(entry));
}

rh::Sequence LevelSelectionAnimationHandler::ExitAnimation() {
    return playExitWait(*this, guard_);
}

// Both backgrounds share one opacity, and either may be absent.
void LevelSelectionAnimationHandler::UpdateBGCanvas(float val) {
    if (rh::UiOpacityGroup* bg = canvas_BG.get()) bg->alpha = val;
    if (rh::UiOpacityGroup* truck = canvas_TruckBG.get()) truck->alpha = val;
}

// Puts the page into its hidden start state. A missing canvas_BG is logged, but the other elements
// are still prepared.
void LevelSelectionAnimationHandler::prepare() {
    if (!canvas_BG)
        rh::Log::error("LevelSelectionAnimationHandler on " + object().path() +
                       ": canvas_BG is not set");
    UpdateBGCanvas(0);
    setScaleAll(obj_ScalingButtons, {0, 0, 0});
    setAnchoredXAll(obj_TopBarMovement, kTopBarStartX);
    if (obj_BackBtn) setAnchoredX(*obj_BackBtn, kBackStartX);
    if (obj_PlayBtn) setAnchoredX(*obj_PlayBtn, kRightButtonStartX);
    if (obj_MoreGames) setAnchoredX(*obj_MoreGames, kRightButtonStartX);
}

// The order of the list is the order of the entry: top bar, scaling buttons, back, more games,
// play. The offsets count from the positions prepare has set, so the two methods must cover the
// same elements.
std::vector<PageStep> LevelSelectionAnimationHandler::elementSteps() const {
    std::vector<PageStep> steps;
    appendSlides(steps, obj_TopBarMovement, kTopBarSlide);
    appendPopIns(steps, obj_ScalingButtons);
    steps.push_back(slideX(obj_BackBtn, kBackSlide, kBackWait));
    steps.push_back(slideX(obj_MoreGames, kMoreGamesSlide));
    steps.push_back(slideX(obj_PlayBtn, kPlaySlide));
    return steps;
}

std::string LevelSelectionAnimationHandler::inspectJson() const {
    // An unset group gives an empty path, so the report also works on a partly filled page.
    auto groupPath = [](const rh::Ref<rh::UiOpacityGroup>& g) {
        return g ? g->object().path() : std::string();
    };
    rh::JsonWriter j;
    j.field("canvas_BG", groupPath(canvas_BG))
        .field("canvas_BGAlpha", canvas_BG ? canvas_BG->alpha : 0.f)
        .field("canvas_TruckBG", groupPath(canvas_TruckBG))
        .raw("obj_ScalingButtons", jsonPaths(obj_ScalingButtons))
        .raw("obj_TopBarMovement", jsonPaths(obj_TopBarMovement))
        .field("obj_BackBtn", pathOf(obj_BackBtn))
        .field("obj_PlayBtn", pathOf(obj_PlayBtn))
        .field("obj_MoreGames", pathOf(obj_MoreGames))
        .field("transition", guard_.phaseName());
    return j.str();
}
