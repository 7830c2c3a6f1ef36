// The main menu page's animator: the camera sinks into place, the title drops in, the play button
// and the top bar slide in and the buttons pop in; the last step hands the input to the menu.
// There is no background fade. The menu page controller begins these sequences on itself.
//
// Scene builder: set obj_Title and obj_Play (and obj_Camera when the menu has a 3D view); rest
// positions are camera world y 28.43, title local y 170 (the prepared start is anchored y 500,
// so give the title a centre anchor on y), play anchored x 300 - 376 = -76 at anchored y -83,
// top-bar items anchored x 400 - 506 = -106.
#pragma once

#include "engine/scene/component.hpp"
#include "game/frontend/page_animation.hpp"

class MenuAnimationHandler : public rh::Component {
  public:
    RH_COMPONENT(MenuAnimationHandler)

    page_animation::ObjectRef obj_Camera;  // optional
    page_animation::ObjectRef obj_Title;
    page_animation::ObjectRef obj_Play;
    page_animation::ObjectList obj_ScalingButtons;
    page_animation::ObjectList obj_TopBarMovement;

    // Ends by setting the game state to Menu.
    rh::Sequence EntryAnimation(float _fDelaytime);
    // The buttons stay at full size while the play button slides out to the right; then this
    // page is deactivated.
    rh::Sequence ExitAnimation();

    std::string inspectJson() const override;

  private:
    void prepare();
    std::vector<page_animation::PageStep> entrySteps() const;
    std::vector<page_animation::PageStep> exitSteps() const;

    page_animation::PageTransitionGuard guard_;
};
