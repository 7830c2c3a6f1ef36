#include "game/frontend/turning_glyph.hpp"

#include <cmath>

#include "engine/core/json.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"

void TurningGlyph::tick() {
    // Unscaled: a paused or slowed game clock must not make the page look stuck.
    angle_ = std::fmod(angle_ - degreesPerSecond * world().time().unscaledDeltaTime, 360.f);
    object().setLocalEuler({0, 0, angle_});
}

std::string TurningGlyph::inspectJson() const {
    rh::JsonWriter j;
    j.field("angle", angle_);
    return j.str();
}
