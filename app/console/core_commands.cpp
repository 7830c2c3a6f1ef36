// The console's own commands: frames and time, scenes, fields and stored values, input, waits,
// snapshots, screenshots.
#include <cmath>

#include "app/autoplay.hpp"
#include "app/console/console.hpp"
#include "app/console/dump.hpp"
#include "app/game_app.hpp"
#include "engine/app/local_clock.hpp"
#include "engine/core/json.hpp"
#include "engine/ui/ui_pointer.hpp"
#include "game/state/static_variables.hpp"
#include "game/state/static_variables_fields.hpp"
#include "platform/gl/screenshot_service.hpp"

namespace {

// Keeps a scripted run bounded when a wait never ends.
constexpr double kDefaultWaitBound = 60.0;
// Every count and duration a command takes has a ceiling, so no line can run for ever: a day of
// game time, and ten million frames (about two days at 60 frames a second).
constexpr double kMaxSeconds = 86400;
constexpr std::uint64_t kMaxFrames = 10'000'000;

// S as a count of frames of the run's step (rounded up); false when S is not a number of
// seconds from 0 to kMaxSeconds or comes to more than kMaxFrames.
bool framesOfSeconds(ConsoleCall& c, const std::string& text, const char* what,
                     std::uint64_t& frames) {
    // The parser also accepts "inf" and "nan". NaN fails both range comparisons, so isfinite has
    // to refuse it.
    double s = 0;
    const std::string range = " from 0 to " + rh::jsonNumber(kMaxSeconds);
    if (!parseConsoleNumber(text, s) || !std::isfinite(s) || s < 0 || s > kMaxSeconds)
        return c.fail(std::string(what) + " needs a number of seconds" + range + ", got '" + text +
                      "'");
    // The small subtraction keeps rounding noise from adding a frame. With a step of 0.02, 0.1 s
    // gives 5 frames even if the division lands a hair above 5, while 0.05 s is 2.5 steps and
    // gives 3.
    const double n = std::ceil(s / c.app.step() - 1e-6);
    // Compared as a double, before the cast, because converting a value too large for the integer
    // type is undefined.
    if (n > static_cast<double>(kMaxFrames))
        return c.fail(std::string(what) + " " + text + " is more than " +
                      std::to_string(kMaxFrames) + " frames at this step");
    // For 0 seconds ceil returns negative zero, which is not above 0, so the count is 0.
    frames = n > 0 ? static_cast<std::uint64_t>(n) : 0;
    return true;
}

// Reads a whole number from min to kMaxFrames. Text such as "-1", "2.5" or "10x" is refused by the
// parser, since T is unsigned and nothing may follow the digits.
bool frameCount(ConsoleCall& c, const std::string& text, const char* what, std::uint64_t min,
                std::uint64_t& n) {
    if (!parseConsoleNumber(text, n) || n < min || n > kMaxFrames)
        return c.fail(std::string(what) + " needs a whole number from " + std::to_string(min) +
                      " to " + std::to_string(kMaxFrames) + ", got '" + text + "'");
    return true;
}

bool frames(ConsoleCall& c) {
    std::uint64_t n = 0;
    // The order matters: need proves that args[1] exists, and || stops before reading it when the
    // count is wrong.
    if (!c.need(1, "frames N") || !frameCount(c, c.args[1], "frames", 0, n)) return false;
    c.app.runFrames(n);
    c.out << "ok frame " << c.app.world().time().frame << "\n";
    return true;
}

// Runs whole frames only, so the time that passes can be a little more than S: 0.05 s at a step of
// 0.02 runs 3 frames, or 0.06 s.
bool seconds(ConsoleCall& c) {
    std::uint64_t n = 0;
    if (!c.need(1, "seconds S") || !framesOfSeconds(c, c.args[1], "seconds", n)) return false;
    c.app.runFrames(n);
    c.out << "ok frame " << c.app.world().time().frame << "\n";
    return true;
}

bool load(ConsoleCall& c) {
    if (!c.need(1, "load SCENE")) return false;
    rh::World& world = c.app.world();
    // Checked before anything changes, so a misspelt name costs no frame and leaves the current
    // scene alone.
    if (!world.hasScene(c.args[1])) return c.fail("no scene named '" + c.args[1] + "'");
    world.loadScene(c.args[1]);
    c.app.frame();  // a plain load replaces the scene at the end of the frame
    // Prints the scene the world reports after the frame, not the word that was typed.
    c.out << "ok scene " << world.activeScene() << "\n";
    return true;
}

bool set(ConsoleCall& c) {
    if (!c.need(2, "set FIELD VALUE")) return false;
    std::string error;
    // The reason for a refusal comes from setField through error and becomes the console's error
    // text.
    if (!static_fields::setField(c.args[1], c.args[2], &error)) return c.fail(error);
    c.out << "ok\n";
    return true;
}

// A write the store did not take is an error: the game goes on with the value for this run.
bool reportWrite(ConsoleCall& c, bool stored) {
    // args[0] is the command's own name, so pref-set and pref-delete share this function and each
    // still gets its own prefix.
    if (!stored)
        return c.fail(c.args[0] + ": kept for this run only: " + c.app.prefs().writeProblem());
    c.out << "ok\n";
    return true;
}

bool prefSet(ConsoleCall& c) {
    // need counts words, so a string value with blanks has to be quoted: pref-set name string "a
    // b" has three arguments, without the quotes it has four and fails.
    if (!c.need(3, "pref-set KEY int|float|string VALUE")) return false;
    const std::string &key = c.args[1], &kind = c.args[2], &value = c.args[3];
    if (kind == "int") {
        int v = 0;
        if (!parseConsoleNumber(value, v)) return c.fail("not an int: '" + value + "'");
        return reportWrite(c, c.app.prefs().setInt(key, v));
    }
    if (kind == "float") {
        float v = 0;
        // "inf" and "nan" parse as floats, so they are refused here before they reach the store.
        if (!parseConsoleNumber(value, v) || !std::isfinite(v))
            return c.fail("not a float: '" + value + "'");
        return reportWrite(c, c.app.prefs().setFloat(key, v));
    }
    if (kind == "string") return reportWrite(c, c.app.prefs().setString(key, value));
    return c.fail("pref-set kind must be int, float or string, got '" + kind + "'");
}

bool prefDelete(ConsoleCall& c) {
    if (!c.need(1, "pref-delete KEY")) return false;
    return reportWrite(c, c.app.prefs().remove(c.args[1]));
}

bool press(ConsoleCall& c) {
    if (!c.need(1, "press BUTTON")) return false;
    rh::PressResult r = rh::pressButtonByName(c.app.world(), c.args[1]);
    // The message in the result says why no press took place; it becomes the error text.
    if (!r.pressed) return c.fail(r.message);
    c.out << "ok pressed " << c.args[1] << "\n";
    return true;
}

bool key(ConsoleCall& c) {
    if (c.args.size() < 2 || c.args.size() > 3) return c.fail("usage: key NAME [FRAMES]");
    auto k = rh::keyFromName(c.args[1]);
    if (!k)
        return c.fail("unknown key '" + c.args[1] +
                      "' (back, pause, up, down, left, right, brake, accept)");
    std::uint64_t n = 1;
    // The minimum is 1 here, unlike the frames command, which takes 0. Without the third word n
    // stays 1.
    if (c.args.size() == 3 && !frameCount(c, c.args[2], "key frames", 1, n)) return false;
    // The hold is set before the frames run and with the same count. The cast to int cannot
    // overflow, because frameCount caps n at ten million.
    c.app.world().input().holdFor(*k, static_cast<int>(n));
    c.app.runFrames(n);
    c.out << "ok key " << rh::keyName(*k) << "\n";
    return true;
}

// Runs one frame at a time until the state matches, and fails when the bound is reached or the app
// is asked to quit. The frames run so far are not undone by a failure.
bool waitState(ConsoleCall& c) {
    if (c.args.size() < 2 || c.args.size() > 3)
        return c.fail("usage: wait-state STATE [MAX_SECONDS]");
    auto state = gameStateFromName(c.args[1]);
    if (!state) return c.fail("unknown game state '" + c.args[1] + "'");
    double bound = kDefaultWaitBound;
    if (c.args.size() == 3) {
        std::uint64_t frames = 0;
        // Called only for its checks and error text; the frame count is not used. Since it
        // accepted the text, the parse below succeeds as well.
        if (!framesOfSeconds(c, c.args[2], "wait-state", frames)) return false;
        parseConsoleNumber(c.args[2], bound);
        // framesOfSeconds lets 0 through, so a zero bound has to be refused separately.
        if (!(bound > 0)) return c.fail("wait-state bound must be more than 0 seconds");
    }
    rh::World& world = c.app.world();
    // The wait is measured from here on unscaledTime, not on the time value that dump prints.
    double start = world.time().unscaledTime;
    // The state is tested before the bound, so a state already reached succeeds without running a
    // frame, and one reached on the last allowed frame still counts.
    while (StaticVariables::mGameState != *state) {
        // The slack absorbs rounding in the summed time: with a bound of 1 s, an elapsed 0.9999999
        // ends the wait instead of running one more frame.
        if (world.time().unscaledTime - start + 1e-6 >= bound || c.app.quitRequested())
            return c.fail("game state is still " +
                          std::string(gameStateName(StaticVariables::mGameState)) + ", not " +
                          c.args[1] + ", after " + rh::jsonNumber(bound) + " s");
        c.app.frame();
    }
    c.out << "ok state " << gameStateName(*state) << " at frame " << world.time().frame << "\n";
    return true;
}

bool inspect(ConsoleCall& c) {
    if (!c.need(1, "inspect NAME")) return false;
    auto json = inspectJson(c.app.world(), c.args[1]);
    if (!json) return c.fail("no component or object named '" + c.args[1] + "'");
    c.out << *json << "\n";
    return true;
}

bool dump(ConsoleCall& c) {
    if (!c.need(0, "dump")) return false;
    // Each call moves the console's log mark, so a second dump right after this one does not
    // repeat the same log lines.
    c.out << c.console.dump() << "\n";
    return true;
}

bool screenshot(ConsoleCall& c) {
    if (!c.need(1, "screenshot FILE")) return false;
    // The service pointer is null when no screenshot service is present, as in a headless run.
    auto* shots = c.app.world().service<rh::ScreenshotService>();
    if (!shots) return c.fail("screenshot needs the window (run without --headless)");
    std::string error;
    // Success means that the request was accepted. The picture is of the next frame, so a script
    // has to run one before it looks for the file.
    if (!shots->requestScreenshot(c.args[1], &error)) return c.fail("screenshot: " + error);
    c.out << "ok screenshot " << c.args[1] << "\n";
    return true;
}

bool autopilot(ConsoleCall& c) {
    if (!c.need(0, "autopilot")) return false;
    if (!attachAutopilot(c.app.world())) return c.fail("autopilot: no level is being played");
    c.out << "ok autopilot\n";
    return true;
}

bool today(ConsoleCall& c) {
    if (!c.need(1, "today YYYY-MM-DD")) return false;
    // setToday does the checking; its false result is the only sign of a bad date.
    if (!rh::clockOf(c.app.world()).setToday(c.args[1]))
        return c.fail("today: bad date '" + c.args[1] + "' (expected YYYY-MM-DD)");
    c.out << "ok today " << c.args[1] << "\n";
    return true;
}

bool echo(ConsoleCall& c) {
    std::string text;
    // Words are joined again with single blanks, so a run of blanks shrinks to one unless it was
    // inside quotes. With no words an empty line is printed.
    for (std::size_t i = 1; i < c.args.size(); ++i) text += (i > 1 ? " " : "") + c.args[i];
    c.out << text << "\n";
    return true;
}

bool quit(ConsoleCall& c) {
    // Only sets a flag, which runStream tests before it reads the next line; the rest of this
    // command still runs.
    c.console.finish();
    c.out << "ok quit\n";
    return true;
}

bool setting(ConsoleCall& c) {
    if (!c.need(2, "setting KEY VALUE")) return false;
    // The key is not checked here, so ok says only that the pair was handed to the settings.
    c.app.settings().set(c.args[1], c.args[2]);
    c.out << "ok setting " << c.args[1] << "\n";
    return true;
}

std::string settingsJson(GameApp& app) {
    rh::JsonWriter j;
    for (const auto& [key, value] : app.settings().values()) j.field(key, value);
    return j.str();
}

bool help(ConsoleCall& c) {
    // Rows come out in registration order, with the other modules' commands after the core ones.
    for (const ConsoleCommand& cmd : c.console.registry().commands())
        c.out << cmd.usage << "  -- " << cmd.help << "\n";
    return true;
}

}  // namespace

