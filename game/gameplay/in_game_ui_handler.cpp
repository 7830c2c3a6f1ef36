/*
 * Runs the in-level pages: pause, resume offer, failure, completion and the popups on the way out.
 * A button press is looked up by game state and name, and its action either asks the external
 * interface for something or sets the state to None and starts a delayed step. None has no
 * buttons, so input stays dead until a page's entry animation or a resume brings in the next
 * state. Failures enter through CheckForResumePoint, with outcomePending_ keeping a second outcome
 * or a pause from cutting in. Ways out of the level end in leave, which sets flags for the menu
 * before changing scene.
 */
#include "game/gameplay/in_game_ui_handler.hpp"

#include <cstdio>

#include "engine/core/json.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/scene/world.hpp"
#include "game/audio/sounds_handler.hpp"
#include "game/bridge/external_interface_handler.hpp"
#include "game/frontend/level_selection_animation_handler.hpp"
#include "game/gameplay/game_timer_handler.hpp"
#include "game/gameplay/level_complete_animation_handler.hpp"
#include "game/gameplay/level_fail_animation_handler.hpp"
#include "game/gameplay/truck_controller.hpp"
#include "game/localisation/language_handler.hpp"
#include "game/localisation/text_format.hpp"
#include "game/state/static_variables.hpp"

namespace {

using SV = StaticVariables;
using S = eGAMESTATE;

constexpr float kResumeDrivePause = 0.5f;  // after "Resume", before the truck is released
constexpr float kResumePageCloseDelay = 0.25f;
constexpr int kTimeOutResumeSeconds = 30;
// Factor from world distance to the kilometre figure on the resume page: 250 units are shown as
// 2.50.
constexpr float kDistanceToKm = 0.01f;
constexpr float kInstructionsDelay = 1;
constexpr float kInstructionsFade = 4;
// Once the instructions have faded to this opacity they count as seen.
constexpr float kInstructionsSeen = 0.05f;

TruckController* sceneTruck(const rh::World& world) {
    return world.findComponent<TruckController>();
}

}  // namespace

// ------------------------------------------------------------------------- dispatch table

struct InGameUIHandler::ButtonRow {
    // The state is part of the key, so one name can act differently by page: Retry leaves at once
    // from the pause page, but reports to the ads first after a failure or a completed level.
    eGAMESTATE state;
    std::string_view name;
    void (InGameUIHandler::*action)();
};

const InGameUIHandler::ButtonRow InGameUIHandler::kButtonTable[] = {
    {S::GamePlay, "Pause", &InGameUIHandler::pause},
    {S::Pause, "Resume", &InGameUIHandler::resume},
    {S::Pause, "Retry", &InGameUIHandler::leaveToTrucks},
    {S::Pause, "Back", &InGameUIHandler::leaveToMenu},
    {S::Pause, "Sounds", &InGameUIHandler::toggleSound},
    {S::Pause, "FreeCash", &InGameUIHandler::freeCash},
    {S::LevelFail, "FreeCash", &InGameUIHandler::freeCash},
    {S::LevelComplete, "FreeCash", &InGameUIHandler::freeCash},
    {S::Pause, "MoreGames", &InGameUIHandler::moreGames},
    {S::LevelFail, "MoreGames", &InGameUIHandler::moreGames},
    {S::LevelComplete, "MoreGames", &InGameUIHandler::moreGames},
    {S::LevelFail, "Retry", &InGameUIHandler::failedRetry},
    {S::LevelFail, "Back", &InGameUIHandler::failedBack},
    {S::LevelComplete, "Next", &InGameUIHandler::completedNext},
    {S::LevelComplete, "Retry", &InGameUIHandler::completedRetry},
    {S::LevelComplete, "Back", &InGameUIHandler::completedBack},
    {S::LevelComplete, "2X", &InGameUIHandler::doubleReward},
    {S::LevelComplete, "Like", &InGameUIHandler::like},
    {S::LevelComplete, "Share", &InGameUIHandler::share},
    {S::LevelComplete, "WhatsApp", &InGameUIHandler::whatsApp},
    {S::LevelComplete, "RateYes", &InGameUIHandler::rateYes},
    {S::LevelComplete, "RateNo", &InGameUIHandler::popupNo},
    {S::LevelComplete, "ShareYes", &InGameUIHandler::shareYes},
    {S::LevelComplete, "ShareNo", &InGameUIHandler::popupNo},
    {S::RetriveLevel, "ResumeVideo", &InGameUIHandler::resumeVideo},
    {S::RetriveLevel, "ResumeCancel", &InGameUIHandler::resumeCancel},
};

