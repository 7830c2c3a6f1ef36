/*
 * Pays the completed level's reward and builds the page's entry as a list of beats, which the base
 * class's runEntry plays in order. EntryAnimation needs its order: prepareAndPay must set
 * rewardVal before entryBeats copies it, or the label would count up to the previous reward. Coins
 * reach StaticVariables::iTotalCoins before the label catches up, so an interrupted animation
 * costs the player nothing. doubled_ together with the base's entries_ decides whether
 * OnDoubleRewards may pay again.
 */
#include "game/gameplay/level_complete_animation_handler.hpp"

#include "engine/core/log.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "game/audio/sounds_handler.hpp"
#include "game/bridge/external_interface_handler.hpp"
#include "game/economy/achievements_handler.hpp"
#include "game/gameplay/level_complete_rewards.hpp"
#include "game/state/static_variables.hpp"
#include "game/state/stored_checks.hpp"

using namespace page_animation;

namespace {

constexpr float kCountUpTime = 0.5f;
constexpr float kCountUpWait = 0.35f;
constexpr float kRetrySlide = -300;
constexpr float kRetryWait = 0.35f;
constexpr float kNextSlide = -268;
constexpr float kMoreGamesWait = 0.25f;

}  // namespace

// Not a coroutine itself: the set-up and the payment happen during the call, and only the returned
// sequence waits for _fDelaytime. Each call pays, so call it once per opening.
rh::Sequence LevelCompleteAnimationHandler::EntryAnimation(eGAMESTATE mState, float _fDelaytime) {
    const auto ticket = guard_.beginEntry(world().tweens(), object());
    for (ObjectRef* button : {&obj_MenuBtn, &obj_RetryBtn, &obj_MoreGames, &obj_NextBtn})
        if (*button) setAnchoredX(**button, kButtonStartX);
    if (obj_2XBtn) obj_2XBtn->setActive(true);
    doubled_ = false;
    prepareAndPay(level_rewards::LevelCompleteReward(level_rewards::DrivenSeconds(),
                                                     StaticVariables::iSelectedLevel));
    return runEntry(entryBeats(), mState, _fDelaytime, ticket);
}

std::vector<LevelResultPage::EntryBeat> LevelCompleteAnimationHandler::entryBeats() {
    std::vector<EntryBeat> beats;
    beats.push_back(act(
        [this] {
            if (SoundsHandler* s = SoundsHandler::Instance())
                s->OnPlayEffect(eEffectSoundSource::LevelComplete);
            beginFade();
        },
        kFadeTime));
    beats.push_back(act([] {}, kSettleTime));
    for (const ObjectRef& o : obj_ScalingButtons) beats.push_back(tween(popIn(o)));
    // Copied by value, so the count-up keeps its target even if rewardVal is doubled before this
    // beat runs.
    const int reward = rewardVal;
    // The wait is shorter than the 0.5 s count, so the top bar starts sliding while the label is
    // still counting.
    beats.push_back(act([this, reward] { countUp(0, static_cast<float>(reward), kCountUpTime); },
                        kCountUpWait));
    for (const ObjectRef& o : obj_TopBarMovement) beats.push_back(tween(slideX(o, kTopBarSlide)));
    beats.push_back(tween(slideX(obj_MoreGames, kMoreGamesSlide, kMoreGamesWait)));
    beats.push_back(tween(slideX(obj_MenuBtn, kMenuSlide)));
    // With kNoWait the retry button starts sliding in the same step as the reports.
    beats.push_back(act([this] { report(); }, kNoWait));
    beats.push_back(tween(slideX(obj_RetryBtn, kRetrySlide, kRetryWait)));
    beats.push_back(tween(slideX(obj_NextBtn, kNextSlide)));
    return beats;
}

void LevelCompleteAnimationHandler::report() {
    if (AchievementsHandler* achievements = AchievementsHandler::Instance())
        achievements->ChekForAchievements();
    if (ExternalInterfaceHandler* ext = ExternalInterfaceHandler::Instance()) {
        // The balance already includes this opening's reward, because prepareAndPay ran before the
        // first beat.
        ext->OnPGSRelatedCalls(eBUTTON_CALL_STATE::SubmitScore, StaticVariables::iTotalCoins);
        ext->OnAdsRelatedCalls(eADS_STATE::LevelComplete, StaticVariables::iSelectedLevel);
    }
}

void LevelCompleteAnimationHandler::OnDoubleRewards() {
    if (!CanDoubleRewards()) {
        rh::Log::warning("LevelCompleteAnimationHandler: the reward is already doubled");
        return;
    }
    doubled_ = true;
    if (obj_2XBtn) obj_2XBtn->setActive(false);
    // The count and the payment both read rewardVal before it is doubled below. A reward of 950
    // counts from 950 to 1900, adds 950 to the balance and leaves rewardVal at 1900.
    countUp(static_cast<float>(rewardVal), static_cast<float>(2 * rewardVal), kCountUpTime);
    StaticVariables::iTotalCoins = saturatingAdd(StaticVariables::iTotalCoins, rewardVal);
    rewardVal = 2 * rewardVal;
}

void LevelCompleteAnimationHandler::describe(rh::JsonWriter& j) const {
    LevelResultPage::describe(j);
    j.field("obj_NextBtn", pathOf(obj_NextBtn))
        .field("obj_2XBtn", pathOf(obj_2XBtn))
        .field("doubled", doubled_);
}
