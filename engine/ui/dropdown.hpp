// A dropdown: a box showing the chosen option; pressing it opens the list of options over
// everything else, and picking one chooses it and closes the list. Escape / gamepad B (the Back
// key) or a press outside the list closes it without a change, as does the box leaving the
// screen. The list is made of plain widgets (a dimmer, a panel, one button with a label per
// option) on a canvas of its own drawn on top, so the keyboard and gamepad focus moves over its
// options like over any buttons, and the console presses them by name:
//
//   auto& box = world.createUiObject("LanguageDropdown", &page);  // size it like a button
//   box.add<rh::UiImage>().sprite = "button";
//   auto& dd = box.add<rh::UiDropdown>();  // adds its button, and a caption label if none
//   dd.options = {"English", "German"};
//   dd.valueChanged.subscribe([](int v) { ... });
//   // console: `press LanguageDropdown` opens it, `press LanguageDropdown:German` picks
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/ui/widgets.hpp"

namespace rh {

class SceneObject;

class UiDropdown : public Component {
  public:
    RH_COMPONENT(UiDropdown)

    std::vector<std::string> options;
    // What each option's button sends after the dropdown's name and ':' when it differs from the
    // option's text (a list that shows "Deutsch" but keeps the press name "German"); an option
    // without an entry here sends its text.
    std::vector<std::string> optionNames;
    // Shows the chosen option's text. When empty at creation: the first label under the object,
    // or a new stretched "Caption" label.
    Ref<UiLabel> captionText;
    float optionHeight = 64;  // canvas units per row of the list
    float optionFontSize = 28;
    Colour listColour{0.08f, 0.1f, 0.14f, 0.96f};
    Colour optionColour{0.24f, 0.3f, 0.38f, 1};
    Colour chosenColour{0.95f, 0.62f, 0.16f, 1};
    Colour textColour{1, 1, 1, 1};
    Colour dimColour{0, 0, 0, 0.35f};

    // Raised with the new value after a pick or setValue that changed it.
    Event<int> valueChanged;

    int value() const { return value_; }
    // The chosen option's text ("" when there are no options).
    std::string captionValue() const;
    // Index of the option whose text equals `text` ignoring ASCII letter case, or -1.
    int indexOf(std::string_view text) const;
    // Chooses an option (clamped to the options); raises valueChanged when the value changes.
    void setValue(int value);
    void setValueWithoutNotify(int value);
    // Shows the options again after `options` changed (keeps the value, clamped).
    void refreshShownValue();

    bool isOpen() const { return static_cast<bool>(list_); }
    void open();
    void close();
    // As a press on that option: chooses it and closes the list.
    void pick(int index);
    // The name the option's button sends: the dropdown object's name, ':' and the option's name
    // (its text unless optionNames gives another).
    std::string optionButtonName(int index) const;

    void onCreate() override;
    void tick() override;
    void onDeactivate() override;
    void onDestroy() override;
    void onButton(std::string_view name) override;
    std::string inspectJson() const override;

    static constexpr int kListSortOrder = 1000;  // above every canvas of the game

  private:
    int clamped(int value) const;
    void buildList();

    int value_ = 0;
    Ref<SceneObject> list_;  // the open list's root, empty while closed
    bool backPressed_ = false;
    bool filterSet_ = false;  // the input's press filter is this list's
};

}  // namespace rh
