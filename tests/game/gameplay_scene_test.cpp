// The gameplay scene with real physics: level set-up, stations, crashes, resume points.
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/simulation/physics_scene.hpp"
#include "game/gameplay/game_timer_handler.hpp"
#include "game/gameplay/in_game_ui_handler.hpp"
#include "game/gameplay/level_manager.hpp"
#include "game/gameplay/truck_controller.hpp"
#include "tests/support/game_fixture.hpp"

namespace {

using SV = StaticVariables;

// The helpers read singletons and the running game, so a test has to call play() first; before
// that there is no scene to look into.
class GameplaySceneTest : public GameFixture {
  protected:
    // Both selections are written before the load because the scene's set-up picks the level and
    // truck from them. Levels and trucks count from 1. No frame is run here, so a test can still
    // look at the state before the first frame.
    rh::World& play(int level, int truck) {
        GameApp& g = startGame();
        SV::iSelectedLevel = level;
        SV::iSelectedVehicle = truck;
        EXPECT_TRUE(g.world().loadSceneNow("RidgeTheme"));
        return g.world();
    }
    void frames(int n) { game->runFrames(static_cast<std::uint64_t>(n)); }
    rh::World& world() { return game->world(); }
    rh::SceneObject& truck() { return *LevelManager::Instance()->trans_TruckSelected; }
    TruckController& controller() { return *truck().get<TruckController>(); }
    InGameUIHandler& ui() { return *InGameUIHandler::Instance(); }
    // Puts the truck's centre into a volume; the next fixed step reports the overlap.
    void driveInto(const rh::SceneObject& volume) {
        // Only the position is set: the truck keeps its heading, and nothing here resets its
        // speed. The truck has to be outside the volume beforehand for this to count as an entry.
        truck().setWorldPosition(volume.worldPosition());
        frames(3);
    }
    rh::SceneObject* level(const char* path) { return world().find(path, true); }
};

TEST_F(GameplaySceneTest, SetUpActivatesTheChosenLevelAndTruckAtTheStart) {
    play(3, 2);
    // The loop visits all fifteen levels, so a second active level would be noticed as well as a
    // missing one. The name needs eight characters and a terminator, which fit the buffer of 16.
    for (int i = 1; i <= 15; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "Level_%02d", i);
        EXPECT_EQ(world().find(name, true)->activeSelf(), i == 3) << name;
        // The levels not played are never shown: their props and triggers are not built.
        EXPECT_EQ(world().find(name, true)->children().empty(), i != 3) << name;
    }
    for (int t = 1; t <= 5; ++t)
        EXPECT_EQ(world().find("Truck_" + std::to_string(t), true)->activeSelf(), t == 2);
    rh::SceneObject& start = *world().find("Level_03/StartPoint");
    // The truck stands three units ahead of the start point along its forward direction. The dot
    // product of the two forward vectors is 1 when the headings agree.
    rh::Vec3 expected = start.worldPosition() + start.forward() * 3.f;
    EXPECT_NEAR(rh::distance(truck().worldPosition(), expected), 0, 1e-3);
    EXPECT_NEAR(rh::dot(truck().forward(), start.forward()), 1, 1e-4);
    // Before the first frame: the timer shows the first leg's budget and the UI has its end point.
    LevelDataHandler& data = *LevelManager::Instance()->scr_LevelData;
    // The budget is in seconds and is split into minutes and seconds: 150 would give 150 / 60 = 2
    // and 150 % 60 = 30, so "02:30".
    int budget = data.i_TimeArrarForLevels[0];
    char label[16];
    std::snprintf(label, sizeof label, "%02d:%02d", budget / 60, budget % 60);
    EXPECT_EQ(GameTimerHandler::Instance()->txt_TimerText->text, label);
    EXPECT_EQ(ui()._edPt.get(), data.trans_endPoint[0].get());
    // reachPoint counts legs from 1 while trans_endPoint is indexed from 0, so leg 1 goes with
    // trans_endPoint[0].
    EXPECT_EQ(LevelManager::Instance()->reachPoint, 1);
    EXPECT_EQ(SV::mGameState, eGAMESTATE::GamePlay);
}

TEST_F(GameplaySceneTest, EachStationStartsTheNextLegAndTheLastCompletesTheLevel) {
    play(5, 1);
    frames(30);  // settle on the road
    LevelDataHandler& data = *LevelManager::Instance()->scr_LevelData;
    const int legs = data.i_TotalEndPoints;
    // The fixed numbers after the loop, three PARKED lines and a final reachPoint of 3, hold only
    // for a level with three legs, so the test stops here otherwise.
    ASSERT_EQ(legs, 3);
    rh::LogCapture log;
    for (int leg = 0; leg < legs; ++leg) {
        rh::SceneObject& station = *data.trans_endPoint[static_cast<std::size_t>(leg)];
        driveInto(station);
        EXPECT_EQ(SV::mGameState, eGAMESTATE::None) << "parked at station " << leg + 1;
        EXPECT_FALSE(station.activeSelf()) << "a reached station cannot fire again";
        EXPECT_TRUE(controller().obj_PetrolPipe->activeSelf());
        EXPECT_FALSE(world().find("VehicleCamera")->get<rh::FollowCamera>()->enabled());
        frames(62);  // one second later
        // With leg counted from 0, the leg now driven is leg + 2 and its station has index leg +
        // 1: after the first station that is reachPoint 2 and trans_endPoint[1]. The last station
        // has no successor, so these checks are skipped there.
        if (leg + 1 < legs) {
            EXPECT_EQ(SV::mGameState, eGAMESTATE::GamePlay);
            EXPECT_EQ(LevelManager::Instance()->reachPoint, leg + 2);
            EXPECT_EQ(ui()._edPt.get(),
                      data.trans_endPoint[static_cast<std::size_t>(leg + 1)].get());
        }
    }
    EXPECT_EQ(log.count("PARKED::"), 3u);
    EXPECT_EQ(LevelManager::Instance()->reachPoint, 3) << "no fourth leg";
    EXPECT_EQ(SV::mGameState, eGAMESTATE::None);
    // The second run inside the loop has already passed since the last station. The page must
    // still be absent now and present after another 62 frames.
    EXPECT_FALSE(ui().levelCompleteShown) << "the page sequence waits one more second";
    frames(62);
    EXPECT_TRUE(ui().levelCompleteShown);
}

