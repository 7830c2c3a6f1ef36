// The level fail page, the twin of the level complete page: its entry pays the smaller
// consolation reward at once, shows the driving time and animates the page in before handing it
// the input. It makes no achievement, score or ad report; the in-game UI reports the failed level
// when the page is left.
//
// Scene builder: rest positions are the prepared starts plus the slides:
//   obj_TopBarMovement  anchored x 400 -> -106
//   obj_MenuBtn         anchored x 350 -> 31
//   obj_MoreGames       anchored x 350 -> 12.5
//   obj_RetryBtn        scale 0 -> 1 (it pops in where it stands)
//   obj_ScalingButtons  scale 0 -> 1
#pragma once

#include "game/gameplay/level_complete_result_page.hpp"

class LevelFailAnimationHandler : public LevelResultPage {
  public:
    RH_COMPONENT(LevelFailAnimationHandler)

    // Pays the fail reward, then animates the page in; sets the game state to mState last.
    rh::Sequence EntryAnimation(eGAMESTATE mState, float _fDelaytime);

  private:
    std::vector<EntryBeat> entryBeats();
};
