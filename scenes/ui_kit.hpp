// The one UI style of every scene: palette, text sizes, the layout grid, and the builders of the
// widgets every page is made of (panels, buttons, labels, icons, dimmers, corner holders). Scene
// builders make their UI through a Kit, so a look changes in one place and every label is made by
// Kit::textOn (texts of the language table through Kit::text).
//
// Pictures are the nine-slices and glyphs of tools/generate_art.py, drawn at twice the detail of
// the 1280 x 720 reference canvas (0.5 canvas units per sprite pixel).
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/widgets.hpp"

namespace rh {
class World;
class SceneObject;
class Component;
}  // namespace rh

namespace ui {

using rh::Colour;
using rh::SceneObject;
using rh::Vec2;

// --- palette -----------------------------------------------------------------------------------
inline constexpr Colour kGreen{0.12f, 0.76f, 0.24f, 1};      // go on: play, claim, next
inline constexpr Colour kOrange{0.969f, 0.580f, 0.141f, 1};  // the other actions
inline constexpr Colour kSlate{0.28f, 0.36f, 0.48f, 1};      // quiet actions: back, later, menu
inline constexpr Colour kPanel{0.106f, 0.141f, 0.212f, 1};
inline constexpr Colour kPanelInset{0.161f, 0.208f, 0.294f, 1};
inline constexpr Colour kPlate{0.05f, 0.07f, 0.11f, 0.62f};  // HUD plates over the 3D view
inline constexpr Colour kDimmer{0.02f, 0.03f, 0.06f, 0.62f};
inline constexpr Colour kText{1, 1, 1, 1};
inline constexpr Colour kTextMuted{0.72f, 0.78f, 0.86f, 1};
inline constexpr Colour kGold{1.0f, 0.8f, 0.3f, 1};
inline constexpr Colour kWhite{1, 1, 1, 1};

// --- text sizes ----------------------------------------------------------------------------
inline constexpr float kTitleSize = 52;    // page titles
inline constexpr float kHeadingSize = 38;  // panel headings, big figures
inline constexpr float kBodySize = 28;     // body text and button captions
inline constexpr float kSmallSize = 22;    // hints and captions under figures

// --- grid ------------------------------------------------------------------------------------
inline constexpr float kMargin = 32;   // from the window's edges and inside panels
inline constexpr float kGap = 16;      // between neighbours
inline constexpr float kTitleY = 236;  // centre line of page titles, under the coin bar
inline constexpr float kButtonHeight = 76;
inline constexpr float kSmallButtonHeight = 60;
inline constexpr float kIconButton = 88;  // square corner buttons (back, pause)

// Corners and edge middles, as anchors.
inline constexpr Vec2 kTopLeft{0, 1}, kTopRight{1, 1}, kBottomLeft{0, 0}, kBottomRight{1, 0};
inline constexpr Vec2 kCentre{0.5f, 0.5f}, kTop{0.5f, 1}, kBottom{0.5f, 0}, kRight{1, 0.5f};

struct ButtonLook {
    Colour colour = kOrange;
    std::string icon;  // a glyph left of the caption (or alone, centred)
    float fontSize = kBodySize;
    std::string sprite = "button";
    bool captionIsKey = true;  // the caption names a language table text; else it is the text
};

class Kit {
  public:
    explicit Kit(rh::World& world) : world_(world) {}
    rh::World& world() const { return world_; }

    // --- layout ------------------------------------------------------------------------------
    // A fixed-size element whose pivot sits `pos` from `anchor` of its parent.
    SceneObject& node(const std::string& name, SceneObject* parent, Vec2 anchor, Vec2 pos,
                      Vec2 size, Vec2 pivot = kCentre);
    // Centred in its parent, `pos` from the centre.
    SceneObject& box(const std::string& name, SceneObject& parent, Vec2 pos, Vec2 size) {
        return node(name, &parent, kCentre, pos, size);
    }
    // Fills its parent.
    SceneObject& stretched(const std::string& name, SceneObject* parent);
    // Fills the whole window, whatever its shape.
    SceneObject& screen(const std::string& name, SceneObject* parent);
    // A point `offset` canvas units from a corner (or edge middle) of the window; what goes in
    // it is laid out around that point, so it keeps to the window's edge at any shape.
    SceneObject& holder(const std::string& name, SceneObject& parent, Vec2 corner, Vec2 offset);

