// The trucks the game ships (assets/trucks/trucks.xml), read once per test run.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/gameplay/content/truck_file.hpp"

inline const std::vector<rh::content::TruckData>& shippedTrucks() {
    static const auto data = [] {
        std::string error;
        auto t = rh::content::loadTrucks(
            std::filesystem::path(RH_TEST_ASSETS_DIR) / "trucks" / "trucks.xml", &error);
        EXPECT_TRUE(t) << error;
        return t.value_or(std::vector<rh::content::TruckData>{});
    }();
    return data;
}
