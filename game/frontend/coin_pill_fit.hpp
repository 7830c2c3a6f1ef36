// The coin pill keeps one look on every page whether or not its "+" shows (the coin shop and
// the free cash page hide it): without the "+" the pill ends after the balance, its right end
// staying where it was, and the balance stays centred in what the pill leaves free.
#pragma once

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"

namespace rh {
class SceneObject;
}

class CoinPillFit : public rh::Component {
  public:
    RH_COMPONENT(CoinPillFit)

    rh::Ref<rh::SceneObject> plus;   // the "+" at the pill's right end
    rh::Ref<rh::SceneObject> count;  // the balance, stretched across the pill
    float plusWidth = 50;            // what the pill loses without its "+"
    float leftInset = 56;            // the balance's box starts after the coin
    float rightInset = 56;           // and ends before the "+", or this much less without it

    void lateTick() override;

  private:
    int shown_ = -1;
    float fullWidth_ = 0, fullX_ = 0;
};
