// UI widgets: components on objects that have a UiRect. Drawing order is canvas sort order, then
// hierarchy order (later siblings on top); pointer hits go to the top-most raycast target.
#pragma once

#include <string>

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

class UiImage : public Component {
  public:
    RH_COMPONENT(UiImage)
    enum class Fill { None, Horizontal, Vertical, Radial };
    std::string sprite;  // asset name; empty draws a plain rectangle
    PicturePtr picture;  // a picture made at run time; shown instead of the sprite when set
    Colour colour;
    bool raycastTarget = true;
    Fill fill = Fill::None;
    float fillAmount = 1;
    std::string inspectJson() const override;
};

class UiLabel : public Component {
  public:
    RH_COMPONENT(UiLabel)
    enum class Align { Left, Centre, Right };
    std::string text;
    Colour colour;
    float fontSize = 32;
    Align align = Align::Centre;
    bool raycastTarget = false;
    std::string inspectJson() const override;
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
