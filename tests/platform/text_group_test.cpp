// A row of one text size: its labels are drawn at the size the longest caption fits at, on one
// line each, while a label outside the row keeps its own size.
#include <gtest/gtest.h>

#include "engine/scene/world.hpp"
#include "engine/ui/widgets.hpp"
#include "platform/gl/gl_renderer.hpp"
#include "platform/gl/ui_pass.hpp"
#include "tests/support/offscreen_window_test.hpp"

namespace {

class TextGroupTest : public OffscreenWindowTest {
  protected:
    rh::SceneObject& caption(const std::string& name, rh::SceneObject* parent, float x,
                             const std::string& text) {
        auto& o = world.createUiObject(name, parent);
        o.ui().anchoredPosition = {x, 0};
        o.ui().size = {220, 60};
        auto& l = o.add<rh::UiLabel>();
        l.text = text;
        l.fontSize = 28;
        return o;
    }
    float shownSize(const rh::UiPass& ui, const std::string& name) {
        for (const auto& l : ui.drawnLabels())
            if (l.object->name() == name) return l.shownSize;
        ADD_FAILURE() << name << " not drawn";
        return 0;
    }
    int lines(const rh::UiPass& ui, const std::string& name) {
        for (const auto& l : ui.drawnLabels())
            if (l.object->name() == name) return l.lines;
        return 0;
    }
    rh::World world;
};

TEST_F(TextGroupTest, TheRowShrinksTogetherAndNeverWraps) {
    std::string error;
    auto renderer = rh::GlRenderer::create(RH_TEST_ASSETS_DIR, &error);
    ASSERT_TRUE(renderer) << error;
    renderer->setViewport(window->viewport());
    auto& canvas = world.createUiObject("Canvas");
    canvas.add<rh::UiCanvas>();
    auto& row = world.createUiObject("Row", &canvas);
    row.ui().size = {1000, 60};
    row.add<rh::UiTextGroup>();
    caption("Short", &row, -240, "Play");
    caption("Long", &row, 0, "Bestenliste anzeigen");  // wider than its box at 28
    caption("Alone", &canvas, 240, "Bestenliste anzeigen");
    caption("Plain", &canvas, 0, "Play").ui().anchoredPosition = {0, 200};

    rh::UiPass& ui = renderer->uiPass();
    ui.recordLabels(true);
    renderer->render(world);
    const float shared = shownSize(ui, "Long");
    EXPECT_LT(shared, 26.f);
    EXPECT_NEAR(shownSize(ui, "Short"), shared, 0.01f);
    EXPECT_EQ(lines(ui, "Long"), 1);
    EXPECT_NEAR(shownSize(ui, "Plain"), 28, 0.01f);
    // Outside a row the long text keeps more of its size by breaking onto two lines.
    EXPECT_EQ(lines(ui, "Alone"), 2);
}

}  // namespace