void InGameUIHandler::OnButtonClick(std::string_view name) {
    // The click sounds before the lookup, so a press that matches no row is heard too but does
    // nothing else.
    if (SoundsHandler* sounds = SoundsHandler::Instance())
        sounds->OnPlayEffect(eEffectSoundSource::Button);
    for (const ButtonRow& row : kButtonTable) {
        if (row.state != SV::mGameState || row.name != name) continue;
        (this->*row.action)();
        // Leaving at once matters because the action may have changed the game state, and later
        // rows would be compared with the new one.
        return;
    }
}

// -------------------------------------------------------------------------------- actions

void InGameUIHandler::pause() {
    // A crash or time-out already being handled keeps the truck where it is.
    if (outcomePending_) return;
    // Blocks further presses while the page comes in; the Pause state is handed on to the page's
    // entry animation.
    SV::mGameState = S::None;
    startSequence(ShowPausePage(0));
}

void InGameUIHandler::resume() {
    // ClosePausePage sets GamePlay again once its pause is over. Until then the countdown stands
    // still as well, since it runs in GamePlay alone.
    SV::mGameState = S::None;
    startSequence(ClosePausePage());
}

void InGameUIHandler::leaveToTrucks() {
    SV::mGameState = S::None;
    schedule(&InGameUIHandler::OnRetryClick, kClickDelay);
}

void InGameUIHandler::leaveToMenu() {
    SV::mGameState = S::None;
    schedule(&InGameUIHandler::OnMenuClick, kClickDelay);
}

void InGameUIHandler::toggleSound() {
    if (SoundsHandler* sounds = SoundsHandler::Instance()) {
        sounds->ChangeSoundState();
    } else {
        // Without a sound handler the shared setting is flipped here: 1 becomes 0, and any other
        // value becomes 1.
        SV::iSoundStatus = SV::iSoundStatus == 1 ? 0 : 1;
        SoundsHandler::ApplyMasterVolume();
    }
    // The state stays Pause, so the page remains usable while the button's picture and text catch
    // up.
    schedule(&InGameUIHandler::checkForSoundButtons, kClickDelay);
}

void InGameUIHandler::freeCash() {
    request(eBUTTON_CALL_STATE::CoinVideoAds);
}

void InGameUIHandler::moreGames() {
    request(eBUTTON_CALL_STATE::MoreGames);
}

void InGameUIHandler::failedRetry() {
    // Reported before leaving, as the scene change is already scheduled by the next call.
    reportAds(eADS_STATE::LevelFailed);
    leaveToTrucks();
}

void InGameUIHandler::failedBack() {
    reportAds(eADS_STATE::LevelFailed);
    leaveToMenu();
}

void InGameUIHandler::completedNext() {
    reportAds(eADS_STATE::LevelComplete);
    SV::mGameState = S::None;
    // This does not always leave: OnNextClick may first put up a rating or sharing popup, which
    // gets the LevelComplete state back so that its buttons match the table.
    schedule(&InGameUIHandler::OnNextClick, kClickDelay);
}

void InGameUIHandler::completedRetry() {
    reportAds(eADS_STATE::LevelComplete);
    leaveToTrucks();
}

void InGameUIHandler::completedBack() {
    reportAds(eADS_STATE::LevelComplete);
    leaveToMenu();
}

