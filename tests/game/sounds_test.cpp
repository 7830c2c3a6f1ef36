// The sounds handler: music switching with its fades in virtual time, the effects, the sound
// setting as master volume, and the handler surviving scene loads.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/assets/assets.hpp"
#include "engine/audio/null_audio_device.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/scene/world.hpp"
#include "game/audio/sounds_handler.hpp"
#include "game/state/static_variables.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

constexpr float kDt = 0.25f;  // exact in binary: 12 frames are exactly the 3 s fade

// Runs the handler in a bare world with three services and no game around it, so volumes and clip
// starts can be read directly from the null device.
class SoundsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // These fields are static and outlive a test, so they are reset before each one.
        StaticVariables::resetPlainFields();
        std::string error;
        assets = rh::Assets::open(RH_TEST_ASSETS_DIR, &error);
        // Stops the setup here if the assets fail to open, because the optional is dereferenced
        // below.
        ASSERT_TRUE(assets) << error;
        world.setService<rh::Prefs>(prefs.get());
        world.setService<rh::Assets>(&*assets);
        world.setService<rh::AudioDevice>(&device);
    }

    SoundsHandler& create() { return world.createObject("SoundsHandler").add<SoundsHandler>(); }

    void run(float seconds) {
        // Rounds to the nearest whole frame: 1.5 s gives 6 frames. Times that are not multiples of
        // 0.25 s are rounded, so the tests keep to multiples.
        for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i) world.frame(kDt);
    }

    rh::ClipId clip(const char* name) const { return device.findClip(name); }

    // Declared before the store because the store opens its file in this folder. Members are
    // destroyed in reverse order, so the store goes before the folder does.
    TempDir dir;
    std::unique_ptr<rh::Prefs> prefs = rh::Prefs::open(dir.path() / "p.db");
    std::optional<rh::Assets> assets;
    rh::NullAudioDevice device;
    // Declared last and so destroyed first, while the services it was given pointers to still
    // exist.
    rh::World world;
};

TEST_F(SoundsTest, MenuMusicFadesInToHalfAndAskingAgainNeitherRestartsNorResets) {
    SoundsHandler& sounds = create();
    EXPECT_EQ(SoundsHandler::Instance(), &sounds);

    sounds.OnChangeBGSound(eBGSoundSource::Menu);
    EXPECT_EQ(device.currentMusic(), clip("menu_music"));
    EXPECT_FLOAT_EQ(device.musicVolume(), 0.0f);
    run(1.5f);
    // Half of the 3 s fade from 0 to 0.5.
    EXPECT_NEAR(device.musicVolume(), 0.25f, 1e-5f);  // linear
    run(1.5f);
    EXPECT_FLOAT_EQ(device.musicVolume(), 0.5f);

    // The value is neither 0, where a restart would begin, nor 0.5, the fade target, so a restart
    // or a reset would show in the last check.
    device.setMusicVolume(0.4f);  // anything the asker must not disturb
    sounds.OnChangeBGSound(eBGSoundSource::Menu);
    run(1.0f);
    EXPECT_EQ(device.musicStarts(), 1);
    EXPECT_FLOAT_EQ(device.musicVolume(), 0.4f);
}

TEST_F(SoundsTest, SwitchingRestartsAtZeroAndFadesToTheNewTarget) {
    SoundsHandler& sounds = create();
    sounds.OnChangeBGSound(eBGSoundSource::Menu);
    run(3.0f);

    sounds.OnChangeBGSound(eBGSoundSource::GamePlay);
    EXPECT_EQ(device.currentMusic(), clip("gameplay_music"));
    EXPECT_EQ(device.musicStarts(), 2);
    EXPECT_FLOAT_EQ(device.musicVolume(), 0.0f);
    // BGVolume holds the target of the fade and not the current level: it is already 0.25 while
    // the device is still at 0.
    EXPECT_FLOAT_EQ(sounds.BGVolume, 0.25f);
    run(3.0f);
    EXPECT_FLOAT_EQ(device.musicVolume(), 0.25f);

    sounds.OnChangeBGSound(eBGSoundSource::Menu);
    EXPECT_EQ(device.currentMusic(), clip("menu_music"));
    run(3.0f);
    EXPECT_FLOAT_EQ(device.musicVolume(), 0.5f);
}

