#include <iostream>
#include <string>
#include <vector>

#include "app/game_app.hpp"
#include "app/subcommands.hpp"
#include "app/windowed_run.hpp"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty())
        if (const SubcommandSpec* sub = findSubcommand(args[0]))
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
    GameApp app(*options);
    if (!app.start(&error)) {
        std::cerr << "ridgehaul: " << error << "\n";
        return 1;
    }
    if (options->headless) return app.run();
    WindowedOptions w;
    if (options->screenshot) w.screenshot = std::filesystem::path(*options->screenshot);
    w.screenshotAfterFrames = options->screenshotAfter;
    if (options->stepGiven) w.fixedStep = options->step;
    w.exitAfterFirstFrame = options->exitAfterFirstFrame;
    if (options->frames) w.maxFrames = options->frames;
    w.fullscreen = options->fullscreen;
    w.windowSize = options->windowSize;
    if (options->script) {
        // Automation runs as fast as frames render, on the fixed step.
        w.vsync = false;
        w.fixedStep = options->step;
        w.driver = [&app] { return app.run(); };
    }
    return runWindowed(app, w);
}
