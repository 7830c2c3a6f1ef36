/*
 * Turns command-line words into an Options value and prints the help from the same table. Each row
 * of kOptions pairs an option's texts with a function that checks and stores its value;
 * parseOptions finds the row by name, takes the next word when the row names a value, and calls
 * that function. Rules between options are checked once at the end, so the order of the words does
 * not matter to them. The first failure stops the parsing and leaves its message in *error.
 */
#include "app/options.hpp"

#include <array>
#include <charconv>
#include <cmath>

#include "app/subcommands.hpp"
#include "engine/app/local_clock.hpp"

namespace {

// from_chars ignores the locale and skips no leading blanks. Comparing end with the end of the
// text refuses trailing characters, as in "0.1s", and isfinite refuses "inf" and "nan", which
// from_chars itself accepts.
bool parseFloat(const std::string& s, float& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

// The unsigned target makes "-1" an error instead of a huge number, and a value beyond 64 bits
// fails too. On "12x" this returns false although out already holds 12, so out counts only after a
// true result.
bool parseCount(const std::string& s, std::uint64_t& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// Without a precision, to_chars writes the shortest text that reads back as the same float, so the
// buffer has ample room. std::to_string would show a step of 1e-7 as 0.000000.
std::string shortest(float v) {
    char buf[32];
    auto result = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, result.ptr);
}

// Returning false lets a check report and refuse in one return statement. A null error drops the
// message.
bool failWith(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

// "1280x720": both sides 1..16384.
bool parseWindowSize(const std::string& s, std::pair<int, int>& out) {
    // The split is at the first 'x', so "1280x720x2" fails because "720x2" is not a whole number,
    // and "x720" fails on its empty width.
    std::size_t x = s.find('x');
    if (x == std::string::npos) return false;
    std::uint64_t w = 0, h = 0;
    if (!parseCount(s.substr(0, x), w) || !parseCount(s.substr(x + 1), h)) return false;
    // The range is checked on the 64-bit values, before the casts, so a huge side cannot wrap into
    // a valid int.
    if (w < 1 || h < 1 || w > 16384 || h > 16384) return false;
    out = {static_cast<int>(w), static_cast<int>(h)};
    return true;
}

bool applyTruckOrLevel(int& field, std::string_view name, std::uint64_t max, const std::string& v,
                       std::string* error) {
    // Parsing into a local leaves field untouched when the value is refused. With a max of 15,
    // both 0 and 16 are refused.
    std::uint64_t n = 0;
    if (!parseCount(v, n) || n < 1 || n > max)
        return failWith(error, std::string(name) + " needs a number from 1 to " +
                                   std::to_string(max) + ", got '" + v + "'");
    field = static_cast<int>(n);
    return true;
}

using O = Options;
using E = std::string*;
using V = const std::string&;

// The order of the rows is the order in --help and in the manual page. An empty value name marks a
// switch, whose function gets an empty value and returns the true it has just assigned. The
// functions capture nothing, which lets them convert to the plain pointer in OptionRow.
const std::array kOptions = std::to_array<OptionRow>({
    {"--headless", "", "run without a window, with a null renderer and silent audio",
     [](O& o, V, E) { return o.headless = true; }},
    {"--data-dir", "DIR",
     "folder for saves and logs (default: $XDG_DATA_HOME/com.brindle.ridgehaul)",
     [](O& o, V v, E e) {
         if (v.empty()) return failWith(e, "--data-dir needs a folder");
         o.dataDir = v;
         return true;
     }},
    {"--assets", "DIR",
     "content folder (default: installed share/[games/]ridgehaul, else source assets)",
     [](O& o, V v, E e) {
         if (v.empty()) return failWith(e, "--assets needs a folder");
         o.assetsDir = v;
         return true;
     }},
    {"--settings", "FILE",
     "settings file read over the shipped assets/settings.xml (same layout, only the values to "
     "change); may be given more than once",
     [](O& o, V v, E e) {
         if (v.empty()) return failWith(e, "--settings needs a file");
         o.settingsFiles.emplace_back(v);
         return true;
     }},
    {"--set", "KEY=VALUE", "one setting over the settings files, e.g. adids.xmlUrl=http://...",
     [](O& o, V v, E e) {
         // Only the first '=' splits, so a value may contain more of them: "a=b=c" stores key "a"
         // with value "b=c". "a=" stores an empty value, while "=b" is refused for its missing
         // key.
         std::size_t eq = v.find('=');
         if (eq == std::string::npos || eq == 0)
             return failWith(e, "--set needs KEY=VALUE, got '" + v + "'");
         o.settingValues.emplace_back(v.substr(0, eq), v.substr(eq + 1));
         return true;
     }},
    {"--config-url", "URL",
     "address of the configuration document (the same as --set adids.xmlUrl=URL)",
     [](O& o, V v, E) {
         // This joins the same list as --set, so the two keep their command-line order.
         o.settingValues.emplace_back("adids.xmlUrl", v);
         return true;
     }},
    {"--network", "on|off", "the game's view of the network, for QA (default: the machine's own)",
     [](O& o, V v, E e) {
         if (v != "on" && v != "off") return failWith(e, "--network needs on or off, got '" + v + "'");
         // The optional stays empty when the option is absent, which keeps "not given" apart from
         // "off".
         o.network = v == "on";
         return true;
     }},
    {"--fallback-services", "",
     "use the stand-alone services dispatcher (every request succeeds at once, no adverts)",
     [](O& o, V, E) { return o.fallbackServices = true; }},
    {"--step", "SECONDS", "fixed frame step, 0 < SECONDS <= 0.25 (default 1/60)",
     [](O& o, V v, E e) {
         // The value is parsed straight into o.step, so a refused number may already be stored
         // there; that does not matter because parseOptions then discards the whole Options. 0.25
         // is exact as a float, so the upper limit itself passes.
         if (!parseFloat(v, o.step) || o.step <= 0 || o.step > 0.25f)
             return failWith(e, "--step needs a number of seconds in (0, 0.25], got '" + v + "'");
         return o.stepGiven = true;
     }},
    {"--frames", "N", "exit after N frames",
     [](O& o, V v, E e) {
         std::uint64_t n = 0;
         // Zero is accepted here, unlike for --screenshot-after.
         if (!parseCount(v, n)) return failWith(e, "--frames needs a whole number, got '" + v + "'");
         o.frames = n;
         return true;
     }},
    {"--script", "FILE",
     "run automation console commands from FILE ('-' for standard input), then exit",
     [](O& o, V v, E e) {
         if (v.empty()) return failWith(e, "--script needs a file or '-'");
         o.script = v;
         return true;
     }},
    {"--scene", "NAME", "first scene to load (default Startup)",
     [](O& o, V v, E e) {
         if (v.empty()) return failWith(e, "--scene needs a scene name");
         o.scene = v;
         return true;
     }},
    {"--screenshot", "FILE", "windowed: write a PNG of frame N (see --screenshot-after) and exit",
     [](O& o, V v, E e) {
         if (v.empty()) return failWith(e, "--screenshot needs a file name");
         o.screenshot = v;
         return true;
     }},
    {"--screenshot-after", "N", "frame to capture for --screenshot (default 60)",
     [](O& o, V v, E e) {
         if (!parseCount(v, o.screenshotAfter) || o.screenshotAfter == 0)
             return failWith(e,
                             "--screenshot-after needs a positive whole number, got '" + v + "'");
         // The flag lets checkOptionCombination tell an explicit 60 from the default 60.
         return o.screenshotAfterGiven = true;
     }},
    {"--window", "WIDTHxHEIGHT", "windowed: size of the window in pixels (default 1280x720)",
     [](O& o, V v, E e) {
         std::pair<int, int> size;
         if (!parseWindowSize(v, size))
             return failWith(e, "--window needs WIDTHxHEIGHT such as 1280x720, got '" + v + "'");
         o.windowSize = size;
         return true;
     }},
    {"--fullscreen", "", "start in fullscreen and keep it for later starts (F11 toggles)",
     [](O& o, V, E) { return o.fullscreen = true; }},
    {"--windowed", "", "start in a window and keep it for later starts",
     [](O& o, V, E) { return o.windowed = true; }},
    {"--quality", "LEVEL",
     "graphics quality Low, Medium, High or Auto (the level that holds 60 frames a second on "
     "this machine; the default), kept for later starts",
     [](O& o, V v, E e) {
         // An unknown name leaves the optional empty, which is what the next test looks for.
         o.quality = rh::qualityFromName(v);
         if (!o.quality)
             return failWith(e, "--quality needs Low, Medium, High or Auto, got '" + v + "'");
         return true;
     }},
    {"--frame-times", "on|off", "the frame-time overlay (F3 toggles), kept for later starts",
     [](O& o, V v, E e) {
         if (v != "on" && v != "off")
             return failWith(e, "--frame-times needs on or off, got '" + v + "'");
         o.frameTimes = v == "on";
         return true;
     }},
    {"--exit-after-first-frame", "", "windowed: exit once the first frame is shown",
     [](O& o, V, E) { return o.exitAfterFirstFrame = true; }},
    {"--today", "YYYY-MM-DD", "the local date the game sees (the time of day stays real), for QA",
     [](O& o, V v, E e) {
         // The parse only validates; the text is stored as given.
         if (!rh::LocalClock::parseIsoDate(v))
             return failWith(e, "--today needs a date as YYYY-MM-DD, got '" + v + "'");
         o.today = v;
         return true;
     }},
    {"--autoplay", "", "play one level with the autopilot, print the result, exit",
     [](O& o, V, E) { return o.autoplay = true; }},
    {"--level", "N", "level for --autoplay, 1..15 (default 1)",
     [](O& o, V v, E e) { return applyTruckOrLevel(o.level, "--level", 15, v, e); }},
    {"--truck", "T", "truck for --autoplay, 1..5 (default 1)",
     [](O& o, V v, E e) { return applyTruckOrLevel(o.truck, "--truck", 5, v, e); }},
    {"--help", "", "show this help", [](O& o, V, E) { return o.help = true; }},
});

const OptionRow* findOption(std::string_view name) {
    // The alias is resolved before the search, so -h needs no row and is not listed in the help.
    // Names must match exactly: "--frames=5" is unknown, since a value has to be a separate word.
    if (name == "-h") name = "--help";
    for (const OptionRow& row : kOptions)
        if (row.name == name) return &row;
    return nullptr;
}

// Appends text wrapped at `width` columns, every line after the first indented by `indent`.
void appendWrapped(std::string& out, std::string_view text, std::size_t column, std::size_t indent,
                   std::size_t width) {
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t end = text.find(' ', i);
        if (end == std::string_view::npos) end = text.size();
        std::string_view word = text.substr(i, end - i);
        // The 1 counts the space before the word: at column 90 with a width of 96, five letters
        // still fit and six wrap. Requiring column > indent puts a word wider than the whole line
        // on a fresh line as it is, rather than leaving an empty line before it.
        if (column > indent && column + 1 + word.size() > width) {
            out += "\n" + std::string(indent, ' ');
            column = indent;
        } else if (column > indent) {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
        // After the last word this steps past the end of the text, which ends the loop.
        i = end + 1;
    }
    out += "\n";
}

}  // namespace

std::span<const OptionRow> optionTable() {
    return kOptions;
}

std::string helpText() {
    constexpr std::size_t kHelpColumn = 24, kWidth = 96;
    std::string out = "Usage: ridgehaul [options]\n";
    for (const SubcommandRow& sub : subcommandTable())
        out += "       ridgehaul " + std::string(sub.name) + " " + std::string(sub.synopsis) + "\n";
    out += "\nOptions:\n";
    for (const OptionRow& row : kOptions) {
        std::string head = "  " + std::string(row.name);
        if (!row.valueName.empty()) head += " " + std::string(row.valueName);
        // The 2 keeps at least two blanks before the help text. "--frame-times on|off" makes a
        // head of 22 characters and just fits; "--window WIDTHxHEIGHT" makes 23, so its help
        // starts on the next line, indented to the same column.
        if (head.size() + 2 > kHelpColumn) {
            out += head + "\n" + std::string(kHelpColumn, ' ');
        } else {
            head.resize(kHelpColumn, ' ');
            out += head;
        }
        appendWrapped(out, row.help, kHelpColumn, kHelpColumn, kWidth);
    }
    if (!subcommandTable().empty()) {
        out += "\nCommands:\n";
        for (const SubcommandRow& sub : subcommandTable()) {
            std::string head = "  " + std::string(sub.name);
            // Unlike option heads, command heads have no line of their own to move to: resize pads
            // a short one and would cut one longer than 24 characters, so names must be short.
            head.resize(kHelpColumn, ' ');
            out += head;
            appendWrapped(out, sub.help, kHelpColumn, kHelpColumn, kWidth);
        }
    }
    return out;
}

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string* error) {
    Options o;
    // Reading starts at index 0, so args must hold only the words after the program name.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const OptionRow* row = findOption(args[i]);
        if (!row) {
            failWith(error, "unknown option '" + args[i] + "' (see --help)");
            return std::nullopt;
        }
        std::string value;
        if (!row->valueName.empty()) {
            // The next word is taken as the value whatever it looks like: "--scene --help" sets
            // the scene to "--help". The missing-value error arises only at the end of the words.
            if (i + 1 >= args.size()) {
                failWith(error, std::string(row->name) + " needs " + std::string(row->valueName));
                return std::nullopt;
            }
            // Advancing i here keeps the value from being read as an option on the next round.
            value = args[++i];
        }
        if (!row->apply(o, value, error)) return std::nullopt;
    }
    // This has to wait until all words are stored, as either option of a pair may come first. It
    // also applies when --help is among them.
    if (std::string problem = checkOptionCombination(o); !problem.empty()) {
        failWith(error, problem);
        return std::nullopt;
    }
    return o;
}

std::string checkOptionCombination(const Options& o) {
    // The checks run in order and the first that fails supplies the message, so only one problem
    // is reported at a time.
    if (o.screenshot && o.headless)
        return "--screenshot needs the window: drop --headless (SDL_VIDEODRIVER=offscreen renders "
               "without a display)";
    // Capturing the last frame itself is allowed: frame 60 with --frames 60 passes. The default
    // counts as well, so --screenshot with --frames 30 is refused even when --screenshot-after was
    // not given.
    if (o.screenshot && o.frames && o.screenshotAfter > *o.frames)
        return "--screenshot-after " + std::to_string(o.screenshotAfter) +
               " is past the last frame (--frames " + std::to_string(*o.frames) + ")";
    if (o.screenshotAfterGiven && !o.screenshot) return "--screenshot-after needs --screenshot";
    if (o.fullscreen && o.windowed) return "--fullscreen and --windowed exclude each other";
    // The autopilot gives a level 20 minutes of game time: a tiny step would run for hours.
    if (o.autoplay && o.step < kShortestAutoplayStep)
        return "--step with --autoplay needs at least 0.001 seconds, got " + shortest(o.step);
    return {};
}