    // --- tall windows ------------------------------------------------------------------------
    // Where `o` rests in a window taller than wide: `pos` from `anchor` of its parent, with
    // `size` (zero keeps the wide size) and `pivot`. Page animations move it from there as they
    // do in the wide layout (its anchored position is shared; see rh::UiRect::tall). Returns the
    // tall shape for further changes.
    rh::UiShape& tall(SceneObject& o, Vec2 anchor, Vec2 pos, Vec2 size = {}, Vec2 pivot = kCentre);
    // In a tall window `o` keeps to the window: `offset` from `corner` of it (a holder's place).
    rh::UiShape& tallHolder(SceneObject& o, Vec2 corner, Vec2 offset);
    // In a tall window `o` fills its parent, less `inset` on each side.
    rh::UiShape& tallStretched(SceneObject& o, Vec2 inset = {});
    // The labels under `row` are drawn at one size: the row shrinks together (rh::UiTextGroup).
    void oneTextSize(SceneObject& row);

    // --- pictures ----------------------------------------------------------------------------
    rh::UiImage& image(SceneObject& o, Colour colour, const std::string& sprite = {},
                       bool raycast = false);
    // A nine-slice picture of the kit (panel, button, pill, card...) in `colour`.
    rh::UiImage& sliced(SceneObject& o, const std::string& sprite, Colour colour,
                        bool raycast = false);
    rh::UiImage& panel(SceneObject& o, Colour colour = kPanel) {
        return sliced(o, "panel", colour);
    }
    // A glyph centred `pos` from the parent's centre.
    rh::UiImage& icon(SceneObject& parent, const std::string& sprite, Vec2 pos, float size,
                      Colour colour = kWhite, const std::string& name = "Icon");
    // A full-window dimmer that takes the pointer (what lies beneath cannot be pressed).
    SceneObject& dimmer(SceneObject& parent, const std::string& name = "Dimmer",
                        Colour colour = kDimmer);

    // --- text ----------------------------------------------------------------------------------
    // Every label of every scene is made by textOn: it gives `o` its label. label() makes a
    // child object for it first; `size` zero fills the parent.
    rh::UiLabel& textOn(SceneObject& o, const std::string& text, float fontSize,
                        Colour colour = kText,
                        rh::UiLabel::Align align = rh::UiLabel::Align::Centre);
    rh::UiLabel& label(SceneObject& parent, const std::string& name, const std::string& text,
                       float fontSize, Vec2 pos = {}, Vec2 size = {}, Colour colour = kText,
                       rh::UiLabel::Align align = rh::UiLabel::Align::Centre);
    // A label showing the language table's text of `key` (its numbered places filled with
    // `args`), which follows the current language.
    rh::UiLabel& text(SceneObject& parent, const std::string& name, const std::string& key,
                      float fontSize, Vec2 pos = {}, Vec2 size = {}, Colour colour = kText,
                      rh::UiLabel::Align align = rh::UiLabel::Align::Centre,
                      std::vector<std::string> args = {});
    // A page title (the table's text of `key`), centred at the top of the reference canvas.
    rh::UiLabel& title(SceneObject& page, const std::string& key, float y = kTitleY);

    // --- buttons -------------------------------------------------------------------------------
    // A button that sends its object's name to `handler`, with the press effect. The caption
    // (if any: a language table key unless the look says otherwise) fills what the icon leaves;
    // its label is the object's child "Caption".
    SceneObject& button(const std::string& name, SceneObject& parent, Vec2 anchor, Vec2 pos,
                        Vec2 size, const std::string& caption, rh::Component& handler,
                        const ButtonLook& look = {});
    // A square button that shows one glyph.
    SceneObject& iconButton(const std::string& name, SceneObject& parent, Vec2 anchor, Vec2 pos,
                            float size, const std::string& glyph, rh::Component& handler,
                            Colour colour = kSlate);

  private:
    rh::World& world_;
};

// --- popups and tall windows (added for the finished screens) ---------------------------------
// A popup's dimmer dark enough to count as covering what lies beneath it: the page below stays
// active but reads as shade, never as half a word cut by the popup's panel.
inline constexpr Colour kPopupDimmer{0.02f, 0.03f, 0.06f, 0.86f};
// The green of every Play button: pure green over the "button_dim" picture, the look the level
// page's Play takes while its level is unlocked.
inline constexpr Colour kPlayGreen{0, 1, 0, 1};
inline constexpr float kTallContentWidth = 720 - 2 * kMargin;  // a page across a tall window

// The tall shape of a button made by Kit::button: `pos` from `anchor` with `size`; its glyph keeps
// its place left of the caption (the caption fills what is left, as in the wide shape).
rh::UiShape& tallButton(SceneObject& button, Vec2 anchor, Vec2 pos, Vec2 size);

}  // namespace ui
