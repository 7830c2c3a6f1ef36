// The game state: which page or activity has the input. The numbers are part of the game's
// vocabulary (screens dispatch on them) and must not change.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

enum class eGAMESTATE : std::int32_t {
    None = 0,
    Menu = 1,
    VehicleSelection = 2,
    Shop = 4,
    LevelSelection = 5,
    Instruction = 6,
    GamePlay = 7,
    Pause = 8,
    LevelFail = 9,
    LevelComplete = 10,
    Settings = 11,
    Credits = 12,
    FreeCash = 13,
    RetriveLevel = 14,
    Rate = 15,
};

std::string_view gameStateName(eGAMESTATE state);
// By name ("GamePlay") or by number ("7").
std::optional<eGAMESTATE> gameStateFromName(std::string_view name);
