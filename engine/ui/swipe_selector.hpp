// A horizontal carousel: the children of `content` are its entries, laid out `spacing` apart
// along x (entry i at local x = i * spacing), and one of them is centred at a time. Drags,
// the Left / Right keys and the two arrow buttons change the centred entry; the view glides to
// it. It knows nothing of what the entries show.
//
//   auto& sel = viewport.add<rh::SwipeSelector>();
//   sel.content = &row;                 // entries are row's children
//   sel.startValue = [] { return 4; };  // centred 0.2 s after the selector first becomes active
//   prevArrow.add<rh::UiButton>().handler = &sel;  // object named SwipeSelector::kPrevButton
#pragma once

#include <functional>
#include <string>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"

namespace rh {

class SceneObject;

class SwipeSelector : public Component {
  public:
    RH_COMPONENT(SwipeSelector)

    // Names the arrow buttons send to the selector when it is their handler.
    static constexpr const char* kPrevButton = "SwipePrev";
    static constexpr const char* kNextButton = "SwipeNext";

    Ref<SceneObject> content;
    float spacing = 300;       // canvas units between entry centres
    float glideTime = 0.12f;   // time constant of the glide towards the centred entry
    float swipeDistance = 40;  // a drag at least this long moves at least one entry
    bool keyboard = true;      // Left / Right keys step while the selector is active
    // Entry to centre once, startDelay seconds after the selector first becomes active. Values
    // outside the entries are clamped to the nearest one.
    std::function<int()> startValue;
    float startDelay = 0.2f;
    // The arrow buttons, when set, fade to endArrowAlpha while there is nothing further their
    // way (a press there still does nothing), so the ends of the row read as ends.
    Ref<SceneObject> prevArrow, nextArrow;
    float endArrowAlpha = 0.35f;

    // Index of the centred entry, 0 .. entryCount() - 1 (0 while there are none).
    int currentValue() const { return current_; }
    int entryCount() const;
    // Centres an entry (clamped); `instant` jumps there instead of gliding.
    void setCurrentValue(int value, bool instant = false);
    void next() { setCurrentValue(current_ + 1); }
    void previous() { setCurrentValue(current_ - 1); }
    bool startApplied() const { return startApplied_; }

    // Pointer drags in canvas units: the row follows the pointer, and on release the entry
    // nearest the view centre is centred (a short flick still moves one entry).
    void beginDrag(Vec2 canvasPoint);
    void dragTo(Vec2 canvasPoint);
    void endDrag(Vec2 canvasPoint);
    bool dragging() const { return dragging_; }

    void onCreate() override;
    void tick() override;
    void onButton(std::string_view name) override;
    std::string inspectJson() const override;

  private:
    void applyStartValue();
    void showEnds();
    int clamped(int value) const;
    float restX(int value) const { return -static_cast<float>(value) * spacing; }
    void setContentX(float x);
    float contentX() const;

    int current_ = 0;
    bool startApplied_ = false;
    bool dragging_ = false;
    float dragStartPointer_ = 0;
    float dragStartContent_ = 0;
};

}  // namespace rh
