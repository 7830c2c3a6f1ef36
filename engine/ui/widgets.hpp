// UI widgets: components on objects that have a UiRect. Drawing order is canvas sort order, then
// hierarchy order (later siblings on top); pointer hits go to the top-most raycast target.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/picture.hpp"
#include "engine/scene/component.hpp"

namespace rh {

struct Colour {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(Colour, Colour) = default;
};

// Root of a UI tree drawn over the 3D view. Higher sort orders draw on top.
class UiCanvas : public Component {
  public:
    RH_COMPONENT(UiCanvas)
    int sortOrder = 0;
};

// Multiplies the opacity of everything under it; can make a subtree ignore the pointer.
class UiOpacityGroup : public Component {
  public:
    RH_COMPONENT(UiOpacityGroup)
    float alpha = 1;
    bool interactable = true;
    bool blocksPointer = true;
};

// A picture (or a plain rectangle) in the element's rectangle, tinted by `colour`. With slice
// borders it is drawn as a nine-slice: the borders (in sprite pixels) keep their size at
// `slicePixelSize` canvas units per sprite pixel, shrinking evenly only where the rectangle is
// too small to hold them, and the middle stretches; corners stay crisp at any size. A z rotation
// of the object turns the drawn picture about its pivot (hit-testing keeps the rectangle).
class UiImage : public Component {
  public:
    RH_COMPONENT(UiImage)
    enum class Fill { None, Horizontal, Vertical, Radial };
    struct Slice {
        float left = 0, top = 0, right = 0, bottom = 0;
        bool any() const { return left > 0 || top > 0 || right > 0 || bottom > 0; }
    };
    std::string sprite;  // asset name; empty draws a plain rectangle
    PicturePtr picture;  // a picture made at run time; shown instead of the sprite when set
    Colour colour;
    bool raycastTarget = true;
    Fill fill = Fill::None;  // Horizontal and Vertical fills cut a nine-slice too
    float fillAmount = 1;
    Slice slice;
    float slicePixelSize = 1;
    // Fills the rectangle keeping the picture's proportions, cutting off what spills over (a
    // backdrop on a window of any shape); otherwise the picture is stretched to the rectangle.
    bool cover = false;
    // A picture made at run time is drawn no larger than its own pixels, centred in the
    // rectangle and keeping its shape (a downloaded picture is never blurred by enlarging).
    bool neverEnlarged = false;
    std::string inspectJson() const override;
};

// A line through `points`, given as fractions of the element's rectangle (0, 0 its bottom-left
// corner, 1, 1 its top-right), `width` canvas units wide with edges smoothed over one pixel.
// Drawn after the object's image and before its label.
class UiPolyline : public Component {
  public:
    RH_COMPONENT(UiPolyline)
    std::vector<Vec2> points;
    float width = 3;
    Colour colour;
};

class UiLabel : public Component {
  public:
    RH_COMPONENT(UiLabel)
    enum class Align { Left, Centre, Right };
    std::string text;
    Colour colour;
    // The text is drawn at fontSize where it fits the rectangle (less a small margin), broken
    // between words over as many lines as the height holds; where it does not fit it steps down
    // to half that size at most. A word is never broken.
    float fontSize = 32;
    Align align = Align::Centre;
    bool bold = false;    // labels inside buttons are bold anyway
    bool shadow = false;  // a soft dark copy below and right, for text over pictures
    bool raycastTarget = false;
    std::string inspectJson() const override;
};

// The labels under it are drawn at one size: each at its own size times the largest factor (at
// most 1, at least a half) at which every one of them fits its box on the lines it has. A row of
// buttons or pills shrinks together instead of each caption on its own, and never wraps.
class UiTextGroup : public Component {
  public:
    RH_COMPONENT(UiTextGroup)
};

// Sends its name to its handler when clicked (pointer released over it after pressing it, or a
// console press). The name sent is the object's name unless `sendName` is set.
class UiButton : public Component {
  public:
    RH_COMPONENT(UiButton)
    bool interactable = true;
    std::string sendName;
    Ref<Component> handler;
    const std::string& nameSent() const;
    void click();
    std::string inspectJson() const override;
};

}  // namespace rh