void InGameUIHandler::doubleReward() {
    // Nothing is granted here. The reward is doubled in OnInterfaceReturn, when the interface
    // answers.
    request(eBUTTON_CALL_STATE::RewardVideoAds, true);
}

void InGameUIHandler::like() {
    request(eBUTTON_CALL_STATE::FBLike);
}

void InGameUIHandler::share() {
    request(eBUTTON_CALL_STATE::FBShare);
}

void InGameUIHandler::whatsApp() {
    request(eBUTTON_CALL_STATE::WhatsAppShare);
}

// The popup buttons leave the level: like every other way out they take the input away at once,
// so a second press in the 0.1 s before the scene change cannot ask again.
void InGameUIHandler::rateYes() {
    request(eBUTTON_CALL_STATE::Rate);
    SV::mGameState = S::None;
    schedule(&InGameUIHandler::OnLoadNextScene, kClickDelay);
}

void InGameUIHandler::popupNo() {
    SV::mGameState = S::None;
    schedule(&InGameUIHandler::OnLoadNextScene, kClickDelay);
}

void InGameUIHandler::shareYes() {
    request(eBUTTON_CALL_STATE::FBShare);
    SV::mGameState = S::None;
    schedule(&InGameUIHandler::OnLoadNextScene, kClickDelay);
}

void InGameUIHandler::resumeVideo() {
    // The state must stay RetriveLevel while the video plays, because OnInterfaceReturn accepts
    // the answer in that state alone.
    request(eBUTTON_CALL_STATE::ResumeVideoAds, true);
}

void InGameUIHandler::resumeCancel() {
    // outcomePending_ stays set, so further failure reports cannot bring up another offer over the
    // failure page.
    SV::mGameState = S::None;
    startSequence(ShowLevelFail(0));
}

void InGameUIHandler::request(eBUTTON_CALL_STATE code, bool withCallBack) {
    ExternalInterfaceHandler* ext = ExternalInterfaceHandler::Instance();
    // Without an external interface the request is dropped and no answer will come, so an action
    // must not depend on one to go on.
    if (!ext) return;
    ext->OnExternalCallFromGame(code, withCallBack ? ExternalInterfaceHandler::MakeCallBack(
                                                         *this, &InGameUIHandler::OnInterfaceReturn)
                                                   : ExternalInterfaceCallBack{});
}

void InGameUIHandler::reportAds(eADS_STATE state) {
    if (ExternalInterfaceHandler* ext = ExternalInterfaceHandler::Instance())
        ext->OnAdsRelatedCalls(state, SV::iSelectedLevel);
}

// ------------------------------------------------------------------------------ lifecycle

void InGameUIHandler::onActivate() {
    _instance = rh::Ref<InGameUIHandler>(this);
    SoundsHandler::ApplyMasterVolume();
}

void InGameUIHandler::onDeactivate() {
    // A newer handler may have registered itself already; its entry must survive when the old one
    // goes.
    if (_instance.get() == this) _instance.reset();
}

void InGameUIHandler::onFirstFrame() {
    if (SoundsHandler* sounds = SoundsHandler::Instance())
        sounds->OnChangeBGSound(eBGSoundSource::GamePlay);
    // These flags are raised by leave to choose what the menu opens. Clearing them here keeps an
    // old choice from joining the next one.
    SV::b_isShowLevelSelection = false;
    SV::b_isShowCharacterSelection = false;
    // Until a new point is set, a crash goes straight to the failure page; a time-out can still be
    // offered a resume.
    trans_RecreationPoint.reset();
    reportAds(eADS_STATE::GamePlay);
    checkForSoundButtons();
    rh::Prefs* prefs = world().service<rh::Prefs>();
    // Shown in levels until the key is stored. Without a preferences service they are left out, as
    // it could not be known whether they were seen.
    if (prefs && !prefs->has(kInstructionsShownKey)) showInstructions();
}

