#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "app/game_app.hpp"
#include "app/stop_signals.hpp"
#include "app/subcommands.hpp"
#include "app/windowed_run.hpp"
#include "engine/core/log.hpp"
#include "platform/window/error_box.hpp"

namespace {

WindowedOptions windowedOptions(GameApp& app, const Options& options) {
    WindowedOptions w;
    if (options.screenshot) w.screenshot = std::filesystem::path(*options.screenshot);
    w.screenshotAfterFrames = options.screenshotAfter;
    if (options.stepGiven) w.fixedStep = options.step;
    w.exitAfterFirstFrame = options.exitAfterFirstFrame;
    if (options.frames) w.maxFrames = options.frames;
    w.fullscreen = options.fullscreen;
    w.windowSize = options.windowSize;
    if (options.script) {
        // Automation runs as fast as frames render, on the fixed step.
        w.vsync = false;
        w.fixedStep = options.step;
        w.driver = [&app] { return app.run(); };
    }
    return w;
}

// Says why the game could not start; a player's windowed start (not a scripted or measured one)
// may have no terminal, so it also gets a message box.
int startFailed(const Options& options, const std::string& error) {
    std::cerr << "ridgehaul: " << error << "\n";
    if (!options.headless && !options.script && !options.screenshot && !options.frames &&
        !options.exitAfterFirstFrame)
        rh::showStartError(error);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty())
        if (const SubcommandRow* sub = findSubcommand(args[0]))
            return sub->run(std::vector<std::string>(args.begin() + 1, args.end()));
    std::string error;
    auto options = parseOptions(args, &error);
    if (!options) {
        std::cerr << "ridgehaul: " << error << "\n";
        return 2;
    }
    if (options->help) {
        std::cout << helpText();
        return 0;
    }
    // The autopilot runs on virtual time without a window; a script without --headless drives
    // the window with the fixed step.
    if (options->autoplay) options->headless = true;
    installStopSignals();
    GameApp app(*options);
    int code = 0;
    if (options->headless) {
        if (!app.start(&error)) return startFailed(*options, error);
        code = app.run();
    } else {
        // The app starts while the window opens.
        error.clear();
        code = runWindowed(app, windowedOptions(app, *options), &error);
        if (!error.empty()) return startFailed(*options, error);
    }
    if (int signal = stopSignal()) {
        rh::Log::info(std::string("stopped by ") + (signal == SIGINT ? "SIGINT" : "SIGTERM"));
        return 128 + signal;
    }
    return code;
}
