// The truck page of the menu: browse the five trucks, see speed and tank capacity, unlock a
// locked truck (truck 2 by rewarded videos, truck 3 by sharing, trucks 4 and 5 for coins) and
// choose the truck for the next level: an unlocked truck on view is the stored selection. The
// menu page controller opens and closes the page and routes its buttons here.
//
// Scene builder: rest positions are the prepared starts plus the slides:
//   obj_TopBarMovement  anchored x 400 -> -106
//   obj_Title           anchored x -275 -> 108
//   obj_TruckDetailsUI  anchored x -275 -> 120
//   obj_BackBtn         anchored x -275 -> 178
//   obj_MoreGames       anchored x -275 -> 205
//   obj_FreeCashBtn     anchored x 350 -> 38
//   obj_ScalingButtons  scale 0 -> 1
#pragma once

#include <array>

#include "engine/scene/component.hpp"
#include "engine/ui/widgets.hpp"
#include "game/frontend/page_animation.hpp"
#include "game/gameplay/content/truck_file.hpp"
#include "game/state/e_game_state.hpp"

class TruckSelectionHandler : public rh::Component {
  public:
    RH_COMPONENT(TruckSelectionHandler)

    // Set when created, and when activated while empty; cleared when deactivated.
    static TruckSelectionHandler* Instance();

    rh::Ref<rh::UiOpacityGroup> canvas_BG;
    page_animation::ObjectList obj_ScalingButtons;
    page_animation::ObjectList obj_TopBarMovement;
    page_animation::ObjectRef obj_Title, obj_TruckDetailsUI, obj_BackBtn, obj_MoreGames;
    page_animation::ObjectRef obj_FreeCashBtn;
    page_animation::ObjectList Trucks;  // index = truck number - 1
    std::array<rh::content::TruckDetails, 5> _TruckDetails{};
    int iSelectedTruck = 1;  // truck on view, 1 to 5
    page_animation::ObjectRef obj_Next, obj_Prev, obj_Play, obj_lock;
    page_animation::ObjectRef obj_Buy, obj_VideoToUnlock, obj_FbShare;
    rh::Ref<rh::UiLabel> txt_TruckSpeed, txt_TruckCapacity, txt_TruckCost, txt_VideoCount;

    // Fades the background in, brings the elements in, and sets the game state to mState last.
    rh::Sequence EntryAnimation(eGAMESTATE mState, float _fDelaytime);
    // Waits 0.1 s, then deactivates the page.
    rh::Sequence ExitAnimation();
    void UpdateBGCanvas(float val);

    // Shows the truck on view, its details and the way to unlock it; an unlocked truck on
    // view becomes the stored selection.
    void SetSelectedTruck();
    void CheckForNextPreviousVisibility();
    void OnNextClick();  // nothing on truck 5
    void OnPrevClick();  // nothing on truck 1
    // Buys the truck on view; with too few coins the menu opens the coin shop instead.
    void OnBuy();
    // One paid video towards the truck on view; enough of them unlock it.
    void OnWatchVideoSuccess();
    // Unlocks truck 3, whatever truck is on view.
    void onShareSuccess();
    // Unlocks the truck on view, shows it and the toast.
    void onBuySuccess();

    void onCreate() override;
    void onActivate() override;
    void onDeactivate() override;
    std::string inspectJson() const override;

  private:
    void prepare();
    std::vector<page_animation::PageStep> elementSteps() const;
    const rh::content::TruckDetails& details() const;
    int videosWatched(int truck) const;
    void storeUnlocked(int truck);
    void showUnlockedToast();
    void reportAchievements();

    static inline rh::Ref<TruckSelectionHandler> _instance;
    page_animation::PageTransitionGuard guard_;
};
