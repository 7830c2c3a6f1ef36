// Text placed in the 3D scene (a sign, a floating caption), as opposed to a UI label. Nothing
// draws it yet: the game has none in its scenes; it exists for the language observers.
#pragma once

#include <string>

#include "engine/core/json.hpp"
#include "engine/scene/component.hpp"

namespace rh {

class TextMesh : public Component {
  public:
    RH_COMPONENT(TextMesh)
    std::string text;
    float characterSize = 1;  // world units per line
    std::string inspectJson() const override {
        JsonWriter j;
        j.field("text", text).field("characterSize", characterSize);
        return j.str();
    }
};

}  // namespace rh
