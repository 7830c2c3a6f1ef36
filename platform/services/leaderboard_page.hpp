// The leaderboard page of the desktop games service: the player's own bests on this computer,
// the ten best scores with their days and each level's best driving time with its day. Two
// columns side by side, one above the other in a tall window.
#pragma once

#include "platform/services/games_ui.hpp"

class GamesRecords;

namespace leaderboard_page {

constexpr const char* kName = "LeaderboardPage";

games_ui::Page build(rh::World& world, const GamesRecords& records);

}  // namespace leaderboard_page
