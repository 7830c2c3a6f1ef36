/*
 * Builds the parts the games pages have in common: one lasting layer, a modal page frame on it, a
 * heading row and helpers for texts and placement. page() has to come before header(), which hangs
 * its objects on the frame's panel and wires the close button to its relay. Objects are placed for
 * the wide window first, and tallAt() then adds the tall placement relative to that.
 */
#include "platform/services/games_ui.hpp"

#include "engine/scene/world.hpp"
#include "engine/ui/widgets.hpp"
#include "game/localisation/built_in_texts.hpp"
#include "game/localisation/language_handler.hpp"
#include "game/localisation/text_format.hpp"
#include "platform/services/prompt_key_cap.hpp"

namespace ui = services_ui;

namespace games_ui {
namespace {

// layer() finds the existing root by this name, so another root object must not use it.
constexpr const char* kLayerName = "GamesLayer";

// Wide layout (1280 x 720 reference) and tall layout (720 x 1280) of the heading row, from the
// panel's centre.
constexpr float kWideHeaderY = 276, kTallHeaderY = 556;

}  // namespace

rh::SceneObject& layer(rh::World& world) {
    // A destroyed root may still be listed, so it is skipped and a new layer made in its place.
    for (rh::SceneObject* r : world.rootObjects())
        if (r->name() == kLayerName && !r->destroyed()) return *r;
    rh::SceneObject& root = world.createUiObject(kLayerName);
    root.surviveSceneLoads();
    root.ui().anchorMin = {0, 0};
    root.ui().anchorMax = {1, 1};
    // With the anchors at opposite corners the size is an addition to the parent's, so zero means
    // exactly as large.
    root.ui().size = {0, 0};
    root.ui().screenSpace = true;  // the dimmer covers the whole window, any shape
    root.add<rh::UiCanvas>().sortOrder = kLayerSortOrder;
    return root;
}

std::string text(std::string_view key, std::initializer_list<std::string> args) {
    std::string t = LanguageHandler::GetCurrentLanguageText(key);
    // The fallback is chosen before formatting, so the numbered places are filled in the built-in
    // English as well.
    if (t.empty()) t = std::string(Localization::BuiltInEnglishText(key));
    return Localization::FormatText(t, args);
}

// The shift is a difference from the wide position, so set that first. The close button, wide at
// (520, 276) and tall at (268, 556), gets a shift of (-252, 280). If either size component is
// positive both are taken, so pass the two together.
void tallAt(rh::SceneObject& o, rh::Vec2 pos, rh::Vec2 size) {
    rh::UiShape& t = o.ui().tallShape();
    t.shift = {pos.x - o.ui().anchoredPosition.x, pos.y - o.ui().anchoredPosition.y};
    if (size.x > 0 || size.y > 0) t.size = size;
}

void across(rh::SceneObject& o, float anchorY, float left, float right, float y, float height) {
    rh::UiRect& r = o.ui();
    r.anchorMin = {0, anchorY};
    r.anchorMax = {1, anchorY};
    r.size = {-(left + right), height};
    // Unequal insets move the middle by half their difference. With left 76 and right 200 in a
    // parent 520 wide, the width is 244 and the middle lies at -62, which leaves exactly 76 and
    // 200 at the sides.
    r.anchoredPosition = {(left - right) / 2, y};
}

rh::UiLabel& textLine(rh::World& world, const std::string& name, rh::SceneObject& parent,
                      float anchorY, float left, float right, float y, float height,
                      const std::string& text, float fontSize, rh::Colour colour,
                      rh::UiLabel::Align align) {
    rh::SceneObject& o = world.createUiObject(name, &parent);
    across(o, anchorY, left, right, y, height);
    return ui::textOn(o, text, fontSize, colour, align);
}

Page page(rh::World& world, const std::string& name, rh::Vec2 wideSize, rh::Vec2 tallSize) {
    Page p;
    p.root = &ui::stretched(world, name, layer(world));
    // The relay sits on the root, so it goes away with the page. Its onPress is left for the
    // caller to set.
    p.relay = &p.root->add<ui::ButtonRelay>();
    // Modal: nothing under it takes the pointer. Dark enough to hide the page it was opened
    // from, which the panel would otherwise cut through.
    ui::image(*p.root, kPageDim, {}, true);
    p.panel = &ui::box(world, "Panel", *p.root, {0, 0}, wideSize);
    tallAt(*p.panel, {0, 0}, {tallSize.x, tallSize.y});
    ui::image(*p.panel, ui::kPanel, "panel", true);
    return p;
}

void header(rh::World& world, const Page& page, const std::string& icon, const std::string& title,
            const std::string& subtitle) {
    rh::SceneObject& panel = *page.panel;
    rh::SceneObject& glyph = ui::box(world, "Icon", panel, {-500, kWideHeaderY}, {56, 56});
    tallAt(glyph, {-268, kTallHeaderY}, {52, 52});
    ui::image(glyph, kGold, icon);

    rh::UiLabel& t = ui::label(world, "Title", panel, {0, kWideHeaderY}, {620, 60}, title, 44);
    t.bold = true;
    tallAt(t.object(), {-44, kTallHeaderY}, {340, 60});
    rh::UiLabel& s = ui::label(world, "Subtitle", panel, {0, kWideHeaderY - 48}, {700, 34},
                               subtitle, 24, ui::kTextMuted);
    tallAt(s.object(), {0, kTallHeaderY - 56}, {590, 34});

    // A round close button, and beside it the key cap of the back key, which closes it too.
    rh::SceneObject& close = ui::box(world, kCloseButton, panel, {520, kWideHeaderY}, {64, 64});
    // No size is given, so the button keeps its 64 by 64 in a tall window.
    tallAt(close, {268, kTallHeaderY});
    ui::image(close, ui::kSlate, "circle", true);
    // Presses go to the page's relay, whose handler tells buttons apart by object name; this is
    // why the box is named kCloseButton.
    close.add<rh::UiButton>().handler = rh::Ref<rh::Component>(page.relay);
    ui::image(ui::box(world, "Icon", close, {0, 0}, {30, 30}), ui::kText, "close");
    rh::SceneObject& cap = promptKeyCap(world, panel, {450, kWideHeaderY}, rh::Control::Back);
    tallAt(cap, {196, kTallHeaderY});
}

}  // namespace games_ui
