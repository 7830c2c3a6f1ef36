// What the level page shows: for the centred level its time limit as mm:ss and the play button's
// look, which keeps a locked level from going on to the truck page; the cards' padlocks, stars
// and road drawings; the carousel's soft ends.
#pragma once

#include <string>

#include "engine/scene/component.hpp"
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

// The rest of a level card's look, each time the card becomes active: the padlock only while
// the level is locked, the star once it is completed (a later level is unlocked, or this is the
// last level and it was finished), and the road drawing dimmed on a locked card. The lock picture
// itself is the card's LevelDetails.
class LevelCard : public rh::Component {
  public:
    RH_COMPONENT(LevelCard)
    int levelNo = 1;
    rh::Ref<rh::SceneObject> obj_Padlock, obj_Star;
    rh::Ref<rh::UiPolyline> road;
    rh::Ref<rh::UiImage> map;  // behind the road
    rh::Ref<rh::UiLabel> title;
    rh::Colour roadColour, lockedRoadColour, mapColour, lockedMapColour, titleColour,
        lockedTitleColour;

    void onActivate() override { Refresh(); }
    void Refresh();
    bool completed() const;
};

// Shrinks carousel entries with their distance from the view's centre and fades out those past
// the two either side of it, so the row ends inside the reference canvas. Entries at rest are
// either whole or gone: a half-faded card would let the 3D scene show through it. Entries get an
// opacity group.
class CarouselFocus : public rh::Component {
  public:
    RH_COMPONENT(CarouselFocus)
    rh::Ref<rh::SceneObject> row;  // the carousel's entries are its children
    float spacing = 250;
    float sideScale = 0.86f;  // one entry from the centre
    float fadeFrom = 2.2f;    // entries this many spacings away start to fade
    float fadeTo = 2.8f;      // and are gone here
    void lateTick() override;
};
