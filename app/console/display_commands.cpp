// The console's display commands: `display quality|fullscreen|frame-times VALUE` makes the
// choices of the settings page's display section (stored at once, applied by the window on its
// next frame), `display` alone prints them; `dump` shows them with what the renderer made of
// them (Auto's level, the 3D render scale).
#include <cstdio>

#include "app/console/console.hpp"
#include "app/game_app.hpp"
#include "engine/app/display_settings.hpp"
#include "engine/core/json.hpp"

namespace {

constexpr std::string_view kUsage =
    "display [quality Low|Medium|High|Auto | fullscreen on|off | "
    "frame-times on|off]";

// Shared by the plain query and the answer to a change, so a script can read both the same way, as
// in "display quality High fullscreen on frame-times off".
std::string choicesLine(const rh::DisplaySettings& d) {
    return "display quality " + std::string(rh::qualityName(d.quality())) + " fullscreen " +
           (d.fullscreen() ? "on" : "off") + " frame-times " + (d.frameTimes() ? "on" : "off");
}

// The choices, then what the renderer does with them (nothing headless).
std::string stateLine(const rh::DisplaySettings& d) {
    const rh::DisplaySettings::Applied& a = d.applied();
    char scale[16];
    std::snprintf(scale, sizeof scale, "%.2f", a.renderScale);
    std::string line = choicesLine(d);
    // No level means that the renderer has applied nothing, so the line ends after the choices and
    // the formatted scale goes unused. Otherwise the scale is shown with two decimals, 0.75 as
    // "0.75".
    if (a.level)
        line += " level " + std::string(rh::qualityName(*a.level)) + " render-scale " + scale +
                " anti-aliasing " + a.antiAliasing;
    return line;
}

// Leaves `out` alone on failure and names the setting from args[1], so it must be called with the
// setting's word present.
bool onOff(ConsoleCall& c, const std::string& word, bool& out) {
    if (word == "on" || word == "off") {
        out = word == "on";
        return true;
    }
    return c.fail(c.args[1] + " needs on or off, got '" + word + "'");
}

bool display(ConsoleCall& c) {
    auto* d = c.app.world().service<rh::DisplaySettings>();
    if (!d) return c.fail("no display settings in this game");
    if (c.args.size() == 1) {
        c.out << stateLine(*d) << "\n";
        return true;
    }
    // Only the bare command and a setting with its value are accepted; "display quality" alone is
    // a usage error, not a query.
    if (c.args.size() != 3) return c.fail("usage: " + std::string(kUsage));
    const std::string& what = c.args[1];
    const std::string& value = c.args[2];
    if (what == "quality") {
        // The name is resolved before anything is set, so an unknown level leaves the stored
        // choice as it was.
        std::optional<rh::QualityLevel> level = rh::qualityFromName(value);
        if (!level) return c.fail("quality needs Low, Medium, High or Auto, got '" + value + "'");
        d->setQuality(*level);
    } else if (what == "fullscreen" || what == "frame-times") {
        bool on = false;
        if (!onOff(c, value, on)) return false;
        // The conditional is used for its effect: exactly one of the two setters runs, and the
        // test above has ruled out other words.
        what == "fullscreen" ? d->setFullscreen(on) : d->setFrameTimes(on);
    } else {
        return c.fail("no display setting '" + what + "' (usage: " + std::string(kUsage) + ")");
    }
    // Reads the choices back after the change and prints all three. It uses choicesLine because
    // the window applies a change on its next frame, so the renderer's state could still be the
    // previous one here.
    c.out << "ok " << choicesLine(*d) << "\n";
    return true;
}

std::string displayJson(GameApp& app) {
    auto* d = app.world().service<rh::DisplaySettings>();
    // The whole section is null without the service. With it, the choices are always written, and
    // only "level" is null while the renderer has applied nothing; the other renderer keys are
    // then left out.
    if (!d) return "null";
    const rh::DisplaySettings::Applied& a = d->applied();
    rh::JsonWriter j;
    j.field("quality", std::string(rh::qualityName(d->quality())))
        .field("fullscreen", d->fullscreen())
        .field("frameTimes", d->frameTimes());
    if (a.level)
        j.field("level", std::string(rh::qualityName(*a.level)))
            .field("renderScale", a.renderScale)
            .field("antiAliasing", a.antiAliasing)
            .field("renderer", a.renderer)
            .field("software", a.software);
    else
        j.raw("level", "null");
    return j.str();
}

}  // namespace

// The command and the dump section share a name but sit in separate lists of the registry, so they
// do not clash.
void registerDisplayCommands(ConsoleRegistry& registry) {
    registry.add(ConsoleCommand{
        "display", kUsage,
        "show or make a display choice of the settings page (stored at once): the quality "
        "level, fullscreen, the frame-time overlay",
        display});
    registry.add(DumpSection{"display", displayJson});
}
