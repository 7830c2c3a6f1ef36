// What the level complete and level fail pages share: the elements both pages have, the
// preparation that pays the reward before anything is shown, the reward count-up, the background
// fade, and the entry sequence that plays a page's list of beats and hands the page the input as
// its last step. Each page class gives its own beats.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/json.hpp"
#include "engine/scene/component.hpp"
#include "engine/ui/widgets.hpp"
#include "game/frontend/page_animation.hpp"
#include "game/state/e_game_state.hpp"

class LevelResultPage : public rh::Component {
  public:
    rh::Ref<rh::UiOpacityGroup> canvas_BG;
    rh::Ref<rh::UiOpacityGroup> canvas_TruckBG;
    page_animation::ObjectList obj_ScalingButtons;
    page_animation::ObjectList obj_TopBarMovement;
    page_animation::ObjectRef obj_MenuBtn;    // optional
    page_animation::ObjectRef obj_MoreGames;  // optional
    page_animation::ObjectRef obj_RetryBtn;   // optional
    rh::Ref<rh::UiLabel> txt_RewardVal;
    rh::Ref<rh::UiLabel> txt_TimeVal;
    int rewardVal = 0;  // the coins won by this result

    // Waits 0.1 s, then deactivates the page.
    rh::Sequence ExitAnimation();
    // The reward label shows the whole number.
    void UpdateRewards(int value);
    // Opacity of canvas_BG and canvas_TruckBG.
    void UpdateBGCanvas(float val);

    std::string inspectJson() const override;

  protected:
    LevelResultPage() = default;  // only the two pages are components of their own

    static constexpr float kNoWait = -1;
    static constexpr float kButtonStartX = 350;
    static constexpr float kTopBarSlide = -506;
    static constexpr float kMoreGamesSlide = -337.5f;
    static constexpr float kMenuSlide = -319;

    // One beat of an entry: an action followed by `wait` (none when kNoWait), or a page step
    // (skipped with its wait when its element is not set).
    struct EntryBeat {
        page_animation::PageStep step;
        std::function<void()> action;
        float wait = kNoWait;
    };
    static EntryBeat act(std::function<void()> action, float wait) {
        return {{}, std::move(action), wait};
    }
    static EntryBeat tween(page_animation::PageStep step) { return {std::move(step), {}, 0}; }

    // Puts the shared elements at their start, shows the driving time, and pays `reward` into
    // the stored balance at once, before anything animates.
    void prepareAndPay(int reward);
    // Starts the background fade (0.15 s, the default ease).
    void beginFade();
    // Counts the reward label from `from` to `to`; a new count-up replaces a running one.
    void countUp(float from, float to, float duration);
    // Waits `delay`, plays the beats, then sets the game state to mState, unless a later
    // transition of the page has begun meanwhile.
    rh::Sequence runEntry(std::vector<EntryBeat> beats, eGAMESTATE mState, float delay,
                          page_animation::PageTransitionGuard::Ticket ticket);
    virtual void describe(rh::JsonWriter& j) const;

    page_animation::PageTransitionGuard guard_;
    rh::TweenId countUp_ = 0;
    int entries_ = 0;  // entry sequences begun, each of which paid once
};
