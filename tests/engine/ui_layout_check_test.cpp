// The layout check: what it counts as a fault on a small screen of pictures and texts, and what
// it lets pass (composites, pictures under their texts, decorations, covered pages).
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scene/world.hpp"
#include "engine/ui/ui_layout.hpp"
#include "engine/ui/ui_layout_check.hpp"
#include "engine/ui/widgets.hpp"

using namespace rh;

namespace {

class UiLayoutCheckTest : public ::testing::Test {
  protected:
    SceneObject& element(const std::string& name, SceneObject* parent, Vec2 pos, Vec2 size,
                         bool text = false) {
        auto& o = world.createUiObject(name, parent);
        o.ui().anchoredPosition = pos;
        o.ui().size = size;
        if (text)
            o.add<UiLabel>().text = name;
        else
            o.add<UiImage>();
        return o;
    }
    SceneObject& dimmer(float alpha) {
        auto& d = element("Dimmer", nullptr, {}, {0, 0});
        d.ui().anchorMin = {0, 0};
        d.ui().anchorMax = {1, 1};
        d.ui().screenSpace = true;
        d.get<UiImage>()->colour.a = alpha;
        return d;
    }
    // The faults, each cut down to whether it names `what`.
    bool found(const std::string& what, const UiLayoutCheckInput& input = {}) {
        auto faults = uiLayoutFaults(world, input);
        return std::any_of(faults.begin(), faults.end(),
                           [&](const std::string& f) { return f.find(what) != std::string::npos; });
    }
    std::size_t count() { return uiLayoutFaults(world).size(); }
    World world;
};

TEST_F(UiLayoutCheckTest, OverlapsAndEdgesAreFaultsCompositesAndLayersAreNot) {
    auto& panel = element("Panel", nullptr, {0, 0}, {600, 400});
    element("Caption", &panel, {0, 0}, {200, 40}, true);  // its own part: fine
    element("Badge", nullptr, {0, 100}, {100, 100});      // on top of the panel, inside it: fine
    EXPECT_EQ(count(), 0u);

    element("Pill", nullptr, {300, 0}, {100, 60});  // half over the panel's right edge
    EXPECT_TRUE(found("'Pill' (250, -30)-(350, 30) cuts 'Panel'"));
    world.find("Pill")->ui().overlapsOnPurpose = true;
    EXPECT_EQ(count(), 0u);

    element("Far", nullptr, {620, 0}, {100, 60});  // past the canvas edge at x 640
    EXPECT_TRUE(found("'Far' (570, -30)-(670, 30) is cut by the window's edge"));
    setUiScreenSize(world, {1600, 720});  // a wider window holds it
    EXPECT_EQ(count(), 0u);
    world.find("Far")->add<UiButton>();
    world.find("Far")->ui().anchoredPosition = {740, 0};  // 10 units from the edge
    EXPECT_TRUE(found("'Far' (690, -30)-(790, 30) is 10 units from the window's edge"));
}

TEST_F(UiLayoutCheckTest, APopupMayHideThePageBeneathButNotCutItsTextsUnderALightDimmer) {
    element("Title", nullptr, {0, 250}, {400, 60}, true);
    element("Logo", nullptr, {0, 180}, {80, 80});
    dimmer(0.6f);
    auto& popup = element("Popup", nullptr, {0, 0}, {700, 440});  // up to y 220
    element("Tagline", nullptr, {0, 200}, {300, 60}, true);       // a text of the popup's layer
    EXPECT_FALSE(found("cuts 'Logo'"));                           // hidden whole
    EXPECT_FALSE(found("cuts 'Title'"));                          // clear of it
    popup.ui().size = {700, 500};  // now up to y 250: through the title
    EXPECT_TRUE(found("'Popup' (-350, -250)-(350, 250) cuts 'Title'"));
    EXPECT_FALSE(found("'Tagline'"));  // on the popup, inside it
    // Two texts of the page beneath, across each other (parts of the title: drawn before the
    // dimmer).
    SceneObject* title = world.find("Title");
    element("Under", title, {0, -550}, {200, 40}, true);
    element("Across", title, {50, -550}, {200, 40}, true);
    EXPECT_TRUE(found("'Title/Across' (-50, -320)-(150, -280) overlaps 'Title/Under'"));
    world.find("Dimmer")->get<UiImage>()->colour.a = 0.9f;  // the page beneath is out of the way
    EXPECT_EQ(count(), 0u);
}

TEST_F(UiLayoutCheckTest, DrawnTextsMustKeepToTheirBoxesSizesAndLines) {
    auto& row = world.createUiObject("Row", nullptr);
    row.add<UiTextGroup>();
    auto& label = element("Label", &row, {0, 0}, {200, 40}, true);
    label.get<UiLabel>()->fontSize = 32;
    struct Case {
        UiDrawnText drawn;
        const char* fault;  // empty: none
    } cases[] = {
        {{{{-90, -15}, {90, 15}}, 30, 1}, ""},
        {{{{-110, -15}, {110, 15}}, 30, 1}, "leaves its box"},
        {{{{-90, -15}, {90, 15}}, 20, 1}, "is set at 63% of its size"},
        {{{{-90, -18}, {90, 18}}, 28, 2}, "wraps onto 2 lines"},
    };
    for (const Case& c : cases) {
        UiLayoutCheckInput input;
        input.drawnText[&label] = c.drawn;
        const auto faults = uiLayoutFaults(world, input);
        if (*c.fault == 0) {
            EXPECT_TRUE(faults.empty()) << faults.front();
        } else {
            EXPECT_TRUE(found(c.fault, input)) << c.fault;
        }
    }
}

}  // namespace
