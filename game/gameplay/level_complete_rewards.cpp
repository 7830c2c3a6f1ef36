/*
 * Turns driving time and level number into coins and label text by plain arithmetic; only
 * DrivenSeconds reads the scene's timer.
 */
#include "game/gameplay/level_complete_rewards.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/gameplay/game_timer_handler.hpp"

namespace level_rewards {

namespace {

int reward(float levelTime, int perSecond, int level, int perLevel, int cap) {
    // Negative time counts as zero. At 5 per second, 100.7 s on level 3 gives 503 + 450 = 953.
    const int fromTime = static_cast<int>(std::max(0.f, levelTime) * static_cast<float>(perSecond));
    return std::min(fromTime + level * perLevel, cap);
}

}  // namespace

int LevelCompleteReward(float levelTime, int level) {
    return reward(levelTime, 5, level, 150, kCompleteCap);
}

int LevelFailReward(float levelTime, int level) {
    return reward(levelTime, 2, level, 50, kFailCap);
}

std::string DrivingTimeLabel(float levelTime) {
    const int seconds = static_cast<int>(std::ceil(std::max(0.f, levelTime)));
    char buf[32];
    // Minutes do not roll over into hours: 3661 s reads "61:01".
    std::snprintf(buf, sizeof buf, "%02d:%02d", seconds / 60, seconds % 60);
    return buf;
}

float DrivenSeconds() {
    GameTimerHandler* timer = GameTimerHandler::Instance();
    return timer ? timer->iLevelTime : 0.f;
}

}  // namespace level_rewards
