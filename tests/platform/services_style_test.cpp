// The device services' pages are drawn in the scenes' style without including the scenes' kit:
// their copy of its palette and grid must stay the kit's.
#include <gtest/gtest.h>

#include "platform/services/services_layer.hpp"
#include "scenes/ui_kit.hpp"

namespace {

TEST(ServicesStyleTest, ThePaletteAndGridAreTheKits) {
    static_assert(services_ui::kGreen == ui::kGreen && services_ui::kOrange == ui::kOrange &&
                  services_ui::kSlate == ui::kSlate && services_ui::kPanel == ui::kPanel &&
                  services_ui::kPanelInset == ui::kPanelInset &&
                  services_ui::kDimmer == ui::kDimmer && services_ui::kText == ui::kText &&
                  services_ui::kTextMuted == ui::kTextMuted && services_ui::kGold == ui::kGold);
    static_assert(
        services_ui::kTitleSize == ui::kTitleSize &&
        services_ui::kHeadingSize == ui::kHeadingSize && services_ui::kBodySize == ui::kBodySize &&
        services_ui::kSmallSize == ui::kSmallSize && services_ui::kMargin == ui::kMargin &&
        services_ui::kGap == ui::kGap && services_ui::kButtonHeight == ui::kButtonHeight &&
        services_ui::kSmallButtonHeight == ui::kSmallButtonHeight);
    SUCCEED();
}

}  // namespace
