// The shared shape of every page's entry and exit animation: fixed timings, the preparation
// helpers that put elements back at their start, the element steps (a tween followed by a wait),
// and the guard that lets the latest transition of a page win. Page animators build their own
// element lists from these; the fade-in entry and the exit wait that several pages share are
// played here.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/ref.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tween/tween.hpp"
#include "game/state/e_game_state.hpp"

namespace page_animation {

constexpr float kFadeTime = 0.15f;    // background opacity 0 -> 1
constexpr float kSettleTime = 0.25f;  // pause between the fade and the first element
constexpr float kSlideTime = 0.35f;
constexpr float kStepWait = 0.15f;
constexpr float kExitWait = 0.1f;  // exit: pause before the page is deactivated
constexpr float kTopBarStartX = 400;
constexpr float kTopBarSlide = -506;

using ObjectRef = rh::Ref<rh::SceneObject>;
using ObjectList = std::vector<ObjectRef>;

// Anchored position setters (the other coordinate kept). An object without a UI rectangle has
// its local position set instead.
void setAnchoredX(rh::SceneObject& obj, float x);
void setAnchoredY(rh::SceneObject& obj, float y);
void setAnchoredXAll(const ObjectList& objs, float x);
void setScaleAll(const ObjectList& objs, rh::Vec3 scale);

// One element step: a tween begun on the element, then a wait. A step whose element is not set
// is skipped together with its wait.
struct PageStep {
    enum class Kind { Move, ScaleToFull };
    Kind kind = Kind::Move;
    ObjectRef element;
    int axis = 0;          // Move: 0 = x, 1 = y
    bool relative = true;  // Move: `value` is added to the position when the tween begins
    bool worldSpace = false;
    float value = 0;
    float duration = kSlideTime;
    rh::Ease ease = rh::Ease::EaseOutCubic;
    float wait = kStepWait;
};

// Local x slide by `offset` over 0.35 s, easeOutCubic.
PageStep slideX(ObjectRef element, float offset, float wait = kStepWait);
// Scale to full size over 0.35 s, easeOutBack.
PageStep popIn(ObjectRef element, float wait = kStepWait);
void appendSlides(std::vector<PageStep>& steps, const ObjectList& objs, float offset);
void appendPopIns(std::vector<PageStep>& steps, const ObjectList& objs);

// Begins the step's tween; 0 when its element is not set.
rh::TweenId beginStep(rh::TweenSystem& tweens, const PageStep& step);

// The latest transition of a page wins. Beginning an entry or an exit supersedes the page's
// earlier one: its sequence stops at its next wait without touching the page or the game state
// (a closed page must not take the input, a reopened page must not be deactivated by the exit it
// interrupted). An entry also removes the tweens that earlier transitions left running, so the
// replay starts from the prepared positions.
//
// A page that is leaving stays on screen until its exit ends but no longer takes the pointer:
// its backdrop must not keep covering the page it uncovers, whose state may already be live.
// Entering takes the pointer again. (`page` is the page's root object.)
class PageTransitionGuard {
  public:
    using Ticket = std::uint64_t;
    enum class Phase { Idle, Entering, Exiting };

    Ticket beginEntry(rh::TweenSystem& tweens, rh::SceneObject& page);
    Ticket beginExit(rh::SceneObject& page);
    bool isCurrent(Ticket t) const { return t == latest_; }
    void finish(Ticket t);
    void track(rh::TweenId id);
    Phase phase() const { return phase_; }
    const char* phaseName() const;

  private:
    Ticket latest_ = 0;
    Phase phase_ = Phase::Idle;
    std::vector<rh::TweenId> tweens_;
};

// The entry a page with a fading background plays: after `delay` its background fades in over
// kFadeTime (`fade` gets the opacity), a kSettleTime pause, then the element steps (asked for
// once the pause is over), and the page takes the input by writing `state`. `prepare` puts the
// elements at their starts when the entry begins. Run it on the page's own component.
struct FadeInEntry {
    std::function<void()> prepare;
    std::function<void(float)> fade;
    std::function<std::vector<PageStep>()> steps;
    eGAMESTATE state = eGAMESTATE::None;
    float delay = 0;
};
rh::Sequence playFadeInEntry(rh::Component& page, PageTransitionGuard& guard, FadeInEntry entry);
// The exit most pages play: kExitWait, then the page object is deactivated, unless a newer
// transition of the page began meanwhile.
rh::Sequence playExitWait(rh::Component& page, PageTransitionGuard& guard);

// Whether the pointer can reach anything under `page` (through an opacity group on it that lets
// the pointer through, added when first needed).
void setTakesPointer(rh::SceneObject& page, bool takes);

// For inspectJson: the object's path (empty when not set) and a JSON array of paths.
std::string pathOf(const ObjectRef& obj);
std::string jsonPaths(const ObjectList& objs);

}  // namespace page_animation
