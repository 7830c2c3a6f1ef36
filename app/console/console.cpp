#include "app/console/console.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <functional>
#include <vector>

#include "app/autoplay.hpp"
#include "app/console/dump.hpp"
#include "app/game_app.hpp"
#include "engine/app/local_clock.hpp"
#include "engine/core/json.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/ui_pointer.hpp"
#include "game/state/static_variables.hpp"
#include "game/state/static_variables_fields.hpp"
#include "platform/gl/screenshot_service.hpp"

namespace {

// Splits on blanks; "double quotes" group words (no escapes inside).
std::vector<std::string> tokenize(std::string_view line) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        std::string tok;
        if (line[i] == '"') {
            std::size_t end = line.find('"', i + 1);
            if (end == std::string_view::npos) end = line.size();
            tok = std::string(line.substr(i + 1, end - i - 1));
            i = end + 1;
        } else {
            std::size_t end = line.find_first_of(" \t", i);
            if (end == std::string_view::npos) end = line.size();
            tok = std::string(line.substr(i, end - i));
            i = end;
        }
        out.push_back(std::move(tok));
    }
    return out;
}

template <class T>
bool parseNumber(const std::string& s, T& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// Keeps a scripted run bounded when a wait never ends.
constexpr double kDefaultWaitBound = 60.0;

}  // namespace

ScriptConsole::ScriptConsole(GameApp& app, std::ostream& out)
    : app_(app), out_(out), lastDumpedLog_(0) {}

bool ScriptConsole::fail(const std::string& message) {
    out_ << "error: line " << lineNumber_ << ": " << message << "\n";
    out_.flush();
    return false;
}

bool ScriptConsole::runStream(std::istream& in) {
    bool ok = true;
    std::string line;
    while (!finished_ && !app_.quitRequested() && std::getline(in, line)) ok &= execute(line);
    return ok;
}

