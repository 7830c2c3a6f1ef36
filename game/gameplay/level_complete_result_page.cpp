/*
 * Prepares a result page, credits its reward and plays the beats supplied by the page class.
 * prepareAndPay does its work immediately, while runEntry spreads the beats over time and sets the
 * game state at the end. guard_ links the two: running tweens are tracked in it, and its ticket
 * tells a sequence whether it is still the current transition. Callbacks that run later hold a
 * rh::Ref to the page and test it before touching a member.
 */
#include "game/gameplay/level_complete_result_page.hpp"

#include "engine/core/log.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "game/gameplay/level_complete_rewards.hpp"
#include "game/state/static_variables.hpp"
#include "game/state/stored_checks.hpp"

using namespace page_animation;

void LevelResultPage::prepareAndPay(int reward) {
    // A missing canvas_BG is only logged; the entry still runs and pays, since UpdateBGCanvas
    // skips unset groups.
    if (!canvas_BG)
        rh::Log::error(std::string(typeName()) + " on " + object().path() +
                       ": canvas_BG is not set");
    UpdateBGCanvas(0);
    setScaleAll(obj_ScalingButtons, {0, 0, 0});
    setAnchoredXAll(obj_TopBarMovement, kTopBarStartX);
    if (rh::UiLabel* time = txt_TimeVal.get())
        time->text = level_rewards::DrivingTimeLabel(level_rewards::DrivenSeconds());
    rewardVal = reward;
    UpdateRewards(0);
    StaticVariables::iTotalCoins = saturatingAdd(StaticVariables::iTotalCoins, rewardVal);
    // Counted once the payment is made; on the level complete page this is what lets
    // CanDoubleRewards become true.
    ++entries_;
}

void LevelResultPage::beginFade() {
    rh::Ref<LevelResultPage> self(this);
    guard_.track(world().tweens().value(object(), 0, 1, kFadeTime).onStep([self](float v) {
        if (self) self->UpdateBGCanvas(v);
    }));
}

void LevelResultPage::countUp(float from, float to, float duration) {
    // Without the cancel, two tweens would write the same label, for instance when doubling starts
    // before the first count has ended.
    if (countUp_) world().tweens().cancel(countUp_);
    rh::Ref<LevelResultPage> self(this);
    countUp_ = world()
                   .tweens()
                   .value(object(), from, to, duration)
                   .ease(rh::Ease::EaseOutCubic)
                   .onStep([self](float v) {
                       // The cast drops the fraction, so the label shows whole coins and reaches
                       // `to` only when the tween does. Rewards are at most 2000, or 4000 doubled,
                       // which a float holds exactly.
                       if (self) self->UpdateRewards(static_cast<int>(v));
                   });
    guard_.track(countUp_);
}

// The beats are taken by value because the coroutine outlives the caller's temporary list; a
// reference would dangle after the first wait.
rh::Sequence LevelResultPage::runEntry(std::vector<EntryBeat> beats, eGAMESTATE mState, float delay,
                                       PageTransitionGuard::Ticket ticket) {
    rh::Ref<LevelResultPage> self(this);
    // Must be asked after every co_await and before any member is used: during the wait the page
    // may have gone or a newer transition may have begun.
    auto live = [self, ticket] { return self && self->guard_.isCurrent(ticket); };
    co_await rh::Wait(delay);
    if (!live()) co_return;
    for (const EntryBeat& beat : beats) {
        float wait = beat.wait;
        if (beat.action) {
            beat.action();
        } else if (beat.step.element) {
            guard_.track(beginStep(world().tweens(), beat.step));
            wait = beat.step.wait;
        } else {
            continue;
        }
        // A negative wait goes on to the next beat without suspending, so both start together.
        if (wait < 0) continue;
        co_await rh::Wait(wait);
        if (!live()) co_return;
    }
    // Reached only by the entry that is still current, so a replaced one cannot overwrite the
    // state set by its successor.
    StaticVariables::mGameState = mState;
    guard_.finish(ticket);
}

rh::Sequence LevelResultPage::ExitAnimation() {
    return playExitWait(*this, guard_);
}

void LevelResultPage::UpdateRewards(int value) {
    if (rh::UiLabel* label = txt_RewardVal.get()) label->text = std::to_string(value);
}

void LevelResultPage::UpdateBGCanvas(float val) {
    if (rh::UiOpacityGroup* bg = canvas_BG.get()) bg->alpha = val;
    if (rh::UiOpacityGroup* truck = canvas_TruckBG.get()) truck->alpha = val;
}

void LevelResultPage::describe(rh::JsonWriter& j) const {
    auto groupPath = [](const rh::Ref<rh::UiOpacityGroup>& g) {
        return g ? g->object().path() : std::string();
    };
    j.field("canvas_BG", groupPath(canvas_BG))
        .field("canvas_BGAlpha", canvas_BG ? canvas_BG->alpha : 0.f)
        .field("canvas_TruckBG", groupPath(canvas_TruckBG))
        .raw("obj_ScalingButtons", jsonPaths(obj_ScalingButtons))
        .raw("obj_TopBarMovement", jsonPaths(obj_TopBarMovement))
        .field("obj_MenuBtn", pathOf(obj_MenuBtn))
        .field("obj_MoreGames", pathOf(obj_MoreGames))
        .field("obj_RetryBtn", pathOf(obj_RetryBtn))
        .field("txt_RewardVal", txt_RewardVal ? txt_RewardVal->text : std::string())
        .field("txt_TimeVal", txt_TimeVal ? txt_TimeVal->text : std::string())
        .field("rewardVal", rewardVal)
        .field("entries", entries_)
        .field("transition", guard_.phaseName());
}

// describe is virtual, so a page class can add its own fields to the same JSON object.
std::string LevelResultPage::inspectJson() const {
    rh::JsonWriter j;
    describe(j);
    return j.str();
}
