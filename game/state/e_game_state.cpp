/*
 * Turns game states into text and back through one table, so both directions agree on the
 * spelling. A state added to the enum needs a row here and a larger array size, or it prints as
 * "Unknown" and cannot be found by name or number.
 */
#include "game/state/e_game_state.hpp"

#include <array>
#include <charconv>
#include <utility>

namespace {
constexpr std::array<std::pair<eGAMESTATE, std::string_view>, 15> kNames = {{
    {eGAMESTATE::None, "None"},
    {eGAMESTATE::Menu, "Menu"},
    {eGAMESTATE::VehicleSelection, "VehicleSelection"},
    {eGAMESTATE::Shop, "Shop"},
    {eGAMESTATE::LevelSelection, "LevelSelection"},
    {eGAMESTATE::Instruction, "Instruction"},
    {eGAMESTATE::GamePlay, "GamePlay"},
    {eGAMESTATE::Pause, "Pause"},
    {eGAMESTATE::LevelFail, "LevelFail"},
    {eGAMESTATE::LevelComplete, "LevelComplete"},
    {eGAMESTATE::Settings, "Settings"},
    {eGAMESTATE::Credits, "Credits"},
    {eGAMESTATE::FreeCash, "FreeCash"},
    {eGAMESTATE::RetriveLevel, "RetriveLevel"},
    {eGAMESTATE::Rate, "Rate"},
}};
}  // namespace

std::string_view gameStateName(eGAMESTATE state) {
    for (auto& [s, n] : kNames)
        if (s == state) return n;
    return "Unknown";
}

std::optional<eGAMESTATE> gameStateFromName(std::string_view name) {
    for (auto& [s, n] : kNames)
        if (n == name) return s;
    // The number must fill the whole text and belong to a row: "7" gives GamePlay, while "7x" and
    // the unused "3" give nullopt.
    int number = 0;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), number);
    if (ec == std::errc() && end == name.data() + name.size())
        for (auto& [s, n] : kNames)
            if (static_cast<int>(s) == number) return s;
    return std::nullopt;
}
