// A flat picture placed in the 3D scene, by sprite name (as opposed to a UI image). Nothing draws
// it yet: the game has none in its scenes; it exists for the language observers.
#pragma once

#include <string>

#include "engine/core/json.hpp"
#include "engine/scene/component.hpp"

namespace rh {

class SpriteRenderer : public Component {
  public:
    RH_COMPONENT(SpriteRenderer)
    std::string sprite;
    std::string inspectJson() const override {
        JsonWriter j;
        j.field("sprite", sprite);
        return j.str();
    }
};

}  // namespace rh
