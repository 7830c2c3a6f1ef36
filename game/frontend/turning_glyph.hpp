// A glyph that turns steadily about its centre while it is active: the loading page's ring,
// which shows the page is working while its bar still waits.
#pragma once

#include "engine/scene/component.hpp"

class TurningGlyph : public rh::Component {
  public:
    RH_COMPONENT(TurningGlyph)

    float degreesPerSecond = 300;  // clockwise

    void tick() override;
    std::string inspectJson() const override;

  private:
    float angle_ = 0;
};
