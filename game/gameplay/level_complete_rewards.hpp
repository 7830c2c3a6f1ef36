// What the level result pages show and pay: the coin rewards of a completed and of a failed
// level, and the driving time label. Shared by the level complete and level fail pages.
#pragma once

#include <string>

namespace level_rewards {

constexpr int kCompleteCap = 2000;
constexpr int kFailCap = 750;

// (driving seconds x 5, fraction dropped) + level x 150, at most 2000.
int LevelCompleteReward(float levelTime, int level);
// (driving seconds x 2, fraction dropped) + level x 50, at most 750.
int LevelFailReward(float levelTime, int level);
// Whole seconds rounded up, as mm:ss with at least two digits each ("01:41" for 100.7 s).
std::string DrivingTimeLabel(float levelTime);
// The level timer's driving time; 0 when the scene has no timer.
float DrivenSeconds();

}  // namespace level_rewards
