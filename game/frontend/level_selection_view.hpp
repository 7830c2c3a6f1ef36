// What the level page shows for the centred level: its time limit as mm:ss and the play
// button's look, which keeps a locked level from going on to the truck page.
#pragma once

#include <string>

#include "engine/ui/widgets.hpp"

namespace rh {
class SceneObject;
}

// Whole minutes with at least two digits, ":", seconds with two: 125 -> "02:05",
// 6000 -> "100:00". Negative values show as "00:00".
std::string FormatLevelTime(int seconds);

struct PlayButtonLook {
    rh::Colour colour;
    bool buttonEnabled;
    bool interactable;
    bool raycastTarget;
    bool pressEffect;  // ButtonClickAnimation enabled
};

// Grey, half-transparent and dead while locked; green and live while unlocked.
const PlayButtonLook& PlayButtonLookFor(bool locked);
// Applies the look to the button's image, button and press effect (those it has).
void ApplyPlayButtonLook(rh::SceneObject& playButton, bool locked);
