// A localised hint whose words follow the device used last: the keyboard's key and the
// controller's, switched at once, in the current language.
#include <gtest/gtest.h>

#include "engine/scene/world.hpp"
#include "engine/ui/widgets.hpp"
#include "game/localisation/device_texts.hpp"
#include "game/localisation/observers.hpp"

TEST(DeviceTextsTest, AHintSwitchesBetweenItsKeyboardAndControllerWords) {
    rh::World world;
    rh::UiLabel& label = world.createUiObject("Hint").add<rh::UiLabel>();
    localize(label, "HINT_BRAKE");
    followDeviceKeys(label, "HINT_BRAKE_PAD");
    world.frame(1.f / 60);
    EXPECT_EQ(label.text, "Brake: Space");
    world.input().noteDevice(rh::InputDevice::Controller);
    EXPECT_EQ(label.text, "Brake: X");
    EXPECT_EQ(label.object().get<UITextObserver>()->key, "HINT_BRAKE_PAD")
        << "a change of language keeps the controller's words";
    world.input().noteDevice(rh::InputDevice::Keyboard);
    EXPECT_EQ(label.text, "Brake: Space");

    // A hint the controller has no words of its own for keeps its words.
    rh::UiLabel& timer = world.createUiObject("Timer").add<rh::UiLabel>();
    localize(timer, "HINT_TIMER");
    followDeviceKeys(timer, "HINT_TIMER_PAD");
    world.input().noteDevice(rh::InputDevice::Controller);
    EXPECT_EQ(timer.text, "Beat the clock");
}
