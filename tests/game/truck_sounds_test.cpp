// The truck's running sounds in a level, on the recording device: the engine's pitch follows the
// speed, the tyres sound under hard braking only, the sound setting silences both, and they end
// with the level.
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/null_audio_device.hpp"
#include "engine/simulation/vehicle.hpp"
#include "game/audio/sounds_handler.hpp"
#include "game/audio/truck_sounds.hpp"
#include "game/gameplay/level_manager.hpp"
#include "tests/support/game_fixture.hpp"

namespace {

// Drives a real truck in a loaded level. The null device makes no sound but keeps each loop's rate
// and level, which the tests read back.
class TruckSoundsTest : public GameFixture {
  protected:
    // Level and truck are chosen before the scene loads. Half a second of frames then passes
    // before the car is taken from the level manager, so `car` is unset until this has run.
    void play(int level) {
        startGame();
        StaticVariables::iSelectedLevel = level;
        StaticVariables::iSelectedVehicle = 1;
        ASSERT_TRUE(game->world().loadSceneNow("RidgeTheme"));
        game->runFrames(30);
        car = LevelManager::Instance()->trans_TruckSelected->get<rh::CarController>();
    }
    // The cast is unchecked and relies on the fixture's game running on the null device.
    rh::NullAudioDevice& audio() {
        return *static_cast<rh::NullAudioDevice*>(game->world().service<rh::AudioDevice>());
    }
    // Holds the controls for `seconds`; calls `sample` after every frame.
    template <class F>
    void drive(float throttle, float brake, float seconds, F sample) {
        // Not cleared at the end: the last throttle and brake stay on in later frames until
        // drive() is called again.
        car->externalDrive = rh::CarController::Drive{throttle, brake, 0};
        // Whole frames at 60 a second, with fractions cut off: 0.5 s is 30 samples, 5 s is 300.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            game->runFrames(1);
            sample();
        }
    }
    // Looked up by name on each call, so a loop that has ended gives kNoLoop and not a stale id.
    rh::LoopId engine() { return audio().findLoop("engine_loop"); }
    rh::LoopId tyres() { return audio().findLoop("tyre_skid"); }
    rh::CarController* car = nullptr;
};

TEST_F(TruckSoundsTest, EnginePitchFollowsTheSpeedAndTyresSoundOnlyUnderHardBraking) {
    play(1);
    ASSERT_NE(engine(), rh::kNoLoop);
    ASSERT_NE(tyres(), rh::kNoLoop);
    EXPECT_NEAR(audio().loopRate(engine()), TruckSounds::kIdleRate, 0.02f);
    EXPECT_GT(audio().loopLevel(engine()), 0.2f) << "the engine idles audibly";

    struct Sample {
        float kmh, rate;
    };
    // One sample a frame, so entries 60 apart are a second apart. The 300 samples give four
    // comparisons, at 60, 120, 180 and 240.
    std::vector<Sample> samples;
    float loudestTyres = 0;
    drive(1, 0, 5, [&] {
        samples.push_back({car->speedKmh(), audio().loopRate(engine())});
        loudestTyres = std::max(loudestTyres, audio().loopLevel(tyres()));
    });
    ASSERT_GT(samples.back().kmh, 25.f);
    EXPECT_LT(loudestTyres, 0.05f) << "accelerating in a straight line is quiet";
    // Every second, faster and higher.
    for (std::size_t i = 60; i < samples.size(); i += 60) {
        EXPECT_GT(samples[i].kmh, samples[i - 60].kmh + 3);
        EXPECT_GT(samples[i].rate, samples[i - 60].rate + 0.05f) << samples[i].kmh << " km/h";
    }

    float skidding = 0;
    // Keeps the loudest frame of the half second, as the skid may fade before the braking ends.
    drive(0, 1, 0.5f, [&] { skidding = std::max(skidding, audio().loopLevel(tyres())); });
    EXPECT_GT(skidding, 0.3f) << "hard braking at speed";
    // The brake alone must not sound the tyres: with the truck standing, their level drops to
    // nearly 0 although the brake is held.
    drive(0, 1, 2, [] {});  // to a standstill, the brake still held
    EXPECT_NEAR(car->speedKmh(), 0, 0.5f);
    EXPECT_LT(audio().loopLevel(tyres()), 0.01f);
    EXPECT_NEAR(audio().loopRate(engine()), TruckSounds::kIdleRate, 0.05f) << "back to idle";
}

TEST_F(TruckSoundsTest, TheSoundSettingSilencesThemAndTheyEndWithTheLevel) {
    play(1);
    // This call toggles, so it means "off" only if the sound was on. The assertion after it
    // confirms that before anything is measured.
    SoundsHandler::Instance()->ChangeSoundState();  // off
    ASSERT_EQ(StaticVariables::iSoundStatus, 0);
    drive(1, 0, 3, [] {});
    EXPECT_EQ(audio().loopLevel(engine()), 0.f);
    EXPECT_GT(audio().loopRate(engine()), TruckSounds::kIdleRate + 0.3f) << "it runs on, silently";
    SoundsHandler::Instance()->ChangeSoundState();  // on again: heard at once
    // No frame has run since the toggle, so the call itself must have restored the level.
    EXPECT_GT(audio().loopLevel(engine()), 0.3f);

    // The loops must end with the scene load itself; no frame runs before they are looked up.
    game->world().loadSceneNow("MenuScene");
    EXPECT_EQ(engine(), rh::kNoLoop);
    EXPECT_EQ(tyres(), rh::kNoLoop);
}

}  // namespace
