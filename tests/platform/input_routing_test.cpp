// SDL events into the runtime: keys and gamepad into rh::Input, pointer presses at the canvas point
// for any window size, keyboard focus over on-screen buttons, the device used last (which the
// prompts follow) and controllers plugged in and out. Events are built by hand, or come from
// SDL's virtual joystick, so no display or device is needed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/device_prompt.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/swipe_selector.hpp"
#include "engine/ui/ui_layout.hpp"
#include "engine/ui/widgets.hpp"
#include "platform/input/sdl_input_router.hpp"
#include "tests/support/virtual_pad.hpp"

namespace {

struct Clicks : rh::Component {
    std::vector<std::string> names;
    void onButton(std::string_view name) override { names.emplace_back(name); }
};

SDL_Event key(SDL_Scancode sc, bool down, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = sc;
    e.key.keysym.mod = mod;
    return e;
}

SDL_Event mouse(int x, int y, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event padButton(Uint8 button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = button;
    return e;
}

SDL_Event padAxis(Uint8 axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = axis;
    e.caxis.value = value;
    return e;
}

// A canvas with four 200 x 80 buttons down the middle: Play, Locked (not interactable), Shop,
// and Covered, which sits under a full-screen blocker image.
class InputRouting : public ::testing::Test {
  protected:
    void SetUp() override {
        auto& handlerObj = world.createObject("Handler");
        clicks = &handlerObj.add<Clicks>();
        auto& canvas = world.createUiObject("Canvas");
        canvas.add<rh::UiCanvas>();
        canvas.ui().anchorMin = {0, 0};
        canvas.ui().anchorMax = {1, 1};
        canvas.ui().size = {0, 0};
        button(canvas, "Play", 200, true);
        button(canvas, "Locked", 100, false);
        button(canvas, "Shop", 0, true);
        auto& covered = world.createUiObject("CoveredLayer");
        covered.add<rh::UiCanvas>().sortOrder = 1;
        button(covered, "Covered", -200, true);
        auto& blocker = world.createUiObject("Blocker", &covered);
        blocker.ui().anchoredPosition = {0, -200};
        blocker.ui().size = {400, 200};
        blocker.add<rh::UiImage>().colour = {0, 0, 0, 0.5f};
        world.frame(1.f / 60);
        router.setViewport({});
    }
    void button(rh::SceneObject& parent, const char* name, float y, bool interactable) {
        auto& b = world.createUiObject(name, &parent);
        b.ui().anchoredPosition = {0, y};
        b.ui().size = {200, 80};
        b.add<rh::UiImage>();
        auto& btn = b.add<rh::UiButton>();
        btn.interactable = interactable;
        btn.handler = rh::Ref<rh::Component>(clicks);
    }
    void send(const SDL_Event& e) { router.handle(e); }
    void tap(SDL_Scancode sc, Uint16 mod = KMOD_NONE) {
        send(key(sc, true, mod));
        send(key(sc, false, mod));
    }
    std::string focused() {
        rh::SceneObject* f = router.focusOutline();
        return f ? f->name() : "";
    }

    rh::World world;
    rh::SdlInputRouter router{world};
    Clicks* clicks = nullptr;
};

TEST_F(InputRouting, KeysHoldRuntimeKeysWhileAnyOfTheirControlsIsDown) {
    // Enter first: once the arrows have moved the focus, Enter presses buttons instead.
    const std::pair<SDL_Scancode, rh::Key> table[] = {
        {SDL_SCANCODE_RETURN, rh::Key::Accept}, {SDL_SCANCODE_UP, rh::Key::Up},
        {SDL_SCANCODE_W, rh::Key::Up},          {SDL_SCANCODE_DOWN, rh::Key::Down},
        {SDL_SCANCODE_S, rh::Key::Down},        {SDL_SCANCODE_LEFT, rh::Key::Left},
        {SDL_SCANCODE_A, rh::Key::Left},        {SDL_SCANCODE_RIGHT, rh::Key::Right},
        {SDL_SCANCODE_D, rh::Key::Right},       {SDL_SCANCODE_SPACE, rh::Key::Brake},
        {SDL_SCANCODE_P, rh::Key::Pause},       {SDL_SCANCODE_ESCAPE, rh::Key::Back},
    };
    for (auto [sc, k] : table) {
        send(key(sc, true));
        world.frame(1.f / 60);
        EXPECT_TRUE(world.input().held(k)) << SDL_GetScancodeName(sc);
        send(key(sc, false));
        world.frame(1.f / 60);
        EXPECT_FALSE(world.input().held(k)) << SDL_GetScancodeName(sc);
    }
    // W and the up arrow both hold Up: letting go of one keeps it held.
    send(key(SDL_SCANCODE_W, true));
    send(key(SDL_SCANCODE_UP, true));
    send(key(SDL_SCANCODE_W, false));
    world.frame(1.f / 60);
    EXPECT_TRUE(world.input().held(rh::Key::Up));
    router.releaseAll();
    world.frame(1.f / 60);
    EXPECT_FALSE(world.input().held(rh::Key::Up));
}

TEST_F(InputRouting, TabAndUpDownMoveFocusOverPressableButtonsOnly) {
    EXPECT_EQ(focused(), "") << "no outline before a focus key";
    tap(SDL_SCANCODE_TAB);
    EXPECT_EQ(focused(), "Play");
    tap(SDL_SCANCODE_TAB);
    EXPECT_EQ(focused(), "Shop");  // Locked is not interactable, Covered is under the blocker
    tap(SDL_SCANCODE_TAB);
    EXPECT_EQ(focused(), "Play");  // wraps
    tap(SDL_SCANCODE_TAB, KMOD_LSHIFT);
    EXPECT_EQ(focused(), "Shop");
    tap(SDL_SCANCODE_UP);
    EXPECT_EQ(focused(), "Play");
    tap(SDL_SCANCODE_LEFT);
    tap(SDL_SCANCODE_RIGHT);
    EXPECT_EQ(focused(), "Play") << "left and right belong to carousels";
    tap(SDL_SCANCODE_DOWN);
    EXPECT_EQ(focused(), "Shop");

    // Enter presses the focused button instead of sending Accept.
    send(key(SDL_SCANCODE_RETURN, true));
    world.frame(1.f / 60);
    EXPECT_EQ(clicks->names, std::vector<std::string>{"Shop"});
    EXPECT_FALSE(world.input().held(rh::Key::Accept));
    send(key(SDL_SCANCODE_RETURN, false));

    // A button that stops being pressable loses the focus; Enter then is Accept again.
    world.find("Shop")->get<rh::UiButton>()->interactable = false;
    EXPECT_EQ(focused(), "");
    send(key(SDL_SCANCODE_RETURN, true));
    world.frame(1.f / 60);
    EXPECT_TRUE(world.input().held(rh::Key::Accept));
    EXPECT_EQ(clicks->names.size(), 1u);
}

TEST_F(InputRouting, PointerPressesLandOnTheCanvasPointForAnyWindowShape) {
    struct Case {
        int windowW, windowH, drawableW, drawableH;
    };
    // Wide, square (canvas centred with space above and below) and high-DPI windows.
    for (Case c :
         {Case{1920, 1080, 1920, 1080}, Case{1000, 1000, 1000, 1000}, Case{640, 360, 1280, 720}}) {
        rh::CanvasViewport v;
        v.windowWidth = c.windowW;
        v.windowHeight = c.windowH;
        v.drawableWidth = c.drawableW;
        v.drawableHeight = c.drawableH;
        router.setViewport(v);
        clicks->names.clear();
        // Play's centre is canvas (0, 200): above the window centre by 200 canvas units.
        float s = v.scale() * static_cast<float>(c.windowW) / static_cast<float>(c.drawableW);
        int x = c.windowW / 2, y = static_cast<int>(static_cast<float>(c.windowH) / 2 - 200 * s);
        send(mouse(x, y, true));
        send(mouse(x, y, false));
        // Released away from where it went down: no click.
        send(mouse(x, y, true));
        send(mouse(x + static_cast<int>(300 * s), y, false));
        EXPECT_EQ(clicks->names, std::vector<std::string>{"Play"}) << c.windowW << "x" << c.windowH;
    }
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.5f - 200.f / 720.f;
    router.setViewport({});
    clicks->names.clear();
    send(finger);
    finger.type = SDL_FINGERUP;
    send(finger);
    EXPECT_EQ(clicks->names, std::vector<std::string>{"Play"});
}

// A button kept to the window's top-right corner is pressed where it is drawn on a window of
// another shape, and not where the reference canvas's corner lies.
TEST_F(InputRouting, CornerButtonsArePressedWhereTheyAreDrawnOnWindowsOfAnyShape) {
    auto& corner = world.createUiObject("Corner");
    corner.add<rh::UiCanvas>().sortOrder = 2;
    corner.ui().screenSpace = true;
    corner.ui().anchorMin = corner.ui().anchorMax = {1, 1};
    corner.ui().size = {0, 0};
    button(corner, "Pause", 0, true);
    world.find("Pause")->ui().anchoredPosition = {-132, -72};  // 200 x 80, 32 from the corner
    for (auto [w, h] : {std::pair{2560, 1080}, std::pair{720, 1280}, std::pair{800, 600}}) {
        rh::CanvasViewport v;
        v.windowWidth = v.drawableWidth = w;
        v.windowHeight = v.drawableHeight = h;
        router.setViewport(v);
        clicks->names.clear();
        // Where the renderer puts the button's centre, in window pixels (y down).
        rh::Vec2 px = v.canvasToPixels(rh::uiCanvasRect(*world.find("Pause")).centre());
        EXPECT_NEAR(px.x, w - 32 * v.scale() - 100 * v.scale(), 1) << w << "x" << h;
        auto press = [&](float x, float y) {
            send(mouse(static_cast<int>(x), static_cast<int>(h - y), true));
            send(mouse(static_cast<int>(x), static_cast<int>(h - y), false));
        };
        press(px.x, px.y);
        EXPECT_EQ(clicks->names, std::vector<std::string>{"Pause"}) << w << "x" << h;
        // The reference canvas's corner is elsewhere on these windows: nothing there.
        rh::Vec2 reference = v.canvasToPixels({640 - 132, 360 - 72});
        clicks->names.clear();
        press(reference.x, reference.y);
        EXPECT_TRUE(clicks->names.empty()) << w << "x" << h;
    }
}

TEST_F(InputRouting, TheWheelStepsTheCarouselUnderThePointer) {
    auto& carousel = world.createUiObject("Carousel", world.find("Canvas"));
    carousel.ui().anchoredPosition = {0, -300};
    carousel.ui().size = {1280, 100};
    carousel.add<rh::UiImage>();
    auto& row = world.createUiObject("Row", &carousel);
    for (int i = 0; i < 4; ++i) world.createUiObject("Entry" + std::to_string(i), &row);
    auto& selector = carousel.add<rh::SwipeSelector>();
    selector.content = rh::Ref<rh::SceneObject>(&row);
    world.frame(1.f / 60);
    auto wheel = [&](int y, Uint32 direction, int atY) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = y;
        e.wheel.direction = direction;
        e.wheel.mouseX = 100;  // clear of the blocker in the middle
        e.wheel.mouseY = atY;
        send(e);
    };
    wheel(-1, SDL_MOUSEWHEEL_NORMAL, 660);  // towards the player: the next entry
    EXPECT_EQ(selector.currentValue(), 1);
    wheel(-1, SDL_MOUSEWHEEL_FLIPPED, 660);
    EXPECT_EQ(selector.currentValue(), 0);
    wheel(-1, SDL_MOUSEWHEEL_NORMAL, 360);  // above the carousel
    EXPECT_EQ(selector.currentValue(), 0);
}

TEST_F(InputRouting, GamepadDrivesAxesKeysAndFocus) {
    send(padAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767));
    send(padAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767));
    world.frame(1.f / 60);
    EXPECT_FLOAT_EQ(world.input().steer(), 1);
    EXPECT_FLOAT_EQ(world.input().throttle(), 1);
    send(padAxis(SDL_CONTROLLER_AXIS_LEFTX, 3000));  // inside the dead zone
    send(padAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0));
    send(padAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767));
    world.frame(1.f / 60);
    EXPECT_FLOAT_EQ(world.input().steer(), 0);
    EXPECT_FLOAT_EQ(world.input().throttle(), -1);

    send(padButton(SDL_CONTROLLER_BUTTON_B, true));
    world.frame(1.f / 60);
    EXPECT_TRUE(world.input().pressed(rh::Key::Back));
    send(padButton(SDL_CONTROLLER_BUTTON_B, false));

    send(padButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true));
    send(padButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false));
    EXPECT_EQ(focused(), "Play");
    send(padButton(SDL_CONTROLLER_BUTTON_A, true));
    send(padButton(SDL_CONTROLLER_BUTTON_A, false));
    EXPECT_EQ(clicks->names, std::vector<std::string>{"Play"});
}

