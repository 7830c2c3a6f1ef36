// Command-line options of the ridgehaul executable.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct Options {
    bool headless = false;
    bool help = false;
    std::filesystem::path dataDir;    // empty: the default persistent data folder
    std::filesystem::path assetsDir;  // empty: the assets folder the build was made from
    float step = 1.f / 60.f;          // fixed frame step in seconds
    bool stepGiven = false;
    std::optional<std::uint64_t> frames;    // exit after this many frames
    std::optional<std::string> script;      // console script file, or "-" for standard input
    std::string scene = "Startup";          // first scene
    std::optional<std::string> screenshot;  // windowed: write a PNG after screenshotAfter frames
    std::uint64_t screenshotAfter = 60;
    bool exitAfterFirstFrame = false;
    bool fullscreen = false;
    std::optional<std::string> today;  // YYYY-MM-DD: the local date the game sees (QA)
    bool recordAudio = false;          // tests: a recording audio device instead of the SDL mixer
    bool autoplay = false;             // play one level with the autopilot and exit
    int level = 1;
    int truck = 1;
};

// Parses argv; on a bad option returns nullopt with *error naming it.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string* error);
std::string helpText();
