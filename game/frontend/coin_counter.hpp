// A label that shows the coin balance; it follows every change of the stored balance within a
// frame and writes the label only when the value has changed.
#pragma once

#include "engine/scene/component.hpp"
#include "engine/ui/widgets.hpp"

class UpdateCoinCount : public rh::Component {
  public:
    RH_COMPONENT(UpdateCoinCount)

    rh::Ref<rh::UiLabel> _CoinText;
    int currentCoinVal = -1;  // balance last written to the label

    // Writes the balance to the label whatever was shown before.
    void OnAwake();

    void tick() override;
    std::string inspectJson() const override;

  private:
    void show(int balance);
    bool shown_ = false;
    bool reportedMissingLabel_ = false;
};