TEST_F(InputRouting, TheStickMovesTheFocusOnceEachTimeItIsPushedOver) {
    send(padAxis(SDL_CONTROLLER_AXIS_LEFTY, 30000));  // down
    EXPECT_EQ(focused(), "Play");
    send(padAxis(SDL_CONTROLLER_AXIS_LEFTY, 20000));  // still over: no second move
    send(padAxis(SDL_CONTROLLER_AXIS_LEFTY, 32767));
    EXPECT_EQ(focused(), "Play");
    send(padAxis(SDL_CONTROLLER_AXIS_LEFTY, 0));
    send(padAxis(SDL_CONTROLLER_AXIS_LEFTY, 30000));
    EXPECT_EQ(focused(), "Shop");
    send(padAxis(SDL_CONTROLLER_AXIS_LEFTY, -30000));  // straight up
    EXPECT_EQ(focused(), "Play");
    send(padAxis(SDL_CONTROLLER_AXIS_LEFTX, 30000));  // right: a carousel's, not the focus's
    world.frame(1.f / 60);
    EXPECT_TRUE(world.input().pressed(rh::Key::Right));
    EXPECT_EQ(focused(), "Play");
}

TEST_F(InputRouting, PromptsFollowTheDeviceUsedLastAtOnceEvenWhilePaused) {
    auto& hint = world.createUiObject("Hint", world.find("Canvas"));
    rh::UiLabel& glyph = hint.add<rh::UiLabel>();
    rh::followDevice(glyph, rh::Control::Accept);
    auto& sentence = world.createUiObject("Sentence", world.find("Canvas")).add<rh::UiLabel>();
    rh::followDevice(sentence, "Brake: Space", "Brake: X");
    world.setPauseReason("advert", true);  // nothing ticks: the switch must not wait for it
    struct Step {
        const char* what;
        SDL_Event event;
        const char* glyph;
    };
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 1;
    const Step steps[] = {
        {"at start", {}, "Enter"},
        {"a pad button", padButton(SDL_CONTROLLER_BUTTON_B, true), "A"},
        {"a key", key(SDL_SCANCODE_W, true), "Enter"},
        {"a stick at rest, inside its dead zone", padAxis(SDL_CONTROLLER_AXIS_LEFTX, 2000),
         "Enter"},
        {"a trigger", padAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 20000), "A"},
        {"a click", mouse(10, 10, true), "Enter"},
        {"the stick", padAxis(SDL_CONTROLLER_AXIS_LEFTY, -20000), "A"},
        {"the wheel", wheel, "Enter"},
    };
    for (const Step& s : steps) {
        if (s.event.type) send(s.event);
        EXPECT_EQ(glyph.text, s.glyph) << s.what;
        EXPECT_EQ(sentence.text, std::string(s.glyph) == "A" ? "Brake: X" : "Brake: Space")
            << s.what;
    }
    // A prompt made while the controller is the last device shows its text from the start.
    auto& later = world.createUiObject("Later", world.find("Canvas")).add<rh::UiLabel>();
    send(padButton(SDL_CONTROLLER_BUTTON_A, true));
    rh::followDevice(later, rh::Control::Pause);
    EXPECT_EQ(later.text, "Start");
    world.setPauseReason("advert", false);
}

