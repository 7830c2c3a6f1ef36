#include <iostream>
#include <string>
#include <vector>

#include "app/game_app.hpp"
#include "engine/core/log.hpp"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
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
    if (!options->headless) {
        rh::Log::warning("windowed play is not available in this build yet; running headless");
        options->headless = true;
    }
    GameApp app(*options);
    if (!app.start(&error)) {
        std::cerr << "ridgehaul: " << error << "\n";
        return 1;
    }
    return app.run();
}