void InGameUIHandler::tick() {
    // The keyboard's pause key works like the HUD's pause button and the pause page's resume.
    if (!world().input().pressed(rh::Key::Pause)) return;
    // Going through OnButtonClick gives the key the same click sound and state checks as the
    // buttons. In other states the key does nothing.
    if (SV::mGameState == S::GamePlay)
        OnButtonClick("Pause");
    else if (SV::mGameState == S::Pause)
        OnButtonClick("Resume");
}

// ------------------------------------------------------------------------ sound, instructions

void InGameUIHandler::checkForSoundButtons() {
    if (!Img_Sound && !txt_SoundsText) return;
    const bool on = SV::iSoundStatus == 1;
    if (rh::UiImage* image = Img_Sound.get()) image->sprite = on ? spr_SoundsOn : spr_SoundsOff;
    if (rh::UiLabel* label = txt_SoundsText.get())
        label->text = LanguageHandler::GetCurrentLanguageText(on ? "SOUND_ON" : "SOUND_OFF");
}

void InGameUIHandler::showInstructions() {
    // Has to be set before the fade starts, as ChangeAlphaForIns stores the key only while this is
    // true.
    isInsAvaliable = true;
    for (const auto* overlay :
         {&obj_AccIns, &obj_BreakIns, &obj_LeftIns, &obj_RightIns, &obj_TimerIns})
        if (rh::SceneObject* o = overlay->get()) o->setActive(true);
    // Full opacity at once, because the fade itself waits a second.
    ChangeAlphaForIns(1);
    // The tween's step tests this reference before use, since the handler may be gone while the
    // fade is still running.
    rh::Ref<InGameUIHandler> self(this);
    world()
        .tweens()
        .value(object(), 1, 0, kInstructionsFade)
        .delay(kInstructionsDelay)
        .ease(rh::Ease::Linear)
        .onStep([self](float v) {
            if (self) self->ChangeAlphaForIns(v);
        });
}

void InGameUIHandler::ChangeAlphaForIns(float v) {
    for (const auto* overlay :
         {&obj_AccIns, &obj_BreakIns, &obj_LeftIns, &obj_RightIns, &obj_TimerIns})
        if (rh::SceneObject* o = overlay->get())
            if (auto* group = o->get<rh::UiOpacityGroup>()) group->alpha = v;
    // The fade is linear over 4 seconds, so 0.05 is reached after 3.8. Clearing the flag makes the
    // key be written once and not on the remaining steps. A level left earlier shows the
    // instructions again next time.
    if (v <= kInstructionsSeen && isInsAvaliable) {
        isInsAvaliable = false;
        if (rh::Prefs* prefs = world().service<rh::Prefs>())
            prefs->setInt(kInstructionsShownKey, 1);
    }
}

// ------------------------------------------------------------------------------ resume offer

void InGameUIHandler::SetEndPoint(rh::SceneObject* endPoint) {
    _edPt = rh::Ref<rh::SceneObject>(endPoint);
}

std::string InGameUIHandler::resumeDescription() const {
    float km = 0;
    // Straight-line distance between the recreation point and the end point, not the way along the
    // road. If either is missing the text shows 00.00.
    if (_edPt && trans_RecreationPoint)
        km = rh::distance(_edPt->worldPosition(), trans_RecreationPoint->worldPosition()) *
             kDistanceToKm;
    char buf[32];
    // Two decimals, padded with zeros to five characters: 2.5 becomes 02.50.
    std::snprintf(buf, sizeof buf, "%05.2f", static_cast<double>(km));
    return Localization::FormatText(LanguageHandler::GetCurrentLanguageText("DISTANCE_KM"), {buf});
}

