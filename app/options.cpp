#include "app/options.hpp"

#include <charconv>
#include <cmath>

#include "engine/app/local_clock.hpp"

namespace {

bool parseFloat(const std::string& s, float& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

bool parseCount(const std::string& s, std::uint64_t& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

}  // namespace

std::string helpText() {
    return "Usage: ridgehaul [options]\n"
           "\n"
           "  --headless          run without a window, with a null renderer and silent audio\n"
           "  --data-dir DIR      folder for saves and logs (default: $XDG_DATA_HOME/"
           "com.brindle.ridgehaul)\n"
           "  --assets DIR        content folder (default: the assets folder of the build)\n"
           "  --step SECONDS      fixed frame step, 0 < SECONDS <= 0.25 (default 1/60)\n"
           "  --frames N          exit after N frames\n"
           "  --script FILE       run automation console commands from FILE ('-' for standard\n"
           "                      input), then exit\n"
           "  --scene NAME        first scene to load (default Startup)\n"
           "  --screenshot FILE   windowed: write a PNG of frame N (see --screenshot-after) and "
           "exit\n"
           "  --screenshot-after N  frame to capture for --screenshot (default 60)\n"
           "  --fullscreen        start in fullscreen (F11 toggles)\n"
           "  --exit-after-first-frame  windowed: exit once the first frame is shown\n"
           "  --today YYYY-MM-DD  the local date the game sees (the time of day stays real)\n"
           "  --autoplay          play one level with the autopilot, print the result, exit\n"
           "  --level N           level for --autoplay, 1..15 (default 1)\n"
           "  --truck T           truck for --autoplay, 1..5 (default 1)\n"
           "  --help              show this help\n";
}

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string* error) {
    Options o;
    auto fail = [&](std::string msg) -> std::optional<Options> {
        if (error) *error = std::move(msg);
        return std::nullopt;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--data-dir") {
            if (!value(v) || v.empty()) return fail("--data-dir needs a folder");
            o.dataDir = v;
        } else if (a == "--assets") {
            if (!value(v) || v.empty()) return fail("--assets needs a folder");
            o.assetsDir = v;
        } else if (a == "--step") {
            if (!value(v) || !parseFloat(v, o.step) || o.step <= 0 || o.step > 0.25f)
                return fail("--step needs a number of seconds in (0, 0.25], got '" + v + "'");
            o.stepGiven = true;
        } else if (a == "--frames") {
            std::uint64_t n = 0;
            if (!value(v) || !parseCount(v, n))
                return fail("--frames needs a whole number, got '" + v + "'");
            o.frames = n;
        } else if (a == "--script") {
            if (!value(v) || v.empty()) return fail("--script needs a file or '-'");
            o.script = v;
        } else if (a == "--scene") {
            if (!value(v) || v.empty()) return fail("--scene needs a scene name");
            o.scene = v;
        } else if (a == "--screenshot") {
            if (!value(v) || v.empty()) return fail("--screenshot needs a file name");
            o.screenshot = v;
        } else if (a == "--screenshot-after") {
            if (!value(v) || !parseCount(v, o.screenshotAfter) || o.screenshotAfter == 0)
                return fail("--screenshot-after needs a positive whole number, got '" + v + "'");
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--exit-after-first-frame") {
            o.exitAfterFirstFrame = true;
        } else if (a == "--today") {
            if (!value(v) || !rh::LocalClock::parseIsoDate(v))
                return fail("--today needs a date as YYYY-MM-DD, got '" + v + "'");
            o.today = v;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--level" || a == "--truck") {
            std::uint64_t n = 0;
            std::uint64_t max = a == "--level" ? 15 : 5;
            if (!value(v) || !parseCount(v, n) || n < 1 || n > max)
                return fail(a + " needs a number from 1 to " + std::to_string(max) + ", got '" + v +
                            "'");
            (a == "--level" ? o.level : o.truck) = static_cast<int>(n);
        } else {
            return fail("unknown option '" + a + "' (see --help)");
        }
    }
    return o;
}