// The menu fade would run until 3 s with target 0.5, and the new one starts at 1 s and ends at 4
// s. Running to 6 s in total leaves room for a leftover menu fade to disturb the volume, which
// must still be 0.25.
TEST_F(SoundsTest, SwitchingDuringAFadeEndsAtTheNewTrackVolume) {
    SoundsHandler& sounds = create();
    sounds.OnChangeBGSound(eBGSoundSource::Menu);
    run(1.0f);
    sounds.OnChangeBGSound(eBGSoundSource::GamePlay);
    run(5.0f);  // past the end of the menu fade too
    EXPECT_FLOAT_EQ(device.musicVolume(), 0.25f);
}

TEST_F(SoundsTest, NoSoundStopsAtOnceAndAFadeInStartsFromTheCurrentVolume) {
    SoundsHandler& sounds = create();
    sounds.OnChangeBGSound(eBGSoundSource::GamePlay);
    run(1.5f);
    sounds.OnChangeBGSound(eBGSoundSource::NOSound);
    EXPECT_FALSE(device.musicPlaying());
    // Tells an immediate stop from a fade out, during which the music would still be on its way
    // down.
    EXPECT_FALSE(device.musicFadingOut());
    // The switch comes halfway through the fade. The level at that moment is kept, so a fade that
    // went on would be noticed.
    const float held = device.musicVolume();
    run(3.0f);  // the interrupted fade does not go on
    EXPECT_FLOAT_EQ(device.musicVolume(), held);

    sounds.BGVolume = 0.5f;
    device.setMusicVolume(0.2f);
    // The argument false fades in to BGVolume and true fades out to 0. Starting at 0.2 with target
    // 0.5, half the time gives 0.2 + 0.15 = 0.35.
    sounds.FadeVolumeOfBG(false);
    run(1.5f);
    EXPECT_NEAR(device.musicVolume(), 0.35f, 1e-5f);
    // This replaces the fade in while it is halfway, and still reaches 0 after a full 3 s.
    sounds.FadeVolumeOfBG(true);
    run(3.0f);
    EXPECT_FLOAT_EQ(device.musicVolume(), 0.0f);
}

TEST_F(SoundsTest, EffectsOverlapAsOneShotsAndLeaveTheMusicAlone) {
    SoundsHandler& sounds = create();
    sounds.OnChangeBGSound(eBGSoundSource::Menu);
    sounds.OnPlayEffect(eEffectSoundSource::Button);
    sounds.OnPlayEffect(eEffectSoundSource::Button);
    sounds.OnPlayEffect(eEffectSoundSource::LevelFail);
    sounds.OnPlayEffect(eEffectSoundSource::LevelComplete);
    sounds.OnPlayEffect(eEffectSoundSource::noSound);
    // A value outside the enum must be ignored like noSound: the counts below come from the four
    // valid calls alone.
    sounds.OnPlayEffect(static_cast<eEffectSoundSource>(9));

    EXPECT_EQ(device.oneShotCount(clip("button")), 2);
    EXPECT_EQ(device.oneShotCount(clip("level_fail")), 1);
    EXPECT_EQ(device.oneShotCount(clip("level_complete")), 1);
    EXPECT_EQ(device.oneShotCount(clip("menu_music")), 0);
    EXPECT_EQ(device.currentMusic(), clip("menu_music"));
    EXPECT_EQ(device.musicStarts(), 1);
}

