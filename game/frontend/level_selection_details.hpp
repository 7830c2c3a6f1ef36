// One entry of the level carousel: the level's number, the truck it requires and its shown time
// limit, and the entry's lock look, refreshed every time the entry becomes active.
//
// Scene builder: the entry object carries a UiImage (the entry picture) and at least two
// children, the second of which carries the UiImage that a locked entry hides.
#pragma once

#include <string>

#include "engine/scene/component.hpp"

class LevelDetails : public rh::Component {
  public:
    RH_COMPONENT(LevelDetails)

    int levelNo = 1;
    int truckReq = 1;        // lowest truck number that may play the level
    int TimeToComplete = 0;  // seconds, as shown on the level page
    std::string truckReqString;
    bool unplayable = false;            // its level file is bad: locked whatever the progress
    std::string _lockImg = "lock";      // sprite while locked
    std::string _unlockImg = "unlock";  // sprite while unlocked

    // Locked (the level is above the unlocked ones, or unplayable): lock picture, presses pass
    // through, the second child's image hidden. Unlocked: the opposite.
    void UnlockStatus();
    bool locked() const;

    void onActivate() override;
    std::string inspectJson() const override;
};