void InGameUIHandler::CheckForResumePoint(bool isTimer) {
    // Counted ahead of the guard, so inspectJson also shows the reports that were ignored.
    ++resumeChecks;
    lastCheckWasTimer = isTimer;
    // One outcome per failure: a second report while the first is handled (water and hills in
    // the same step, a time-out while the page opens) must not use up another offer.
    if (outcomePending_) return;
    // Stays set through the offer and the failure page; OnWatchVideoSuccess clears it when driving
    // goes on.
    outcomePending_ = true;
    // The state stays GamePlay until the page has animated in: hold the countdown meanwhile.
    if (GameTimerHandler* timer = GameTimerHandler::Instance()) {
        // Remembered so that a resume after a crash restarts the countdown only if it had been
        // running.
        timerWasRunning_ = timer->isTimerUpdate;
        timer->SetTimerUpdateValues(false);
    }
    // A crash needs a recreation point to put the truck back to; a time-out does not. isResumed is
    // the number of offers left and is used up by the offer itself, even if the player cancels.
    // With 1 left, the first failure brings the offer and the second goes straight to the failure
    // page.
    if ((trans_RecreationPoint || isTimer) && isResumed > 0) {
        --isResumed;
        isTimerResume = isTimer;
        if (rh::UiLabel* label = txt_ResumeDescrption.get())
            label->text = isTimer ? LanguageHandler::GetCurrentLanguageText("EXTRA_TIME")
                                  : resumeDescription();
        startSequence(ShowResumePage(0));
    } else {
        startSequence(ShowLevelFail(0));
    }
}

void InGameUIHandler::OnInterfaceReturn(eBUTTON_CALL_STATE code) {
    if (code == eBUTTON_CALL_STATE::RewardVideoAds) {
        // The page is looked up and asked when the answer arrives, not when the button was
        // pressed, as things may have changed while the video played.
        auto* page =
            obj_LevelComplete ? obj_LevelComplete->get<LevelCompleteAnimationHandler>() : nullptr;
        if (!page || !page->CanDoubleRewards()) return;
        if (ExternalInterfaceHandler* ext = ExternalInterfaceHandler::Instance())
            ext->ShowToastMsg(LanguageHandler::GetCurrentLanguageText("REWARD_DOUBLED"));
        page->OnDoubleRewards();
    } else if (code == eBUTTON_CALL_STATE::ResumeVideoAds) {
        // Only while the offer is on screen: a late answer must not revive a failed level.
        if (SV::mGameState == S::RetriveLevel) OnWatchVideoSuccess();
    }
}

void InGameUIHandler::OnWatchVideoSuccess() {
    // The page closes a quarter of a second later, while the rest of this method lets the driving
    // go on at once beneath it.
    startSequence(CloseResumePage(kResumePageCloseDelay));
    TruckController* truck = sceneTruck(world());
    GameTimerHandler* timer = GameTimerHandler::Instance();
    // After a time-out the truck is released and gets a new stretch of time. After a crash it is
    // reset through OnVideoResetPos and keeps the time it had left.
    if (isTimerResume) {
        if (truck) truck->CallForResume();
        if (timer) {
            // The countdown stands below zero after a time-out; restarting it without a new time
            // would fail the level again on its next tick.
            timer->UpdateTime(kTimeOutResumeSeconds);
            timer->SetTimerUpdateValues(true);
        }
    } else {
        if (truck) truck->OnVideoResetPos();
        if (timer && timerWasRunning_) timer->SetTimerUpdateValues(true);
    }
    // From here a new failure is handled again, and the pause button works once the state is
    // GamePlay.
    outcomePending_ = false;
    SV::mGameState = S::GamePlay;
}

// -------------------------------------------------------------------------------- sequences

void InGameUIHandler::openPage(rh::SceneObject* page, eGAMESTATE state) {
    // Serves the pause, resume, rating and sharing pages, which carry this kind of animation. The
    // failure and completion pages have their own types and are opened in their own sequences.
    auto* anim = page ? page->get<LevelSelectionAnimationHandler>() : nullptr;
    if (!anim) {
        rh::Log::error("InGameUIHandler: no page for state " + std::string(gameStateName(state)));
        return;
    }
    page->setActive(true);
    // The state goes along with the animation instead of being set here, so the page's buttons are
    // not live merely because it has become visible.
    startSequence(anim->EntryAnimation(state, 0));
}

