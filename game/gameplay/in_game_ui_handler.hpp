// The controller of the gameplay scene's pages: pause, resume offer, level complete, level fail,
// and the rate and share popups after a completed level. Every button of these pages (and the
// HUD's pause button) calls OnButtonClick with its name; the press acts only for the (game state,
// name) pairs of the dispatch table. It also shows the driving instructions on the first play,
// keeps the pause page's sound button in step with the sound setting, offers up to three video
// resumes per attempt, unlocks the next level, and leaves the level through the loading page.
//
// The level set-up and the truck controller call in: SetEndPoint, trans_RecreationPoint,
// CheckForResumePoint and ShowLevelComplete.
#pragma once

#include <string>
#include <string_view>

#include "engine/scene/component.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/widgets.hpp"
#include "game/bridge/external_interface_types.hpp"
#include "game/state/e_game_state.hpp"

class InGameUIHandler : public rh::Component {
  public:
    RH_COMPONENT(InGameUIHandler)

    static InGameUIHandler* Instance() { return _instance.get(); }

    rh::Ref<rh::SceneObject> trans_RecreationPoint;  // pose of a crash resume
    rh::Ref<rh::UiLabel> txt_SoundsText;             // the pause page's sound button
    rh::Ref<rh::UiImage> Img_Sound;
    std::string spr_SoundsOn = "sound_on";
    std::string spr_SoundsOff = "sound_off";
    rh::Ref<rh::SceneObject> _edPt;  // end point of the current leg
    rh::Ref<rh::SceneObject> obj_Pause, obj_Resume, obj_LevelComplete, obj_LevelFail;
    rh::Ref<rh::SceneObject> obj_Rate, obj_Share;
    rh::Ref<rh::UiLabel> txt_RateDes, txt_ShareDes;
    int isResumed = 3;  // resume offers left in this attempt
    rh::Ref<rh::UiLabel> txt_ResumeDescrption;
    bool isTimerResume = false;  // the resume on offer follows a time-out
    rh::Ref<rh::SceneObject> obj_AccIns, obj_BreakIns, obj_LeftIns, obj_RightIns, obj_TimerIns;
    bool isInsAvaliable = false;  // the instructions are being shown

    static constexpr const char* kInstructionsShownKey = "INS_SHOW";
    static constexpr float kClickDelay = 0.1f;

    // Every page button: the click effect, then the dispatch table's action, if any.
    void OnButtonClick(std::string_view name);
    // After a crash (false) or a time-out (true): the resume offer, or the level fail page.
    void CheckForResumePoint(bool isTimer);
    // After `delay`: unlocks the next level (never past the last one), opens the complete page.
    rh::Sequence ShowLevelComplete(float delay);
    void SetEndPoint(rh::SceneObject* endPoint);

    // The sound button's picture and label follow the sound setting.
    void checkForSoundButtons();
    // Opacity of the five instruction overlays; at 0.05 or less the instructions count as seen.
    void ChangeAlphaForIns(float v);
    // The ways out of the level; each loads the loading page, which loads the menu.
    void OnRetryClick();     // menu opens on the truck page
    void OnNextClick();      // rate or share popup first, when configured for this level
    void OnLoadNextScene();  // menu opens on the level page
    void OnMenuClick();      // menu opens on the main page
    // The answer of the external interface to a video request of this controller.
    void OnInterfaceReturn(eBUTTON_CALL_STATE code);
    // A resume video was watched to the end.
    void OnWatchVideoSuccess();

    // Page sequences, begun on this controller so they outlive the pages they open and close.
    rh::Sequence ShowPausePage(float delay);
    rh::Sequence ClosePausePage();
    rh::Sequence ShowResumePage(float delay);
    rh::Sequence CloseResumePage(float delay);
    rh::Sequence ShowLevelFail(float delay);

    void onActivate() override;
    void onDeactivate() override;
    void onFirstFrame() override;
    void tick() override;
    void onButton(std::string_view name) override { OnButtonClick(name); }
    std::string inspectJson() const override;

    // Observed by the autoplay driver and the tests.
    int resumeChecks = 0;             // calls of CheckForResumePoint
    bool lastCheckWasTimer = false;   // the latest one followed a time-out
    bool levelCompleteShown = false;  // the level complete page has been opened

  private:
    struct ButtonRow;
    static const ButtonRow kButtonTable[];

    // Dispatch actions.
    void pause();
    void resume();
    void leaveToTrucks();
    void leaveToMenu();
    void toggleSound();
    void freeCash();
    void moreGames();
    void failedRetry();
    void failedBack();
    void completedNext();
    void completedRetry();
    void completedBack();
    void doubleReward();
    void like();
    void share();
    void whatsApp();
    void rateYes();
    void popupNo();
    void shareYes();
    void resumeVideo();
    void resumeCancel();

    void request(eBUTTON_CALL_STATE code, bool withCallBack = false);
    void reportAds(eADS_STATE state);
    void showInstructions();
    // Activates a page and begins its generic entry animation, which hands it the input.
    void openPage(rh::SceneObject* page, eGAMESTATE state);
    void leave(bool showTrucks, bool showLevels);
    std::string resumeDescription() const;

    static inline rh::Ref<InGameUIHandler> _instance;
    // A crash, time-out or completed level is being handled: the HUD pause and further fail
    // reports wait until the player resumes.
    bool outcomePending_ = false;
    bool timerWasRunning_ = false;  // the countdown ran when the crash was reported
};
