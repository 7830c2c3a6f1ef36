/*
 * Decides whether a carousel entry is locked and shows it through the sprite, the press target and
 * the second child's image. The state is worked out afresh from the stored progress on each call.
 */
#include "game/frontend/level_selection_details.hpp"

#include "engine/core/json.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/widgets.hpp"
#include "game/state/static_variables.hpp"

bool LevelDetails::locked() const {
    // The newest unlocked level is itself open: with iUnlockedLevels at 4, level 4 is playable and
    // level 5 is locked.
    return unplayable || StaticVariables::iUnlockedLevels < levelNo;
}

void LevelDetails::onActivate() {
    UnlockStatus();
}

void LevelDetails::UnlockStatus() {
    const bool isLocked = locked();
    if (auto* image = object().get<rh::UiImage>()) {
        image->sprite = isLocked ? _lockImg : _unlockImg;
        image->raycastTarget = !isLocked;
    }
    const auto& children = object().children();
    // The second child is found by position, so reordering the entry's children changes which
    // image is hidden. Entries with fewer children are left alone.
    if (children.size() > 1)
        if (auto* badge = children[1]->get<rh::UiImage>()) badge->setEnabled(!isLocked);
}

std::string LevelDetails::inspectJson() const {
    rh::JsonWriter j;
    j.field("levelNo", levelNo)
        .field("truckReq", truckReq)
        .field("TimeToComplete", TimeToComplete)
        .field("truckReqString", truckReqString)
        .field("_lockImg", _lockImg)
        .field("_unlockImg", _unlockImg)
        .field("unplayable", unplayable)
        .field("locked", locked());
    return j.str();
}
