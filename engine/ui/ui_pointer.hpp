// Pointer routing for the UI: hit-testing in draw order, pointer down/up/click, and the
// automation console's press of a button by the name it sends.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/ref.hpp"

namespace rh {

class World;
class SceneObject;
class UiButton;

// Active UI objects in draw order (first drawn first): canvases by sort order, then depth-first.
std::vector<SceneObject*> uiDrawOrder(const World& world);
// Opacity of an object: the product of its opacity groups up the tree.
float uiAlpha(const SceneObject& obj);
// Top-most raycast target under a canvas point, or null.
SceneObject* uiHitTest(const World& world, Vec2 canvasPoint);
// The button an object belongs to (itself or its nearest ancestor with one).
UiButton* uiButtonOf(SceneObject* obj);
// The button is interactable and no opacity group above it forbids interaction.
bool uiButtonInteractable(const UiButton& button);

struct PressResult {
    bool pressed = false;
    std::string message;  // why it was not pressed
};
// Presses the button that sends `name`, hit-tested at its centre like a pointer.
PressResult pressButtonByName(World& world, std::string_view name);

class SwipeSelector;

// Real pointer: press effects on down, click on release over the same button. A press inside a
// carousel drags it; a drag longer than the carousel's swipe distance is not a click.
class UiPointer {
  public:
    void down(World& world, Vec2 canvasPoint);
    void move(World& world, Vec2 canvasPoint);
    void up(World& world, Vec2 canvasPoint);
    // A scroll wheel over a carousel steps it one entry a notch (positive: the next entries);
    // elsewhere it does nothing.
    void wheel(World& world, Vec2 canvasPoint, int notches);

  private:
    Ref<SceneObject> pressed_;
    Ref<SwipeSelector> drag_;
    Vec2 downAt_;
    bool dragged_ = false;
};

}  // namespace rh
