// The windowed frame loop: opens the window, installs the GL renderer, pumps events into the
// input, runs one world frame per displayed frame and presents it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>

class GameApp;

struct WindowedOptions {
    std::optional<std::filesystem::path> screenshot;  // written after screenshotAfterFrames
    std::uint64_t screenshotAfterFrames = 60;
    bool exitAfterScreenshot = true;
    std::optional<float> fixedStep;    // frame step in seconds; else real time, clamped to 0.1 s
    bool exitAfterFirstFrame = false;  // start-up measurements
    std::optional<std::uint64_t> maxFrames;
    bool vsync = true;
    bool fullscreen = false;
    std::optional<std::pair<int, int>> windowSize;  // pixels; else 1280x720
    // When set, it runs instead of the frame loop (the automation console); GameApp::frame()
    // then runs one windowed frame (events, world frame, render, swap).
    std::function<int()> driver;
};

// Starts the app (GameApp::start, on a worker while the window and the GL driver open: neither
// needs the other until the first scene's texts are set) and runs until the game asks to quit or
// the window is closed; returns the exit code: 1 when the app, the window or the renderer cannot
// start (*startError says why the app could not, and the window is closed again), or a requested
// screenshot cannot be written. When the environment names RH_FIRST_FRAME_FD, the
// CLOCK_MONOTONIC time in ns of the first presented frame is written to that file descriptor
// (start-up benchmark).
int runWindowed(GameApp& app, const WindowedOptions& options, std::string* startError);