rh::Sequence InGameUIHandler::ShowPausePage(float delay) {
    // The truck is held before the wait, so it does not drive on while the page is still to come.
    if (TruckController* truck = sceneTruck(world())) truck->CallForPause();
    co_await rh::Wait(delay);
    openPage(obj_Pause.get(), S::Pause);
}

rh::Sequence InGameUIHandler::ClosePausePage() {
    // The order gives the player a moment to get ready: the page goes, half a second passes, the
    // truck is released, and only then do the countdown and the HUD buttons work again.
    if (rh::SceneObject* page = obj_Pause.get()) page->setActive(false);
    co_await rh::Wait(kResumeDrivePause);
    if (TruckController* truck = sceneTruck(world())) truck->CallForResume();
    SV::mGameState = S::GamePlay;
}

rh::Sequence InGameUIHandler::ShowResumePage(float delay) {
    co_await rh::Wait(delay);
    openPage(obj_Resume.get(), S::RetriveLevel);
}

rh::Sequence InGameUIHandler::CloseResumePage(float delay) {
    // Leaving from now on: the driving HUD beneath is live again.
    if (rh::SceneObject* page = obj_Resume.get()) page_animation::setTakesPointer(*page, false);
    co_await rh::Wait(delay);
    // The reference is read again after the wait, because the page may have been destroyed in the
    // meantime.
    if (rh::SceneObject* page = obj_Resume.get()) page->setActive(false);
}

rh::Sequence InGameUIHandler::ShowLevelFail(float delay) {
    co_await rh::Wait(delay);
    rh::SceneObject* page = obj_LevelFail.get();
    auto* anim = page ? page->get<LevelFailAnimationHandler>() : nullptr;
    if (!anim) {
        rh::Log::error("InGameUIHandler: no level fail page");
        co_return;
    }
    page->setActive(true);
    startSequence(anim->EntryAnimation(S::LevelFail, 0));
}

rh::Sequence InGameUIHandler::ShowLevelComplete(float delay) {
    // Set before the wait, so that a crash, a time-out or a pause press during the delay cannot
    // spoil a level already won.
    outcomePending_ = true;
    co_await rh::Wait(delay);
    const int unlocked = SV::iUnlockedLevels;
    // Unlocks one level at most, and only from the newest: with 3 of 10 unlocked, finishing level
    // 3 gives 4, while replaying level 2 changes nothing. The second test keeps the count from
    // passing the total.
    if (SV::iSelectedLevel >= unlocked && unlocked < SV::iTotalLevels)
        SV::iUnlockedLevels = unlocked + 1;
    // Goes from 0 to 1 on the first completion of the last level. Any other value is left alone,
    // so replaying that level does not set it back.
    if (SV::iSelectedLevel == SV::iTotalLevels && SV::iFinalLevelCompleted == 0)
        SV::iFinalLevelCompleted = 1;
    // Like the progress above, this is set before the page is looked for, so a missing page does
    // not cost the player the unlocked level.
    levelCompleteShown = true;
    rh::SceneObject* page = obj_LevelComplete.get();
    auto* anim = page ? page->get<LevelCompleteAnimationHandler>() : nullptr;
    if (!anim) {
        rh::Log::error("InGameUIHandler: no level complete page");
        co_return;
    }
    page->setActive(true);
    startSequence(anim->EntryAnimation(S::LevelComplete, 0));
}

// --------------------------------------------------------------------------- leaving the level

