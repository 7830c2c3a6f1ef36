// A whole session of the services build played on a controller, as a player holding one would:
// SDL's virtual joystick feeds the same input router the window uses. The menu's advert closed
// with A, the daily bonus, the menus by the D-pad and A, level 1 driven with the trigger and the
// stick (Start pauses and resumes, pulling the controller out pauses, another one plugged in
// plays on), the level complete page and its advert, back to the menu, the quit alert answered
// with B, and the achievement the level earned on its page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "app/game_app.hpp"
#include "engine/scene/world.hpp"
#include "engine/simulation/vehicle.hpp"
#include "game/gameplay/content/game_content.hpp"
#include "game/gameplay/level_manager.hpp"
#include "game/state/static_variables.hpp"
#include "platform/input/sdl_input_router.hpp"
#include "platform/services/desktop_native_helper.hpp"
#include "platform/services/games_records.hpp"
#include "platform/services/games_service.hpp"
#include "tests/support/game_fixture.hpp"
#include "tests/support/virtual_pad.hpp"

namespace {

using S = eGAMESTATE;
constexpr float kStep = 1.f / 60;

class ControllerSession : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticVariables::resetPlainFields();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        Options o = headlessOptions(data.path());
        o.fallbackServices = false;  // adverts, alerts and the games service
        o.today = "2026-12-23";
        o.settingValues = {{"games.playerName", "Tester"}};
        game = std::make_unique<GameApp>(o);
        std::string error;
        ASSERT_TRUE(game->start(&error)) << error;
        router = std::make_unique<rh::SdlInputRouter>(world());
        router->startGamepads();
        pad = std::make_unique<VirtualPad>();
        ASSERT_TRUE(pad->plugged()) << SDL_GetError();
    }
    void TearDown() override {
        pad.reset();
        pump();
        router.reset();
        game.reset();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    rh::World& world() { return game->world(); }
    S state() const { return StaticVariables::mGameState; }
    void pump() {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (router) router->handle(e);
    }
    void frame() {
        pump();
        world().frame(kStep);
        if (driving) drive();
    }
    bool until(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kStep); ++i) {
            if (done()) return true;
            frame();
        }
        return done();
    }
    bool untilState(S s, float seconds) {
        return until([&] { return state() == s; }, seconds);
    }
    void tap(SDL_GameControllerButton b) {
        pad->button(b, true);
        frame();
        pad->button(b, false);
        frame();
    }
    std::string focused() {
        rh::SceneObject* f = router->focusOutline();
        return f ? f->name() : "";
    }
    // Moves the focus down the buttons to `name` with the D-pad and presses it with A.
    bool choose(const std::string& name) {
        for (int i = 0; i < 60 && focused() != name; ++i) tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        if (focused() != name) return false;
        tap(SDL_CONTROLLER_BUTTON_A);
        return true;
    }
    bool advertUp() { return world().pauseReasonHeld("advert"); }
    // Waits for its close button's time, then closes it with A.
    bool closeAdvert() {
        if (!until([&] { return advertUp(); }, 15)) return false;
        for (int i = 0; i < static_cast<int>(3.5f / kStep); ++i) frame();
        tap(SDL_CONTROLLER_BUTTON_A);
        return until([&] { return !advertUp(); }, 1);
    }

    // The player's hands on the stick and the trigger: along the road at a steady speed.
    void drive() {
        LevelManager* lm = LevelManager::Instance();
        rh::SceneObject* truck = lm ? lm->trans_TruckSelected.get() : nullptr;
        const auto* content = rh::content::gameContent(world(), nullptr);
        rh::CarController* car = truck ? truck->get<rh::CarController>() : nullptr;
        if (!car || !content) return;
        const auto& road = content->levels[0].road.points;
        const rh::Vec3 pos = truck->worldPosition();
        auto flat = [&](std::size_t i) { return std::hypot(road[i].x - pos.x, road[i].z - pos.z); };
        for (std::size_t i = nearest_; i < std::min(road.size(), nearest_ + 12); ++i)
            if (flat(i) < flat(nearest_)) nearest_ = i;
        std::size_t aim = nearest_;
        while (aim + 1 < road.size() && flat(aim) < 12 + std::fabs(car->speedKmh()) / 9) ++aim;
        const rh::Vec3 local = truck->toLocal({road[aim].x, road[aim].y, road[aim].z});
        const float angle = std::atan2(local.x, std::max(local.z, 0.1f));
        const float steer = std::clamp(-angle * 2.2f, -1.f, 1.f);
        const float target = 45 * (1 - 0.5f * std::min(1.f, std::fabs(angle) * 1.5f));
        const float speed = car->speedKmh();
        pad->axis(SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(steer * 32767));
        pad->trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, speed < target - 2 ? 1.f
                                                       : speed < target   ? 0.4f
                                                                          : 0.f);
        pad->button(SDL_CONTROLLER_BUTTON_X, speed > target + 6);
    }

    TempDir data;
    std::unique_ptr<GameApp> game;
    std::unique_ptr<rh::SdlInputRouter> router;
    std::unique_ptr<VirtualPad> pad;
    bool driving = false;
    std::size_t nearest_ = 0;
};

