// The menu's 3D backdrop: its camera sinks into place as the main menu opens (which then takes
// 1.5 s longer), and drifts round the truck only while someone is there.
#include <gtest/gtest.h>

#include "engine/scene/world.hpp"
#include "game/frontend/menu_animation_handler.hpp"
#include "game/frontend/menu_page_handler.hpp"
#include "tests/support/game_fixture.hpp"

namespace {

constexpr float kFrame = 1.0f / 60;

class MenuBackdropTest : public GameFixture {
  protected:
    rh::World& world() { return game->world(); }
    void runFor(float seconds) {
        for (float t = 0; t < seconds - 1e-6f; t += kFrame) world().frame(kFrame);
    }
};

TEST_F(MenuBackdropTest, CameraSinksIntoPlaceThenDriftsOnlyWhileSomeoneIsThere) {
    startGame("MenuScene");
    MenuPageHandler::Instance()->dailyBonusOffer = nullptr;
    rh::SceneObject* camera =
        MenuPageHandler::Instance()->obj_Menu->get<MenuAnimationHandler>()->obj_Camera.get();
    ASSERT_TRUE(camera);
    world().frame(kFrame);
    world().frame(kFrame);
    EXPECT_FLOAT_EQ(camera->worldPosition().y, 33);

    float t = 2 * kFrame;
    while (StaticVariables::mGameState != eGAMESTATE::Menu && t < 10) {
        world().frame(kFrame);
        t += kFrame;
    }
    // 1.5 + 0.5 + 0.35 + 3 x 0.15 + 3 x 0.15 s, a frame allowed for each of the ten waits.
    EXPECT_NEAR(t, 3.25f, 10 * kFrame) << "the camera's 1.5 s come before the title";
    EXPECT_NEAR(camera->worldPosition().y, 28.43f, 1e-3f);

    // Drifting: it moves round, its height left alone.
    const rh::Vec3 a = camera->worldPosition();
    world().frame(kFrame);
    const rh::Vec3 b = camera->worldPosition();
    EXPECT_GT(rh::distance(a, b), 1e-4f);
    EXPECT_NEAR(b.y, 28.43f, 1e-3f);

    // A few seconds without input: it comes to rest and stays put.
    runFor(8);
    const rh::Vec3 rest = camera->worldPosition();
    const rh::Quat facing = camera->worldRotation();
    runFor(1);
    EXPECT_EQ(rh::distance(rest, camera->worldPosition()), 0.f);
    EXPECT_EQ(camera->worldRotation().w, facing.w);

    // Input sets it drifting again.
    world().noteInput();
    runFor(1);
    EXPECT_GT(rh::distance(rest, camera->worldPosition()), 1e-3f);
    EXPECT_NEAR(camera->worldPosition().y, 28.43f, 1e-3f);
}

}  // namespace
