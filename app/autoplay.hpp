// Plays one level with the autopilot, headless, and reports how each leg went.
#pragma once

#include <string>
#include <vector>

namespace rh {
class World;
}

struct LegResult {
    int budget = 0;  // seconds allowed
    float used = 0;  // seconds driven
};

struct AutoplayResult {
    bool started = false;   // the level was set up
    bool complete = false;  // every station reached and the level complete sequence ran
    bool failed = false;    // a crash or a time-out asked for the resume offer
    bool timedOut = false;  // the failure came from the timer
    float drivingSeconds = 0;
    int reward = 0;  // coins paid by the result page
    int coins = 0;   // coin balance at the end
    std::vector<LegResult> legs;
    std::string summary() const;
};

// Puts the autopilot on the truck of the level being played; false when no level is set up.
bool attachAutopilot(rh::World& world);

// Loads "RidgeTheme" for `level` and `truck`, drives with the autopilot until the level is
// complete or failed and the result page has taken the input (a resume offer is declined), or
// maxSeconds of game time pass, stepping frames of `step` seconds.
AutoplayResult autoplayLevel(rh::World& world, int level, int truck, float step,
                             float maxSeconds = 1200);
