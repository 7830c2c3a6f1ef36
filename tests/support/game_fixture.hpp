// A headless game over a temporary data folder, with the plain StaticVariables fields reset as in
// a new process.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/game_app.hpp"
#include "game/state/static_variables.hpp"
#include "tests/support/temp_dir.hpp"

inline Options headlessOptions(const std::filesystem::path& dataDir) {
    Options o;
    o.headless = true;
    o.dataDir = dataDir;
    o.assetsDir = RH_TEST_ASSETS_DIR;
    o.recordAudio = true;
    o.fallbackServices = true;  // gameplay tests: every service request succeeds at once
    return o;
}

class GameFixture : public ::testing::Test {
  protected:
    void SetUp() override { StaticVariables::resetPlainFields(); }
    // Starts (or restarts, as a new process would) the game over the same data folder.
    GameApp& startGame(const std::string& scene = "Startup") {
        game.reset();
        StaticVariables::resetPlainFields();
        Options o = headlessOptions(data.path());
        o.assetsDir = assets;
        o.scene = scene;
        game = std::make_unique<GameApp>(o);
        std::string error;
        EXPECT_TRUE(game->start(&error)) << error;
        return *game;
    }
    TempDir data;
    std::filesystem::path assets = RH_TEST_ASSETS_DIR;
    std::unique_ptr<GameApp> game;
};
