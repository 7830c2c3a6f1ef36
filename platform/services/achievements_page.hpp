// The achievements page of the desktop games service: the game's ten achievements in two
// columns (one in a tall window), each with its medal, name, what earns it, and the day it was
// earned or that it is not earned yet.
#pragma once

#include <string>

#include "platform/services/games_ui.hpp"

class GamesRecords;

namespace achievements_page {

constexpr const char* kName = "AchievementsPage";

// In the current language: "First Haul", "Unlock level 2".
std::string name(int id);
std::string description(int id);

games_ui::Page build(rh::World& world, const GamesRecords& records);

}  // namespace achievements_page
