/*
 * Turns level progress into what the level page shows: time text, play button look, card
 * decorations and the carousel's fading ends. The button and card code only apply a lock state,
 * while CarouselFocus recomputes scale and opacity each frame from the row's position.
 */
#include "game/frontend/level_selection_view.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/scene/scene_object.hpp"
#include "game/frontend/button_effects.hpp"
#include "game/frontend/level_selection_details.hpp"
#include "game/state/static_variables.hpp"

namespace {

constexpr PlayButtonLook kLocked{{0.5f, 0.5f, 0.5f, 0.5f}, false, false, false, false};
constexpr PlayButtonLook kUnlocked{{0, 1, 0, 1}, true, true, true, true};

}  // namespace

std::string FormatLevelTime(int seconds) {
    if (seconds < 0) seconds = 0;
    char text[32];
    // Even the largest int gives eight minute digits, so the text fits the buffer.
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

bool LevelCard::completed() const {
    // With iUnlockedLevels at 4, level 3 is completed and level 4 is not. The last level has no
    // later one to unlock, so it needs its own flag.
    return levelNo < StaticVariables::iUnlockedLevels ||
           (levelNo == StaticVariables::iTotalLevels && StaticVariables::iFinalLevelCompleted == 1);
}

void LevelCard::Refresh() {
    const LevelDetails* details = object().get<LevelDetails>();  // knows an unplayable level
    // Without LevelDetails only the progress counts, as an unplayable mark is known there alone.
    const bool locked = details ? details->locked() : StaticVariables::iUnlockedLevels < levelNo;
    if (obj_Padlock) obj_Padlock->setActive(locked);
    if (obj_Star) obj_Star->setActive(completed());
    if (road) road->colour = locked ? lockedRoadColour : roadColour;
    if (map) map->colour = locked ? lockedMapColour : mapColour;
    if (title) title->colour = locked ? lockedTitleColour : titleColour;
}

void CarouselFocus::lateTick() {
    rh::SceneObject* r = row.get();
    // The spacing is a divisor below, so zero or less stops here.
    if (!r || spacing <= 0) return;
    const float rowX = r->localPosition().x;
    for (rh::SceneObject* entry : r->children()) {
        // Distance from the centre in entries: with the row at -500, the entry at 500 gives 0 and
        // the one at 750 gives 250 / 250 = 1.
        const float d = std::fabs(entry->localPosition().x + rowX) / spacing;
        const float near = std::min(d, 1.f);
        // Shrinks evenly up to one spacing and stays there: with sideScale 0.86, d = 0.5 gives 1 -
        // 0.14 * 0.5 = 0.93.
        const float s = 1 + (sideScale - 1) * near;
        entry->setLocalScale({s, s, 1});
        auto* group = entry->get<rh::UiOpacityGroup>();
        // Added on the first pass over an entry; later frames find it.
        if (!group) group = &entry->add<rh::UiOpacityGroup>();
        // With the defaults, d = 1.9 gives (2.6 - 1.9) / 1.4 = 0.5. The clamp keeps nearer entries
        // at 1 and farther ones at 0. fadeTo must stay above fadeFrom.
        group->alpha = std::clamp((fadeTo - d) / (fadeTo - fadeFrom), 0.f, 1.f);
    }
}