// The rows keep string_views, not copies. Literals live for the whole run; a name or help text
// built in a temporary string would dangle.
void registerCoreCommands(ConsoleRegistry& r) {
    r.add({"frames", "frames N", "run N frames", frames});
    r.add({"seconds", "seconds S", "run the frames of S seconds of game time", seconds});
    r.add(
        {"load", "load SCENE", "load a scene (a plain load, done at the end of one frame)", load});
    r.add({"set", "set FIELD VALUE", "set a StaticVariables field or stored value", set});
    r.add({"pref-set", "pref-set KEY int|float|string VALUE", "write a stored value", prefSet});
    r.add({"pref-delete", "pref-delete KEY", "remove a stored value", prefDelete});
    r.add({"press", "press BUTTON", "press the button of that name, as a pointer would", press});
    r.add({"key", "key NAME [FRAMES]", "hold a key for FRAMES frames (default 1)", key});
    r.add({"wait-state", "wait-state STATE [MAX_SECONDS]",
           "run frames until the game state is STATE (default bound 60 s)", waitState});
    r.add({"inspect", "inspect NAME", "one component (by type) or object (by name or path)",
           inspect});
    r.add({"dump", "dump", "the whole observable state as one JSON object", dump});
    r.add({"screenshot", "screenshot FILE", "windowed: write the next frame as a PNG", screenshot});
    r.add({"autopilot", "autopilot", "let the autopilot drive the level being played", autopilot});
    r.add({"today", "today YYYY-MM-DD", "the local date the game sees", today});
    r.add({"setting", "setting KEY VALUE",
           "change one setting for this run (read by what starts after it)", setting});
    r.add({"echo", "echo TEXT...", "print the text", echo});
    r.add({"quit", "quit", "end the script", quit});
    r.add({"help", "help", "list the commands", help});
    // Adds a "settings" member to dump; sections follow the fixed members in registration order
    // and come before the log.
    r.add(DumpSection{"settings", settingsJson});
}