TEST_F(SoundsTest, SoundSettingIsTheMasterVolumeAndOnlyOneCountsAsOn) {
    struct Case {
        std::optional<int> stored;
        float masterOnCreate;
        int afterToggle;
    };
    // An absent setting and 1 mean on, and other numbers mean off. A stored 5, for example, gives
    // master volume 0 on creation, and the toggle then stores 1 and raises the volume to 1.
    const Case cases[] = {
        {std::nullopt, 1.0f, 0}, {1, 1.0f, 0}, {0, 0.0f, 1}, {5, 0.0f, 1}, {-1, 0.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
        prefs->removeAll();
        if (c.stored) StaticVariables::iSoundStatus = *c.stored;
        // The master volume is set to something that is neither on nor off, so the next check
        // passes just when creating the handler applied the setting.
        device.setMasterVolume(0.7f);

        rh::SceneObject& host = world.createObject("SoundsHandler");
        SoundsHandler& sounds = host.add<SoundsHandler>();
        EXPECT_FLOAT_EQ(device.masterVolume(), c.masterOnCreate);

        sounds.ChangeSoundState();
        // The default of -99 is not a possible result, so it would reveal a toggle that stored
        // nothing.
        EXPECT_EQ(prefs->getInt("GRVL_Sound", -99), c.afterToggle);
        EXPECT_FLOAT_EQ(device.masterVolume(), static_cast<float>(c.afterToggle));

        device.setMasterVolume(0.7f);
        SoundsHandler::ApplyMasterVolume();  // what screens call when they become active
        EXPECT_FLOAT_EQ(device.masterVolume(), static_cast<float>(c.afterToggle));
        // The handler is removed and a frame runs, so the next case creates its own without the
        // old one around.
        world.destroy(host);
        world.frame(kDt);
    }
}

// Mute works on the master volume alone, so switching and fading go on unheard. Turning the sound
// on changes the master from 0 to 1 and leaves the music level where the fade had brought it.
TEST_F(SoundsTest, MutedMusicKeepsSwitchingAndIsAudibleAtOnceWhenTurnedOn) {
    StaticVariables::iSoundStatus = 0;
    SoundsHandler& sounds = create();
    sounds.OnChangeBGSound(eBGSoundSource::Menu);
    run(1.5f);
    sounds.OnChangeBGSound(eBGSoundSource::GamePlay);
    run(1.5f);
    EXPECT_EQ(device.currentMusic(), clip("gameplay_music"));
    EXPECT_FLOAT_EQ(device.masterVolume(), 0.0f);

    const float level = device.musicVolume();
    EXPECT_GT(level, 0.0f);
    sounds.ChangeSoundState();
    EXPECT_FLOAT_EQ(device.masterVolume(), 1.0f);
    EXPECT_FLOAT_EQ(device.musicVolume(), level);
}

TEST_F(SoundsTest, HandlerAndItsFadeSurviveSceneLoads) {
    world.registerScene("Startup", [](rh::World& w) {
        w.createObject("SoundsHandler").add<SoundsHandler>();
        // A plain object that must be gone after the next load, which shows that the load did
        // clear the scene while the handler stayed.
        w.createObject("StartupOnly");
    });
    world.registerScene("MenuScene", [](rh::World& w) { w.createObject("MenuOnly"); });
    ASSERT_TRUE(world.loadSceneNow("Startup"));
    SoundsHandler* sounds = SoundsHandler::Instance();
    ASSERT_NE(sounds, nullptr);
    sounds->OnChangeBGSound(eBGSoundSource::Menu);
    run(1.5f);

    // The load falls in the middle of the fade. The remaining 1.5 s must complete it to 0.5 with
    // the music started once, so neither the track nor the fade may begin again.
    ASSERT_TRUE(world.loadSceneNow("MenuScene"));
    EXPECT_EQ(world.find("StartupOnly"), nullptr);
    EXPECT_EQ(world.find("SoundsHandler"), &sounds->object());
    EXPECT_EQ(SoundsHandler::Instance(), sounds);
    run(1.5f);
    EXPECT_FLOAT_EQ(device.musicVolume(), 0.5f);
    EXPECT_EQ(device.musicStarts(), 1);
}

TEST_F(SoundsTest, BadSourcesAndAMissingDeviceAreHarmless) {
    SoundsHandler& sounds = create();
    rh::LogCapture log;
    // An unknown source is logged and leaves the state at NOSound.
    sounds.OnChangeBGSound(static_cast<eBGSoundSource>(7));
    EXPECT_TRUE(log.contains("sounds: no music for source 7"));
    EXPECT_EQ(sounds.mState, eBGSoundSource::NOSound);
    EXPECT_FALSE(device.musicPlaying());

    // The device is removed before the second handler is created, because the log line checked
    // below belongs to creation.
    world.setService<rh::AudioDevice>(nullptr);
    rh::SceneObject& silentHost = world.createObject("Silent");
    SoundsHandler& silent = silentHost.add<SoundsHandler>();
    EXPECT_TRUE(log.contains("sounds: no audio device, the game stays silent"));
    silent.OnChangeBGSound(eBGSoundSource::Menu);
    silent.OnPlayEffect(eEffectSoundSource::Button);
    // Nothing was stored before, so the setting reads as 1 and the toggle writes 0, device or not.
    silent.ChangeSoundState();
    run(1.0f);
    // The requested track is remembered even though nothing can play it.
    EXPECT_EQ(silent.mState, eBGSoundSource::Menu);
    EXPECT_EQ(prefs->getInt("GRVL_Sound", -99), 0);  // the setting is still stored
}

}  // namespace
