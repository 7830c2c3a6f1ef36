// The dropdown by keyboard and gamepad, through the same SDL routing as every on-screen button:
// the focus moves over the open list's options only, Enter or A picks, Escape or B closes.
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/world.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/widgets.hpp"
#include "platform/input/sdl_input_router.hpp"

namespace {

// Hand-built SDL key and controller events go straight into the router as press and release pairs,
// with one world frame after each pair. The fixture lays out a canvas holding a three-option
// dropdown and an unrelated button. The tests then read the router's focus outline and the
// dropdown's open state, value and caption to see what the input did.
SDL_Event key(SDL_Scancode sc, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = sc;
    return e;
}

SDL_Event pad(Uint8 button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = button;
    return e;
}

class DropdownKeys : public ::testing::Test {
  protected:
    void SetUp() override {
        auto& canvas = world.createUiObject("Canvas");
        canvas.add<rh::UiCanvas>();
        canvas.ui().anchorMin = {0, 0};
        canvas.ui().anchorMax = {1, 1};
        canvas.ui().size = {0, 0};
        auto& box = world.createUiObject("Lang", &canvas);
        box.ui().anchoredPosition = {0, 200};
        box.ui().size = {300, 60};
        box.add<rh::UiImage>();
        dropdown = &box.add<rh::UiDropdown>();
        dropdown->options = {"English", "German", "Russian"};
        // A second pressable button outside the list gives the focus somewhere wrong to go, so the
        // options-only check can fail.
        auto& other = world.createUiObject("Other", &canvas);
        other.ui().anchoredPosition = {0, -250};
        other.ui().size = {200, 80};
        other.add<rh::UiImage>();
        other.add<rh::UiButton>();
        world.frame(1.f / 60);
        router.setViewport({});
    }
    // Press and release arrive with no frame between them, so a tap must work even when it begins
    // and ends within one frame.
    void send(const SDL_Event& down, const SDL_Event& up) {
        router.handle(down);
        router.handle(up);
        world.frame(1.f / 60);
    }
    void tap(SDL_Scancode sc) { send(key(sc, true), key(sc, false)); }
    void button(Uint8 b) { send(pad(b, true), pad(b, false)); }
    std::string focused() {
        rh::SceneObject* f = router.focusOutline();
        return f ? f->name() : "";
    }

    rh::World world;
    // Built from world, so it must stay declared after it: members are initialised in declaration
    // order.
    rh::SdlInputRouter router{world};
    rh::UiDropdown* dropdown = nullptr;
};

TEST_F(DropdownKeys, ArrowsMoveOverTheOptionsAndEnterPicks) {
    tap(SDL_SCANCODE_DOWN);
    ASSERT_EQ(focused(), "Lang");
    tap(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(dropdown->isOpen());
    std::vector<std::string> seen;
    // Four presses over three options, so the last one shows the wrap back to Option0.
    for (int i = 0; i < 4; ++i) {
        tap(SDL_SCANCODE_DOWN);
        seen.push_back(focused());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Option0", "Option1", "Option2", "Option0"}))
        << "only the options can take the focus while the list is open";
    // The loop ended on Option0; one more step reaches Option1, which is "German".
    tap(SDL_SCANCODE_DOWN);
    tap(SDL_SCANCODE_RETURN);
    EXPECT_FALSE(dropdown->isOpen());
    EXPECT_EQ(dropdown->captionValue(), "German");
}

TEST_F(DropdownKeys, TheGamepadPicksWithAAndClosesWithB) {
    dropdown->open();
    button(SDL_CONTROLLER_BUTTON_DPAD_UP);
    EXPECT_EQ(focused(), "Option2");
    button(SDL_CONTROLLER_BUTTON_B);
    EXPECT_FALSE(dropdown->isOpen());
    // Moving the focus to Option2 is not a pick, so closing leaves the value at 0.
    EXPECT_EQ(dropdown->value(), 0);
    dropdown->open();
    // Up reaches Option2 again only if reopening forgets the old focus; continuing from there
    // would give Option1.
    button(SDL_CONTROLLER_BUTTON_DPAD_UP);
    button(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(dropdown->captionValue(), "Russian");
}

TEST_F(DropdownKeys, EscapeClosesTheList) {
    dropdown->open();
    tap(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(dropdown->isOpen());
}

}  // namespace
