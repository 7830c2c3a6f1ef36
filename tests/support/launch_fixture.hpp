// A headless game whose launch flow talks to servers on 127.0.0.1: the network is forced on (a
// machine without a network interface runs the same tests), transfers have short limits, and a
// recording native helper answers the wrapper.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/game_app.hpp"
#include "game/ads/ads_manager.hpp"
#include "game/bridge/recording_native_helper.hpp"
#include "game/remoteconfig/more_games_popup_handler.hpp"
#include "game/state/static_variables.hpp"
#include "tests/support/game_fixture.hpp"
#include "tests/support/temp_dir.hpp"

// A complete configuration document; `extra` goes inside the root.
inline std::string configDocument(const std::string& extra = "", const std::string& st = "34_13") {
    return "<?xml version=\"1.0\"?>\n<gameconfigs>\n"
           "  <gdetails st=\"" +
           st +
           "\" lcaddelay=\"2.5\" lfaddelay=\"1.5\" adtoaddelay=\"40\"/>\n"
           "  <MainMoreGames linkto=\"com.brindle.games\"/>\n"
           "  <moregamepngs FolderLocation=\"http://127.0.0.1:1/pictures/\"/>\n"
           "  <mg exitport=\"\" exitland=\"\"/>\n"
           "  <share urlFB=\"http://fb.example/rh\" urlICON=\"http://icon.example/rh.png\"/>\n"
           "  <adpref topVideo=\"1\"/>\n" +
           extra + "</gameconfigs>\n";
}

class LaunchFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticVariables::resetPlainFields();
        MoreGamesPopupHandler::isInstallingMoreGames = false;
    }

    // Starts the game over the data folder with these settings (on top of short limits).
    GameApp& start(std::vector<std::pair<std::string, std::string>> settings = {},
                   const std::string& scene = "Startup", bool network = true) {
        game.reset();
        StaticVariables::resetPlainFields();
        Options o = headlessOptions(data.path());
        o.assetsDir = assets;
        o.scene = scene;
        o.network = network;
        o.settingValues = {{"downloads.connectTimeout", "0.5"},
                           {"downloads.totalTimeout", "1"},
                           {"downloads.maxBytes", "262144"}};
        for (auto& s : settings) o.settingValues.push_back(std::move(s));
        game = std::make_unique<GameApp>(o);
        std::string error;
        EXPECT_TRUE(game->start(&error)) << error;
        helper = RecordingNativeHelper();
        game->world().setService<NativeHelper>(&helper);
        return *game;
    }
    rh::World& world() { return game->world(); }
    AdsManager& ads() { return *AdsManager::Instance(); }

    // Steps frames until `done` holds; false after 20 s of wall clock (a hang).
    bool stepUntil(const std::function<bool()>& done) {
        const auto start = std::chrono::steady_clock::now();
        while (!done()) {
            if (std::chrono::steady_clock::now() - start > std::chrono::seconds(20)) return false;
            game->frame();
        }
        return true;
    }
    // Steps until the launch flow has moved on (or shows its advert); the game seconds it took.
    double launch() {
        const double t0 = world().time().time;
        EXPECT_TRUE(stepUntil([&] {
            auto s = ads().launchStep();
            return s == ReadXML::LaunchStep::Done || s == ReadXML::LaunchStep::MenuAdShown;
        })) << "the launch flow hangs in "
            << ReadXML::launchStepName(ads().launchStep());
        return world().time().time - t0;
    }
    void runFor(double seconds) {
        const auto frames = static_cast<int>(seconds / game->step() + 0.5);
        for (int i = 0; i < frames; ++i) game->frame();
    }

    TempDir data;
    std::filesystem::path assets = RH_TEST_ASSETS_DIR;
    RecordingNativeHelper helper;
    std::unique_ptr<GameApp> game;
};
