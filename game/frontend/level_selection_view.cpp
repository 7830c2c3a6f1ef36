#include "game/frontend/level_selection_view.hpp"

#include <cstdio>

#include "engine/scene/scene_object.hpp"
#include "game/frontend/button_effects.hpp"

namespace {

constexpr PlayButtonLook kLocked{{0.5f, 0.5f, 0.5f, 0.5f}, false, false, false, false};
constexpr PlayButtonLook kUnlocked{{0, 1, 0, 1}, true, true, true, true};

}  // namespace

std::string FormatLevelTime(int seconds) {
    if (seconds < 0) seconds = 0;
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
    return text;
}

const PlayButtonLook& PlayButtonLookFor(bool locked) {
    return locked ? kLocked : kUnlocked;
}

void ApplyPlayButtonLook(rh::SceneObject& playButton, bool locked) {
    const PlayButtonLook& look = PlayButtonLookFor(locked);
    if (auto* image = playButton.get<rh::UiImage>()) {
        image->colour = look.colour;
        image->raycastTarget = look.raycastTarget;
    }
    if (auto* button = playButton.get<rh::UiButton>()) {
        button->setEnabled(look.buttonEnabled);
        button->interactable = look.interactable;
    }
    if (auto* effect = playButton.get<ButtonClickAnimation>()) effect->setEnabled(look.pressEffect);
}
