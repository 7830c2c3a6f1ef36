/*
 * Pays the fail reward, then builds the beats that the base class's runEntry plays before it sets
 * the game state. The payment must come before entryBeats, which copies rewardVal as the
 * count-up's target. Everything except the returned sequence happens during the call to
 * EntryAnimation.
 */
#include "game/gameplay/level_fail_animation_handler.hpp"

#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "game/audio/sounds_handler.hpp"
#include "game/gameplay/level_complete_rewards.hpp"
#include "game/state/static_variables.hpp"

using namespace page_animation;

namespace {

constexpr float kCountUpTime = 1.5f;
// Shorter than the 1.5 s count: the top bar moves in while the last few coins are still counting.
// With the cubic ease-out, a reward of 300 reads about 288 by then.
constexpr float kCountUpWait = 1.0f;
constexpr float kMoreGamesWait = 0.25f;

}  // namespace

rh::Sequence LevelFailAnimationHandler::EntryAnimation(eGAMESTATE mState, float _fDelaytime) {
    const auto ticket = guard_.beginEntry(world().tweens(), object());
    if (obj_MenuBtn) setAnchoredX(*obj_MenuBtn, kButtonStartX);
    if (obj_MoreGames) setAnchoredX(*obj_MoreGames, kButtonStartX);
    // This button grows in place instead of sliding, so its scale is reset here rather than its
    // position.
    if (obj_RetryBtn) obj_RetryBtn->setLocalScale({0, 0, 0});
    prepareAndPay(level_rewards::LevelFailReward(level_rewards::DrivenSeconds(),
                                                 StaticVariables::iSelectedLevel));
    return runEntry(entryBeats(), mState, _fDelaytime, ticket);
}

std::vector<LevelResultPage::EntryBeat> LevelFailAnimationHandler::entryBeats() {
    std::vector<EntryBeat> beats;
    beats.push_back(act(
        [this] {
            if (SoundsHandler* s = SoundsHandler::Instance())
                s->OnPlayEffect(eEffectSoundSource::LevelFail);
            beginFade();
        },
        kFadeTime));
    for (const ObjectRef& o : obj_ScalingButtons) beats.push_back(tween(popIn(o)));
    const int reward = rewardVal;
    beats.push_back(act([this, reward] { countUp(0, static_cast<float>(reward), kCountUpTime); },
                        kCountUpWait));
    for (const ObjectRef& o : obj_TopBarMovement) beats.push_back(tween(slideX(o, kTopBarSlide)));
    beats.push_back(tween(slideX(obj_MenuBtn, kMenuSlide)));
    beats.push_back(tween(slideX(obj_MoreGames, kMoreGamesSlide, kMoreGamesWait)));
    PageStep retry = popIn(obj_RetryBtn);
    // Replaces the ease chosen by popIn for this button alone; it has to be set before the step is
    // copied into the list.
    retry.ease = rh::Ease::EaseOutCubic;
    beats.push_back(tween(retry));
    return beats;
}
