// The dropdown widget: opens over everything, picks by pointer or by the console's press, and
// closes on Back (which the game then does not see), on a press outside the list and when it
// leaves the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/world.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/ui_layout.hpp"
#include "engine/ui/ui_pointer.hpp"
#include "engine/ui/widgets.hpp"

using namespace rh;

namespace {

// Reads the Back key as a page would, and takes button presses.
struct Page : Component {
    int backs = 0;
    std::vector<std::string> clicks;
    // Adds one for a frame in which Back counts as pressed, so a press that the dropdown has taken
    // shows up as an unchanged count.
    void tick() override { backs += world().input().pressed(Key::Back); }
    void onButton(std::string_view name) override { clicks.emplace_back(name); }
};

class DropdownTest : public ::testing::Test {
  protected:
    void SetUp() override {
        page = &world.createObject("Page").add<Page>();
        canvas = &world.createUiObject("Canvas");
        canvas->ui().anchorMin = {0, 0};
        canvas->ui().anchorMax = {1, 1};
        canvas->ui().size = {0, 0};
        // The list has to appear above a canvas that already has a raised sort order, not just
        // above one at the default.
        canvas->add<UiCanvas>().sortOrder = 10;
        auto& behind = world.createUiObject("Behind", canvas);
        behind.ui().anchoredPosition = {-500, -300};
        behind.ui().size = {200, 80};
        behind.add<UiImage>();
        // The page is the handler, so a press that got through to this button would be recorded in
        // its clicks.
        behind.add<UiButton>().handler = Ref<Component>(page);
        box = &world.createUiObject("Lang", canvas);
        box->ui().anchoredPosition = {0, 100};
        box->ui().size = {300, 60};
        box->add<UiImage>();
        dropdown = &box->add<UiDropdown>();
        dropdown->options = {"English", "German", "Russian"};
        // The options were assigned directly, so the caption is brought in line with the chosen
        // value, 0, and reads "English".
        dropdown->refreshShownValue();
        dropdown->valueChanged.subscribe([this](int v) { changes.push_back(v); });
        world.frame(dt);
    }
    // A failed ASSERT in a helper returns from the helper alone; the calling test carries on with
    // its next line.
    void press(const std::string& name) {
        PressResult r = pressButtonByName(world, name);
        ASSERT_TRUE(r.pressed) << name << ": " << r.message;
    }
    void click(Vec2 at) {
        pointer.down(world, at);
        pointer.up(world, at);
    }
    // Works only while the list is open: the list object is named after the box, "Lang" plus
    // "List", and is looked up and dereferenced without a check. Options are numbered from 0, so 2
    // is "Russian".
    Vec2 optionCentre(int i) {
        return uiCanvasRect(*world.find("LangList/Options/Option" + std::to_string(i))).centre();
    }
    std::string caption() { return dropdown->captionText->text; }

    static constexpr float dt = 1.0f / 60;
    World world;
    Page* page = nullptr;
    SceneObject* canvas = nullptr;
    SceneObject* box = nullptr;
    UiDropdown* dropdown = nullptr;
    UiPointer pointer;
    std::vector<int> changes;
};

TEST_F(DropdownTest, TheConsolePressesTheBoxAndThenAnOptionByName) {
    EXPECT_EQ(caption(), "English") << "a caption label is made when the box has none";
    EXPECT_FALSE(pressButtonByName(world, "Lang:German").pressed) << "closed: no options on screen";
    press("Lang");
    ASSERT_TRUE(dropdown->isOpen());
    // An option's console name is the box name, a colon and the option's text.
    press("Lang:German");
    EXPECT_FALSE(dropdown->isOpen());
    EXPECT_EQ(dropdown->value(), 1);
    EXPECT_EQ(caption(), "German");
    EXPECT_EQ(changes, std::vector<int>{1});

    // The second pick still goes through the open list, but value 1 is already set, so no further
    // change is announced.
    press("Lang");
    press("Lang:German");
    EXPECT_EQ(changes, std::vector<int>{1}) << "picking the chosen option changes nothing";
}

TEST_F(DropdownTest, ThePointerPicksAnOptionDrawnAboveEveryOtherCanvas) {
    click(uiCanvasRect(*box).centre());
    ASSERT_TRUE(dropdown->isOpen());
    CanvasRect list = uiCanvasRect(*world.find("LangList/Options"));
    // Canvas y grows upwards, so "below" means the list's top edge is at or under the box's bottom
    // edge. The 0.01 absorbs float rounding.
    EXPECT_LE(list.max.y, uiCanvasRect(*box).min.y + 0.01f) << "the list opens below the box";
    click(optionCentre(2));
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(caption(), "Russian");
    EXPECT_FALSE(dropdown->isOpen());
}

TEST_F(DropdownTest, ABoxNearTheBottomOpensItsListAboveIt) {
    // Moved down this far, the box has too little room beneath it for the list.
    box->ui().anchoredPosition = {0, -320};
    dropdown->open();
    CanvasRect list = uiCanvasRect(*world.find("LangList/Options"));
    EXPECT_GE(list.min.y, uiCanvasRect(*box).max.y - 0.01f);
    // Canvas coordinates start from the middle, so half the reference height is the top edge, and
    // the flipped list must not run past it.
    EXPECT_LE(list.max.y, kReferenceCanvasSize.y / 2);
}

TEST_F(DropdownTest, APressOutsideTheListClosesItAndReachesNothingBehind) {
    dropdown->open();
    // One click covers both halves of the rule: it closes the list, and the button under it gets
    // nothing.
    click(uiCanvasRect(*world.find("Behind")).centre());
    EXPECT_FALSE(dropdown->isOpen());
    EXPECT_TRUE(page->clicks.empty());
    EXPECT_EQ(dropdown->value(), 0);
    EXPECT_TRUE(changes.empty());
}

TEST_F(DropdownTest, BackClosesTheListAndTheGameDoesNotSeeIt) {
    dropdown->open();
    world.input().holdFor(Key::Back, 1);
    world.frame(dt);
    EXPECT_FALSE(dropdown->isOpen());
    EXPECT_EQ(page->backs, 0);
    // A frame between the two presses lets the first run out, so the next holdFor counts as a new
    // press.
    world.frame(dt);
    world.input().holdFor(Key::Back, 1);
    world.frame(dt);
    EXPECT_EQ(page->backs, 1) << "with the list closed Back is the game's again";
}

TEST_F(DropdownTest, TheListGoesWhenTheBoxLeavesTheScreen) {
    dropdown->open();
    canvas->setActive(false);
    world.frame(dt);
    EXPECT_EQ(world.find("LangList"), nullptr);
    // A list that vanished without giving up the Back key would swallow this press, and the page
    // would count 0.
    world.input().holdFor(Key::Back, 1);
    world.frame(dt);
    EXPECT_EQ(page->backs, 1);
}

}  // namespace