// Plugged in and pulled out while the game runs, through SDL's own device events.
TEST_F(InputRouting, ControllersArePickedUpAndDroppedAndAPulledOnePressesPause) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    router.startGamepads();
    auto pump = [&] {
        SDL_Event e;
        while (SDL_PollEvent(&e)) send(e);
    };
    button(*world.find("Canvas"), "Pause", -300, true);
    auto pad = std::make_unique<VirtualPad>();
    ASSERT_TRUE(pad->plugged()) << SDL_GetError();
    pump();
    EXPECT_EQ(router.controllers(), 1);
    EXPECT_EQ(world.input().controllersConnected(), 1);

    // Its buttons and triggers drive the game; the last device is the controller.
    pad->button(SDL_CONTROLLER_BUTTON_X, true);
    pad->trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1);
    pump();
    world.frame(1.f / 60);
    EXPECT_TRUE(world.input().held(rh::Key::Brake));
    EXPECT_FLOAT_EQ(world.input().throttle(), 1);
    EXPECT_EQ(world.input().lastDevice(), rh::InputDevice::Controller);

    // Pulled out with the brake held and the trigger down: both let go, and "Pause" is pressed.
    clicks->names.clear();
    pad->unplug();
    pump();
    world.frame(1.f / 60);
    EXPECT_EQ(router.controllers(), 0);
    EXPECT_FALSE(world.input().held(rh::Key::Brake));
    EXPECT_FLOAT_EQ(world.input().throttle(), 0);
    EXPECT_EQ(clicks->names, std::vector<std::string>{"Pause"});

    // Another one plugged in later plays at once.
    pad = std::make_unique<VirtualPad>();
    pump();
    EXPECT_EQ(router.controllers(), 1);
    pad->button(SDL_CONTROLLER_BUTTON_START, true);
    pump();
    world.frame(1.f / 60);
    EXPECT_TRUE(world.input().pressed(rh::Key::Pause));
    pad.reset();
    pump();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace
