// The coin shop page's label of its watch-a-video offer: the coins one video pays.
#pragma once

#include "engine/scene/component.hpp"
#include "engine/ui/widgets.hpp"

class StoreHandler : public rh::Component {
  public:
    RH_COMPONENT(StoreHandler)

    rh::Ref<rh::UiLabel> txt_VideoCoins;

    // Writes StaticVariables::iCoin_ShopVideo to the label each time the page becomes active.
    void onActivate() override;
    std::string inspectJson() const override;
};