void InGameUIHandler::OnNextClick() {
    ExternalInterfaceHandler* ext = ExternalInterfaceHandler::Instance();
    const int level = SV::iSelectedLevel;
    rh::SceneObject* popup = nullptr;
    rh::UiLabel* text = nullptr;
    eBUTTON_CALL_STATE code = eBUTTON_CALL_STATE::None;
    // Rating is asked about before sharing, so one press of Next brings up one popup at most. If
    // the chosen popup is not in the scene, the sharing question is not tried instead and the
    // level is left directly.
    if (ext && ext->getRateShareStatus(eBUTTON_CALL_STATE::Rate, level)) {
        popup = obj_Rate.get();
        text = txt_RateDes.get();
        code = eBUTTON_CALL_STATE::Rate;
    } else if (ext && ext->getRateShareStatus(eBUTTON_CALL_STATE::FBShare, level)) {
        popup = obj_Share.get();
        text = txt_ShareDes.get();
        code = eBUTTON_CALL_STATE::FBShare;
    }
    if (!popup) {
        OnLoadNextScene();
        return;
    }
    // ext cannot be null here, as popup is set only in branches that have tested it.
    if (text) text->text = ext->getStringForPopUps(code);
    // Gives the state back as LevelComplete after completedNext took it away; the popup's Yes and
    // No buttons are listed under that state.
    openPage(popup, S::LevelComplete);
}

void InGameUIHandler::leave(bool showTrucks, bool showLevels) {
    // Flags are raised here but not lowered, so a call with false leaves an earlier request
    // standing. onFirstFrame of the next level clears them.
    if (showTrucks) SV::b_isShowCharacterSelection = true;
    if (showLevels) SV::b_isShowLevelSelection = true;
    // LoadingPage comes in between, so the final target has to be in the shared state before the
    // scene change is asked for.
    SV::sSceneToBeLoaded = "MenuScene";
    world().loadScene("LoadingPage");
}

void InGameUIHandler::OnRetryClick() {
    // Retry returns to the truck choice in the menu instead of restarting the level in place.
    leave(true, false);
}

void InGameUIHandler::OnLoadNextScene() {
    // Shared by Next and both popups' buttons, whatever the answer was: the player ends up at the
    // level choice.
    leave(false, true);
}

void InGameUIHandler::OnMenuClick() {
    leave(false, false);
}

std::string InGameUIHandler::inspectJson() const {
    auto path = [](const rh::Ref<rh::SceneObject>& o) { return o ? o->path() : std::string(); };
    auto shown = [](const rh::Ref<rh::SceneObject>& o) { return o && o->activeSelf(); };
    rh::JsonWriter pages;
    pages.field("obj_Pause", shown(obj_Pause))
        .field("obj_Resume", shown(obj_Resume))
        .field("obj_LevelComplete", shown(obj_LevelComplete))
        .field("obj_LevelFail", shown(obj_LevelFail))
        .field("obj_Rate", shown(obj_Rate))
        .field("obj_Share", shown(obj_Share));
    auto label = [](const rh::Ref<rh::UiLabel>& l) { return l ? l->text : std::string(); };
    // One overlay stands for all five, since ChangeAlphaForIns gives them the same opacity.
    // Without it the value is reported as 0.
    const rh::UiOpacityGroup* ins = obj_AccIns ? obj_AccIns->get<rh::UiOpacityGroup>() : nullptr;
    rh::JsonWriter j;
    j.field("_edPt", path(_edPt))
        .field("trans_RecreationPoint", path(trans_RecreationPoint))
        .field("isResumed", isResumed)
        .field("isTimerResume", isTimerResume)
        .field("isInsAvaliable", isInsAvaliable)
        .field("txt_ResumeDescrption", label(txt_ResumeDescrption))
        .field("txt_SoundsText", label(txt_SoundsText))
        .field("Img_Sound", Img_Sound ? Img_Sound->sprite : std::string())
        .field("spr_SoundsOn", spr_SoundsOn)
        .field("spr_SoundsOff", spr_SoundsOff)
        .field("txt_RateDes", label(txt_RateDes))
        .field("txt_ShareDes", label(txt_ShareDes))
        .field("instructionsAlpha", ins ? ins->alpha : 0.f)
        .raw("pagesShown", pages.str())
        .field("outcomePending", outcomePending_)
        .field("resumeChecks", resumeChecks)
        .field("lastCheckWasTimer", lastCheckWasTimer)
        .field("levelCompleteShown", levelCompleteShown);
    return j.str();
}