bool ScriptConsole::execute(std::string_view line) {
    ++lineNumber_;
    auto args = tokenize(line);
    if (args.empty() || args[0].starts_with("#")) return true;
    const std::string& cmd = args[0];
    rh::World& world = app_.world();
    auto need = [&](std::size_t n, const char* usage) {
        if (args.size() == n + 1) return true;
        fail(std::string("usage: ") + usage);
        return false;
    };

    if (cmd == "frames") {
        std::uint64_t n = 0;
        if (!need(1, "frames N")) return false;
        if (!parseNumber(args[1], n))
            return fail("frames needs a whole number, got '" + args[1] + "'");
        app_.runFrames(n);
        out_ << "ok frame " << world.time().frame << "\n";
    } else if (cmd == "seconds") {
        double s = 0;
        if (!need(1, "seconds S")) return false;
        if (!parseNumber(args[1], s) || !std::isfinite(s) || s < 0)
            return fail("seconds needs a non-negative number, got '" + args[1] + "'");
        auto n = static_cast<std::uint64_t>(std::ceil(s / app_.step() - 1e-6));
        app_.runFrames(n);
        out_ << "ok frame " << world.time().frame << "\n";
    } else if (cmd == "load") {
        if (!need(1, "load SCENE")) return false;
        if (!world.hasScene(args[1])) return fail("no scene named '" + args[1] + "'");
        world.loadScene(args[1]);
        app_.frame();  // a plain load replaces the scene at the end of the frame
        out_ << "ok scene " << world.activeScene() << "\n";
    } else if (cmd == "set") {
        if (!need(2, "set FIELD VALUE")) return false;
        std::string error;
        if (!static_fields::setField(args[1], args[2], &error)) return fail(error);
        out_ << "ok\n";
    } else if (cmd == "pref-set") {
        if (!need(3, "pref-set KEY int|float|string VALUE")) return false;
        const std::string &key = args[1], &kind = args[2], &value = args[3];
        if (kind == "int") {
            int v = 0;
            if (!parseNumber(value, v)) return fail("not an int: '" + value + "'");
            app_.prefs().setInt(key, v);
        } else if (kind == "float") {
            float v = 0;
            if (!parseNumber(value, v) || !std::isfinite(v))
                return fail("not a float: '" + value + "'");
            app_.prefs().setFloat(key, v);
        } else if (kind == "string") {
            app_.prefs().setString(key, value);
        } else {
            return fail("pref-set kind must be int, float or string, got '" + kind + "'");
        }
        out_ << "ok\n";
    } else if (cmd == "pref-delete") {
        if (!need(1, "pref-delete KEY")) return false;
        app_.prefs().remove(args[1]);
        out_ << "ok\n";
    } else if (cmd == "press") {
        if (!need(1, "press BUTTON")) return false;
        rh::PressResult r = rh::pressButtonByName(world, args[1]);
        if (!r.pressed) return fail(r.message);
        out_ << "ok pressed " << args[1] << "\n";
    } else if (cmd == "key") {
        if (args.size() < 2 || args.size() > 3) return fail("usage: key NAME [FRAMES]");
        auto key = rh::keyFromName(args[1]);
        if (!key)
            return fail("unknown key '" + args[1] +
                        "' (back, pause, up, down, left, right, brake, accept)");
        int frames = 1;
        if (args.size() == 3 && (!parseNumber(args[2], frames) || frames < 1))
            return fail("key frames must be a positive whole number, got '" + args[2] + "'");
        world.input().holdFor(*key, frames);
        app_.runFrames(static_cast<std::uint64_t>(frames));
        out_ << "ok key " << rh::keyName(*key) << "\n";
    } else if (cmd == "wait-state") {
        if (args.size() < 2 || args.size() > 3)
            return fail("usage: wait-state STATE [MAX_SECONDS]");
        auto state = gameStateFromName(args[1]);
        if (!state) return fail("unknown game state '" + args[1] + "'");
        double bound = kDefaultWaitBound;
        if (args.size() == 3 && (!parseNumber(args[2], bound) || !(bound > 0)))
            return fail("wait-state bound must be a positive number of seconds");
        double start = world.time().unscaledTime;
        while (StaticVariables::mGameState != *state) {
            if (world.time().unscaledTime - start + 1e-6 >= bound || app_.quitRequested())
                return fail("game state is still " +
                            std::string(gameStateName(StaticVariables::mGameState)) + ", not " +
                            args[1] + ", after " + rh::jsonNumber(bound) + " s");
            app_.frame();
        }
        out_ << "ok state " << gameStateName(*state) << " at frame " << world.time().frame << "\n";
    } else if (cmd == "inspect") {
        if (!need(1, "inspect NAME")) return false;
        auto json = inspectJson(world, args[1]);
        if (!json) return fail("no component or object named '" + args[1] + "'");
        out_ << *json << "\n";
    } else if (cmd == "dump") {
        if (!need(0, "dump")) return false;
        std::uint64_t last = rh::Log::lastSeq();
        out_ << dumpJson(world, app_.prefs(), lastDumpedLog_) << "\n";
        lastDumpedLog_ = last;
    } else if (cmd == "screenshot") {
        if (!need(1, "screenshot FILE")) return false;
        auto* shots = world.service<rh::ScreenshotService>();
        if (!shots) return fail("screenshot needs the window (run without --headless)");
        std::string error;
        if (!shots->requestScreenshot(args[1], &error)) return fail("screenshot: " + error);
        out_ << "ok screenshot " << args[1] << "\n";
    } else if (cmd == "autopilot") {
        if (!need(0, "autopilot")) return false;
        if (!attachAutopilot(world)) return fail("autopilot: no level is being played");
        out_ << "ok autopilot\n";
    } else if (cmd == "today") {
        if (!need(1, "today YYYY-MM-DD")) return false;
        if (!rh::clockOf(world).setToday(args[1]))
            return fail("today: bad date '" + args[1] + "' (expected YYYY-MM-DD)");
        out_ << "ok today " << args[1] << "\n";
    } else if (cmd == "echo") {
        std::string text;
        for (std::size_t i = 1; i < args.size(); ++i) text += (i > 1 ? " " : "") + args[i];
        out_ << text << "\n";
    } else if (cmd == "quit") {
        finished_ = true;
        out_ << "ok quit\n";
    } else {
        return fail("unknown command '" + cmd + "'");
    }
    out_.flush();
    return true;
}
