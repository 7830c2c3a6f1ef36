// The level complete page. Its entry pays the level's coin reward at once, then fades the page
// in, pops and slides its elements in, counts the reward up, reports achievements, the score and
// the completed level, and hands the page the input. "2X" (through the in-game UI) pays the
// reward once more and counts the label up to double.
//
// Scene builder: rest positions are the prepared starts plus the slides:
//   obj_TopBarMovement  anchored x 400 -> -106
//   obj_MoreGames       anchored x 350 -> 12.5
//   obj_MenuBtn         anchored x 350 -> 31
//   obj_RetryBtn        anchored x 350 -> 50
//   obj_NextBtn         anchored x 350 -> 82
//   obj_ScalingButtons  scale 0 -> 1
#pragma once

#include "game/gameplay/level_complete_result_page.hpp"

class LevelCompleteAnimationHandler : public LevelResultPage {
  public:
    RH_COMPONENT(LevelCompleteAnimationHandler)

    page_animation::ObjectRef obj_NextBtn;  // optional
    page_animation::ObjectRef obj_2XBtn;

    // Pays the reward, then animates the page in; sets the game state to mState as its last step.
    rh::Sequence EntryAnimation(eGAMESTATE mState, float _fDelaytime);
    // Hides "2X", pays the reward a second time and counts the label up to double. Once per
    // opening of the page: a second call changes nothing.
    void OnDoubleRewards();
    // The reward of this opening has been paid and not doubled yet.
    bool CanDoubleRewards() const { return entries_ > 0 && !doubled_; }

  protected:
    void describe(rh::JsonWriter& j) const override;

  private:
    std::vector<EntryBeat> entryBeats();
    void report();
    bool doubled_ = false;
};
