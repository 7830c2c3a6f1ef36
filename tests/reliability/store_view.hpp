// Stored values in one comparable shape: as the console's `dump` shows them (its "stored" and
// "prefs" members) and as a store file holds them, read back with the game's own store.
#pragma once

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>

#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"

using StoreView = std::map<std::string, nlohmann::json>;  // a missing key reads as null

inline StoreView dumpView(const std::string& dumpLine) {
    const auto dump = nlohmann::json::parse(dumpLine);
    StoreView view;
    for (const auto& [key, value] : dump.at("stored").items()) view["stored." + key] = value;
    for (const auto& [key, value] : dump.at("prefs").items()) view[key] = value;
    return view;
}

// The file's values the way dump shows them (the five own values with their defaults). Lines the
// store logged on opening go to *log.
inline StoreView fileView(const std::filesystem::path& file, std::vector<rh::LogLine>* log,
                          bool* persistent = nullptr) {
    rh::LogCapture capture;
    auto prefs = rh::Prefs::open(file);
    if (persistent) *persistent = prefs->persistent();
    StoreView view;
    view["stored.iSoundStatus"] = prefs->getInt("GRVL_Sound", 1);
    view["stored.iUnlockedLevels"] = std::clamp(prefs->getInt("GRVL_UnlockedLevels", 1), 1, 15);
    view["stored.iSelectedVehicle"] = prefs->getInt("GRVL_SelectedVehicles", 1);
    view["stored.iTotalCoins"] = prefs->getInt("GRVL_CoinCount", 100);
    view["stored.strUnlockedVehicles"] = prefs->getString("GRVL_VehiclesUnlocked", "10000");
    const std::string own[] = {"GRVL_Sound", "GRVL_UnlockedLevels", "GRVL_SelectedVehicles",
                               "GRVL_CoinCount", "GRVL_VehiclesUnlocked"};
    for (const auto& e : prefs->entries()) {
        if (std::find(std::begin(own), std::end(own), e.key) != std::end(own)) continue;
        view[e.key] = e.kind == rh::Prefs::Kind::String ? nlohmann::json(e.text)
                                                        : nlohmann::json::parse(e.text);
    }
    prefs.reset();
    if (log) *log = capture.lines();
    return view;
}

// Files next to the store that a damaged store is moved aside to.
inline std::vector<std::filesystem::path> movedAside(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        if (e.path().filename().string().find(".corrupt-") != std::string::npos)
            out.push_back(e.path());
    return out;
}