TEST_F(GameplaySceneTest, WaterCountsOnlyWhileDriving) {
    play(3, 1);
    frames(30);
    rh::SceneObject& water = *level("Level_03/WaterProDaytime");
    // The state and the controller are paused separately, since setting mGameState by hand does
    // not stop the truck. The overlap that follows must leave the resume check count at 0.
    SV::mGameState = eGAMESTATE::Pause;
    controller().CallForPause();
    driveInto(water);
    EXPECT_EQ(ui().resumeChecks, 0);

    controller().CallForResume();
    SV::mGameState = eGAMESTATE::GamePlay;
    driveInto(*level("Level_03/StartPoint"));  // out of the water, then back in
    driveInto(water);
    EXPECT_EQ(ui().resumeChecks, 1);
    // The flag tells the two causes of a resume check apart: false stands for a crash, as here,
    // and not for a countdown that ran out.
    EXPECT_FALSE(ui().lastCheckWasTimer);
    EXPECT_FALSE(controller()._truckControllerScript->canControl);
    EXPECT_TRUE(truck().get<rh::RigidBody>()->isKinematic());
    EXPECT_FALSE(world().find("MapCanvas", true)->activeSelf());
    EXPECT_EQ(SV::mGameState, eGAMESTATE::GamePlay) << "the page that opens changes the state";
}

TEST_F(GameplaySceneTest, PauseAndResumeLeaveThePhysicsQuiet) {
    play(3, 1);
    frames(30);
    // The capture opens after the truck has settled, so lines logged during loading and settling
    // are not judged. Each call below is followed by five frames, which lets the simulation step
    // in the new state before the next change.
    rh::LogCapture log;
    controller().CallForPause();
    frames(5);
    controller().CallForResume();
    frames(5);
    controller().CallForLevelFail(false);
    frames(5);
    controller().OnVideoResetPos();
    frames(5);
    // rfind with start position 0 can match only at the beginning of the line, so it returns 0 for
    // a line that starts with "physics:" and npos for one that has the word further on.
    for (const std::string& line : log.texts()) EXPECT_NE(line.rfind("physics:", 0), 0u) << line;
    EXPECT_FALSE(truck().get<rh::RigidBody>()->isKinematic());
}

TEST_F(GameplaySceneTest, LeavingTheRoadFailsOnce) {
    play(3, 1);
    frames(30);
    rh::SceneObject* hills = nullptr;
    // Hills is looked up among the direct children of the level. The assertion below protects the
    // dereference if the level has none.
    for (auto* c : world().find("Level_03")->children())
        if (c->name() == "Hills") hills = c;
    ASSERT_NE(hills, nullptr);
    driveInto(*hills);
    // The truck is left alone for 30 more frames after the failure, and the count must still be 1.
    frames(30);
    EXPECT_EQ(ui().resumeChecks, 1);
}

TEST_F(GameplaySceneTest, TheLastResumePointPassedIsTheResumePose) {
    play(3, 1);
    frames(30);
    // The two points are passed in order, and the second must replace the first as the place to
    // resume.
    driveInto(*level("Level_03/ResetPoint_1_1"));
    driveInto(*level("Level_03/ResetPoint_1_2"));
    rh::SceneObject& second = *level("Level_03/ResetPoint_1_2/ResumePose");
    EXPECT_EQ(ui().trans_RecreationPoint.get(), &second);

    // A crash, then the resume video: back at the pose, trailer straight, standing still.
    driveInto(*level("Level_03/WaterProDaytime"));
    ASSERT_EQ(ui().resumeChecks, 1);
    // The trailer is turned by 25 degrees first, so that the reset has something to straighten.
    controller()._trailor->setLocalEuler({0, 25, 0});
    controller().OnVideoResetPos();
    // The pose is compared before a frame runs, because the reset moves the truck at once and the
    // simulation would shift it afterwards. The speed is read one frame later, with a margin for
    // what that step adds.
    EXPECT_NEAR(rh::distance(truck().worldPosition(), second.worldPosition()), 0, 1e-3);
    EXPECT_NEAR(controller()._trailor->localEuler().y, 0, 1e-3);
    frames(1);
    EXPECT_LT(rh::length(truck().get<rh::RigidBody>()->velocity()), 0.5f);
    EXPECT_TRUE(controller()._truckControllerScript->canControl);
}

}  // namespace