TEST_F(ControllerSession, FromTheTitleToACompletedLevelAndBackOnAController) {
    // The menu's advert, then the daily bonus over the main menu.
    ASSERT_TRUE(closeAdvert()) << "the menu's interstitial";
    ASSERT_TRUE(untilState(S::Menu, 15));
    for (int i = 0; i < static_cast<int>(3.5f / kStep); ++i) frame();
    ASSERT_TRUE(choose("DailyBonusClaim"));
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_EQ(world().input().lastDevice(), rh::InputDevice::Controller);

    ASSERT_TRUE(choose("Play"));
    ASSERT_TRUE(untilState(S::LevelSelection, 10));
    ASSERT_TRUE(choose("Play"));
    ASSERT_TRUE(untilState(S::VehicleSelection, 10));
    ASSERT_TRUE(choose("Play"));
    ASSERT_TRUE(untilState(S::GamePlay, 20));

    // Driving, with Start to pause and to resume.
    driving = true;
    for (int i = 0; i < static_cast<int>(6 / kStep); ++i) frame();
    ASSERT_EQ(state(), S::GamePlay);
    tap(SDL_CONTROLLER_BUTTON_START);
    ASSERT_TRUE(untilState(S::Pause, 2));
    tap(SDL_CONTROLLER_BUTTON_START);
    ASSERT_TRUE(untilState(S::GamePlay, 3));

    // Pulled out mid-level: the game pauses as its pause button would. Another one plays on.
    for (int i = 0; i < static_cast<int>(4 / kStep); ++i) frame();
    ASSERT_EQ(state(), S::GamePlay);
    driving = false;
    pad->unplug();
    ASSERT_TRUE(untilState(S::Pause, 2)) << "pulling the controller out pauses the level";
    EXPECT_EQ(world().input().controllersConnected(), 0);
    pad = std::make_unique<VirtualPad>();
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(world().input().controllersConnected(), 1);
    tap(SDL_CONTROLLER_BUTTON_START);
    ASSERT_TRUE(untilState(S::GamePlay, 3));
    driving = true;
    ASSERT_TRUE(
        until([&] { return state() == S::LevelComplete || state() == S::RetriveLevel; }, 400));
    ASSERT_EQ(state(), S::LevelComplete) << "driven to the end in time";
    driving = false;
    pad->trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    pad->axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    pad->button(SDL_CONTROLLER_BUTTON_X, false);

    // The level complete page's advert, then on to the level page and back to the main menu.
    ASSERT_TRUE(closeAdvert()) << "the level complete page's interstitial";
    ASSERT_TRUE(choose("Next"));
    ASSERT_TRUE(untilState(S::LevelSelection, 20));
    ASSERT_TRUE(choose("Back"));
    ASSERT_TRUE(untilState(S::Menu, 10));

    // B on the menu asks whether to quit; B on the alert says no.
    auto* helper = dynamic_cast<DesktopNativeHelper*>(world().service<NativeHelper>());
    ASSERT_NE(helper, nullptr);
    tap(SDL_CONTROLLER_BUTTON_B);
    ASSERT_TRUE(until([&] { return helper->alert().open(); }, 1));
    tap(SDL_CONTROLLER_BUTTON_B);
    EXPECT_FALSE(helper->alert().open());
    EXPECT_FALSE(game->quitRequested());

    // The level earned its achievement, a score and a best time; its page opens and closes on
    // the controller.
    GamesRecords records(game->prefs());
    EXPECT_TRUE(records.earnedOn(0));
    EXPECT_EQ(records.scores().size(), 1u);
    EXPECT_TRUE(records.bestTime(1));
    auto* games = world().service<DesktopGamesService>();
    ASSERT_NE(games, nullptr);
    ASSERT_TRUE(choose("Ach"));
    EXPECT_EQ(games->page(), DesktopGamesService::Page::Achievements);
    tap(SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(games->page(), DesktopGamesService::Page::None);
    EXPECT_EQ(state(), S::Menu);
}

}  // namespace
