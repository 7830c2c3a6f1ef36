// The generic page animator of the menu's level, coin shop, daily bonus, free cash, settings and
// rate pages and of the gameplay scene's pause, resume, rate and share pages. The page's
// controller begins these sequences on itself, so they keep running after the page is
// deactivated.
//
// Scene builder: set canvas_BG (required) and whichever of the other elements the page has; lay
// the elements out so that their rest positions are the prepared start plus the slide:
//   obj_TopBarMovement  anchored x 400 -> 400 - 506 = -106
//   obj_BackBtn         anchored x -275 -> -275 + 200 = -75
//   obj_MoreGames       anchored x 350 -> 350 - 319 = 31
//   obj_PlayBtn         anchored x 350 -> 350 - 293.7 = 56.3
//   obj_ScalingButtons  scale 0 -> 1
#pragma once

#include "engine/scene/component.hpp"
#include "engine/ui/widgets.hpp"
#include "game/frontend/page_animation.hpp"
#include "game/state/e_game_state.hpp"

class LevelSelectionAnimationHandler : public rh::Component {
  public:
    RH_COMPONENT(LevelSelectionAnimationHandler)

    rh::Ref<rh::UiOpacityGroup> canvas_BG;
    rh::Ref<rh::UiOpacityGroup> canvas_TruckBG;
    page_animation::ObjectList obj_ScalingButtons;
    page_animation::ObjectList obj_TopBarMovement;
    page_animation::ObjectRef obj_BackBtn;
    page_animation::ObjectRef obj_PlayBtn;
    page_animation::ObjectRef obj_MoreGames;

    // Fades the background in, brings the elements in one after the other, and sets the game
    // state to mState as its last step.
    rh::Sequence EntryAnimation(eGAMESTATE mState, float _fDelaytime);
    // Waits 0.1 s, then deactivates this page.
    rh::Sequence ExitAnimation();
    void UpdateBGCanvas(float val);

    std::string inspectJson() const override;

  private:
    void prepare();
    std::vector<page_animation::PageStep> elementSteps() const;

    page_animation::PageTransitionGuard guard_;
};
