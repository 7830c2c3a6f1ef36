// Command-line options of the ridgehaul executable. One table describes every option: the
// parser, --help and the manual page are all made from it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/app/display_settings.hpp"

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
    bool screenshotAfterGiven = false;
    bool exitAfterFirstFrame = false;
    bool fullscreen = false;  // --fullscreen: the window opens fullscreen, and that is stored
    bool windowed = false;    // --windowed: stored fullscreen off
    std::optional<rh::QualityLevel> quality;        // stored quality level
    std::optional<bool> frameTimes;                 // stored frame-time overlay on or off
    std::optional<std::pair<int, int>> windowSize;  // windowed: width and height in pixels
    std::optional<std::string> today;               // YYYY-MM-DD: the local date the game sees (QA)
    bool recordAudio = false;  // tests: a recording audio device instead of the SDL mixer
    bool autoplay = false;     // play one level with the autopilot and exit
    int level = 1;
    int truck = 1;
    // Settings: files read over the shipped settings in order, then single values (key, value)
    // over those ("adids.xmlUrl", "http://127.0.0.1:8080/config.xml").
    std::vector<std::filesystem::path> settingsFiles;
    std::vector<std::pair<std::string, std::string>> settingValues;
    std::optional<bool> network;    // forces the game's view of the network on or off (QA)
    bool fallbackServices = false;  // the stand-alone dispatcher instead of the services build
};

// The shortest frame step --autoplay takes (a level then runs at most 1.2 million frames).
inline constexpr float kShortestAutoplayStep = 0.001f;

// One row of the option table.
struct OptionRow {
    std::string_view name;       // "--data-dir"
    std::string_view valueName;  // "DIR"; empty for a switch
    std::string_view help;       // one sentence; --help wraps it
    // Stores the value; false with *error set when it is not acceptable.
    bool (*apply)(Options& o, const std::string& value, std::string* error);
};

std::span<const OptionRow> optionTable();

// Parses argv; on a bad option returns nullopt with *error naming it.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string* error);
// Checks that hold between options (a screenshot needs the window, ...); empty when they hold.
std::string checkOptionCombination(const Options& o);
std::string helpText();
