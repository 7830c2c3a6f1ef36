// `layout-check`: what a player would see as a layout fault on the screen as it stands, at the
// window's shape or another one (see engine/ui/ui_layout_check.hpp).
#include <cstdio>

#include "app/console/console.hpp"
#include "app/game_app.hpp"
#include "engine/core/json.hpp"
#include "engine/ui/ui_layout.hpp"
#include "engine/ui/ui_layout_check.hpp"
#include "platform/gl/layout_probe.hpp"
#include "platform/window/canvas_viewport.hpp"

namespace {

constexpr int kMaxSide = 8192;

// The window shapes every screen must look right at: 4:3, 16:9, 16:10, ultrawide and portrait.
constexpr int kShapes[][2] = {{800, 600},   {1280, 720}, {1280, 800}, {1920, 1080},
                              {2560, 1080}, {720, 1280}, {1080, 1920}};

// "WIDTHxHEIGHT" in pixels, each side 1..kMaxSide.
bool parseShape(const std::string& text, int& w, int& h) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    return parseConsoleNumber(text.substr(0, x), w) && parseConsoleNumber(text.substr(x + 1), h) &&
           w >= 1 && h >= 1 && w <= kMaxSide && h <= kMaxSide;
}

rh::CanvasViewport viewportOf(int w, int h) {
    rh::CanvasViewport v;
    v.drawableWidth = v.windowWidth = w;
    v.drawableHeight = v.windowHeight = h;
    return v;
}

// The faults at one shape (the window's own when null), each led by the shape when `tag`.
void check(rh::World& world, const rh::CanvasViewport* shape, bool tag,
           std::vector<std::string>& out) {
    std::vector<std::string> faults;
    if (auto* probe = world.service<rh::LayoutProbe>()) {
        faults = probe->faults(shape);
    } else {
        // Headless: laid out at the shape without drawing; labels are judged by their boxes.
        const rh::Vec2 own = rh::uiScreenSize(world);
        if (shape) rh::setUiScreenSize(world, shape->canvasExtent());
        faults = rh::uiLayoutFaults(world);
        rh::setUiScreenSize(world, own);
    }
    const std::string lead = tag ? std::to_string(shape->drawableWidth) + "x" +
                                       std::to_string(shape->drawableHeight) + ": "
                                 : "";
    for (std::string& f : faults) out.push_back(lead + f);
}

bool layoutCheck(ConsoleCall& c) {
    if (c.args.size() > 2) return c.fail("usage: layout-check [WIDTHxHEIGHT|all]");
    rh::World& world = c.app.world();
    const std::string which = c.args.size() == 2 ? c.args[1] : "";
    std::vector<std::string> faults;
    if (which == "all") {
        for (const auto& s : kShapes) {
            const rh::CanvasViewport v = viewportOf(s[0], s[1]);
            check(world, &v, true, faults);
        }
    } else if (!which.empty()) {
        int w = 0, h = 0;
        if (!parseShape(which, w, h))
            return c.fail("layout-check needs a window shape like 1280x720 (sides 1 to " +
                          std::to_string(kMaxSide) + ") or 'all', got '" + which + "'");
        const rh::CanvasViewport v = viewportOf(w, h);
        check(world, &v, false, faults);
    } else {
        check(world, nullptr, false, faults);
    }
    rh::JsonWriter j;
    j.field("layoutCheck", which.empty() ? std::string("window") : which)
        .field("texts", world.service<rh::LayoutProbe>() != nullptr);
    std::string list = "[";
    for (std::size_t i = 0; i < faults.size(); ++i)
        list += (i ? "," : "") + rh::jsonQuote(faults[i]);
    list += "]";
    j.raw("faults", list);
    c.out << j.str() << "\n";
    return true;
}

}  // namespace

void registerLayoutCommands(ConsoleRegistry& r) {
    r.add({"layout-check", "layout-check [WIDTHxHEIGHT|all]",
           "list the layout faults of the screen as it stands (window edge, overlaps, texts "
           "leaving their boxes), at the window's shape, another, or all seven checked shapes",
           layoutCheck});
}
