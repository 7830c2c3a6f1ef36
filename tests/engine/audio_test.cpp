/*
 * Checks the sound devices at three levels: the behaviour that all backends share, what each kind
 * does on its own, and what really comes out of the mixer. The shared tests run once per backend
 * through the AudioDevice interface. The deferred device takes calls before an output exists and
 * hands its state over on attach, which a null device then makes visible. The mixer tests run on
 * SDL's dummy driver, so no sound card is needed, and measure the mixed samples. Log lines are
 * captured throughout, because a failure must be reported once and not on each later call.
 */
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/deferred_audio_device.hpp"
#include "engine/audio/null_audio_device.hpp"
#include "engine/core/log.hpp"
#include "platform/audio/sdl_audio_device.hpp"

namespace rh {
namespace {

namespace fs = std::filesystem;

const fs::path kSounds = fs::path(RH_TEST_ASSETS_DIR) / "sounds";
// The tests pick clips by position: 0 and 1 are music, 2 is the button press, 4 the level complete
// sound. A new order changes what they play.
const char* const kClips[] = {"menu_music", "gameplay_music", "button", "level_fail",
                              "level_complete"};

fs::path clipFile(const char* name) {
    return kSounds / (std::string(name) + ".wav");
}

bool startsWith(const std::string& s, std::string_view prefix) {
    return s.rfind(prefix, 0) == 0;
}

// Sets SDL_AUDIODRIVER for the scope of a test and restores what was there.
class ScopedAudioDriver {
  public:
    explicit ScopedAudioDriver(const char* driver) {
        // The old value is copied into a string, since the pointer from getenv may no longer hold
        // it after setenv.
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) old_ = old;
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~ScopedAudioDriver() {
        // An empty optional means the variable was not set before, so it is removed rather than
        // set to an empty string.
        if (old_) {
            setenv("SDL_AUDIODRIVER", old_->c_str(), 1);
        } else {
            unsetenv("SDL_AUDIODRIVER");
        }
    }

  private:
    std::optional<std::string> old_;
};

// --- Behaviour every backend shares -------------------------------------------------------------

// Deferred: a window's device before its output is opened; DeferredSdl: after, on the mixer.
enum class Backend { Null, SdlDummy, Deferred, DeferredSdl };

// Runs each test once per backend. A test sees just the AudioDevice interface, so whatever it
// expects is a promise of every backend, down to the wording of the log lines.
class AnyAudioDevice : public ::testing::TestWithParam<Backend> {
  protected:
    void SetUp() override {
        if (GetParam() == Backend::Null) {
            device = std::make_unique<NullAudioDevice>();
        } else if (GetParam() == Backend::Deferred) {
            device = std::make_unique<DeferredAudioDevice>();
        } else if (GetParam() == Backend::DeferredSdl) {
            auto deferred = std::make_unique<DeferredAudioDevice>();
            // The output is attached before any clip is loaded, so here the calls pass through to
            // the mixer, while the plain Deferred case never gets an output.
            deferred->attach(SdlAudioDevice::create(true));
            device = std::move(deferred);
        } else {
            device = SdlAudioDevice::create(true);
            // A silent fallback here would hide every mixer fault from the tests below.
            ASSERT_EQ(dynamic_cast<NullAudioDevice*>(device.get()), nullptr);
        }
    }

    ScopedAudioDriver driver_{"dummy"};
    std::unique_ptr<AudioDevice> device;  // closed before the driver variable is restored
};

TEST_P(AnyAudioDevice, LoadsTheShippedClipsAndPlaysMusicUnderEffects) {
    LogCapture log;
    ClipId ids[std::size(kClips)];
    for (std::size_t i = 0; i < std::size(kClips); ++i) {
        // Ids are compared with each earlier one, because two clips sharing an id would play each
        // other's sound.
        ids[i] = device->loadClip(clipFile(kClips[i]));
        ASSERT_NE(ids[i], kNoClip) << kClips[i];
        for (std::size_t j = 0; j < i; ++j) EXPECT_NE(ids[i], ids[j]);
    }
    EXPECT_FALSE(device->musicPlaying());

    device->playMusic(ids[0], 0.5f);
    EXPECT_TRUE(device->musicPlaying());
    device->playOneShot(ids[2]);
    device->playOneShot(ids[2]);  // overlapping presses
    device->playOneShot(ids[4]);
    device->update(0.02f);
    EXPECT_TRUE(device->musicPlaying()) << "effects must not interrupt the music";

    device->playMusic(ids[1], 0.0f);  // replaces the menu track at once
    EXPECT_TRUE(device->musicPlaying());
    device->stopMusic(0.0f);
    EXPECT_FALSE(device->musicPlaying());
    // front() would be invalid on an empty log, but GoogleTest evaluates the streamed message just
    // when the check fails, and then there is a line.
    EXPECT_TRUE(log.lines().empty()) << log.texts().front();
}

TEST_P(AnyAudioDevice, BadClipsLogOneErrorAndPlayNothing) {
    const fs::path missing = kSounds / "no_such_clip.wav";
    LogCapture log;
    // A failed load returns kNoClip, which callers may keep and play without checking it.
    EXPECT_EQ(device->loadClip(missing), kNoClip);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
    EXPECT_NE(log.lines()[0].text.find(missing.string()), std::string::npos) << log.texts()[0];

    // The failed load was logged already: playing its id stays quiet, every press.
    log.clear();
    device->playMusic(kNoClip, 1.0f);
    device->playOneShot(kNoClip);
    EXPECT_FALSE(device->musicPlaying());
    EXPECT_TRUE(log.lines().empty());

    // 42 was never handed out, so unlike kNoClip it points to a mistake in the caller and is
    // logged on each call.
    device->playOneShot(42);
    device->playMusic(42, 0.0f);
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"audio: playOneShot with unknown clip 42",
                                                     "audio: playMusic with unknown clip 42"}));
    EXPECT_FALSE(device->musicPlaying());
}

TEST_P(AnyAudioDevice, VolumesRoundTripClampedToUnitRange) {
    EXPECT_EQ(device->masterVolume(), 1.0f);
    EXPECT_EQ(device->musicVolume(), 1.0f);
    // Values outside 0 to 1 are pulled to the nearer end and NaN becomes 0, so a broken setting
    // gives silence. Exact comparison works because values in range are returned unchanged.
    const struct {
        float set, expected;
    } cases[] = {{0.25f, 0.25f}, {0.0f, 0.0f}, {1.0f, 1.0f},
                 {-0.5f, 0.0f},  {1.5f, 1.0f}, {std::nanf(""), 0.0f}};
    for (const auto& c : cases) {
        device->setMasterVolume(c.set);
        device->setMusicVolume(c.set);
        EXPECT_EQ(device->masterVolume(), c.expected) << c.set;
        EXPECT_EQ(device->musicVolume(), c.expected) << c.set;
    }
}

TEST_P(AnyAudioDevice, LoopsTakeVolumeAndRateUntilStopped) {
    LogCapture log;
    const ClipId clip = device->loadClip(clipFile("button"));
    // One clip can run in several loops at once, each with its own id, volume and rate.
    const LoopId a = device->startLoop(clip);
    const LoopId b = device->startLoop(clip);
    ASSERT_NE(a, kNoLoop);
    ASSERT_NE(b, kNoLoop);
    EXPECT_NE(a, b);
    device->setLoop(a, 0.5f, 1.5f);
    device->setLoop(b, 2.0f, std::nanf(""));  // clamped
    device->playOneShot(clip);                // one-shots play beside loops
    device->stopLoop(a);
    // The id of a stopped loop stays known: using it again does nothing and logs nothing, unlike
    // an id that was never given out.
    device->setLoop(a, 1.0f, 1.0f);  // stopped: ignored
    device->stopLoop(a);
    EXPECT_TRUE(log.lines().empty()) << log.texts().front();

    // kNoClip and kNoLoop stay quiet (their failure was logged where it happened).
    EXPECT_EQ(device->startLoop(kNoClip), kNoLoop);
    // A failed startLoop returns kNoLoop, so its result can be passed on unchecked and the log
    // still holds one line per fault.
    device->setLoop(kNoLoop, 1, 1);
    device->stopLoop(kNoLoop);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(device->startLoop(42), kNoLoop);
    device->setLoop(42, 1, 1);
    device->stopLoop(42);
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"audio: startLoop with unknown clip 42",
                                                     "audio: setLoop with unknown loop 42",
                                                     "audio: stopLoop with unknown loop 42"}));
    device->stopLoop(b);
}

// Rates are held between 0.25 and 4. NaN needs a case of its own, because its comparisons are all
// false and a plain clamp would let it through; it gives 1, the recorded speed.
TEST(AudioDevice, LoopRatesAreClampedAndNaNPlaysAsRecorded) {
    EXPECT_EQ(clampLoopRate(1.5f), 1.5f);
    EXPECT_EQ(clampLoopRate(0.0f), 0.25f);
    EXPECT_EQ(clampLoopRate(-3.0f), 0.25f);
    EXPECT_EQ(clampLoopRate(9.0f), 4.0f);
    EXPECT_EQ(clampLoopRate(std::nanf("")), 1.0f);
}

std::string backendName(Backend b) {
    // Indexed by the enumerator's value, so the names must stay in the order of Backend, and a new
    // backend needs an entry here too.
    const char* const names[] = {"Null", "SdlDummy", "Deferred", "DeferredSdl"};
    return names[static_cast<int>(b)];
}

// The generated name becomes part of the test's name, so it must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Backends, AnyAudioDevice,
                         ::testing::Values(Backend::Null, Backend::SdlDummy, Backend::Deferred,
                                           Backend::DeferredSdl),
                         [](const auto& info) { return backendName(info.param); });

// --- Deferred device: what it hands over --------------------------------------------------------

TEST(DeferredAudioDevice, HandsClipsVolumesAndPlayingMusicOverOnAttach) {
    LogCapture log;
    DeferredAudioDevice deferred;
    EXPECT_EQ(deferred.loadClip(kSounds / "no_such_clip.wav"), kNoClip);  // logged, not handed
    ClipId menu = deferred.loadClip(clipFile("menu_music"));
    ClipId button = deferred.loadClip(clipFile("button"));
    deferred.playMusic(menu, 2.0f);
    deferred.playOneShot(button);  // before the output exists: not played later
    deferred.setMasterVolume(0.5f);
    deferred.setMusicVolume(0.25f);

    auto device = std::make_unique<NullAudioDevice>();
    // The reference is taken before the move, since attach takes ownership; it stays valid as long
    // as the deferred device keeps the output.
    NullAudioDevice& real = *device;
    deferred.attach(std::move(device));
    // Clips are looked up by name on the real device, as its ids need not equal those the deferred
    // device gave out; here a failed load even came first.
    EXPECT_EQ(real.clipName(real.currentMusic()), "menu_music");
    // The music starts on the output with the fade-in that was asked for, not at full level at
    // once.
    EXPECT_EQ(real.lastFadeIn(), 2.0f);
    EXPECT_EQ(real.oneShotCount(real.findClip("button")), 0);
    EXPECT_EQ(real.masterVolume(), 0.5f);
    EXPECT_EQ(real.musicVolume(), 0.25f);

    // Afterwards our ids reach the device's clips, old and new alike.
    ClipId fail = deferred.loadClip(clipFile("level_fail"));
    // The id dates from before the attach and must now be translated to the output's own clip,
    // otherwise the count for the button would stay 0.
    deferred.playOneShot(button);
    deferred.playMusic(fail, 0.0f);
    EXPECT_EQ(real.oneShotCount(real.findClip("button")), 1);
    EXPECT_EQ(real.clipName(real.currentMusic()), "level_fail");
    EXPECT_EQ(log.lines().size(), 1u);  // the missing clip only
}

TEST(DeferredAudioDevice, HandsPlayingLoopsOverWithTheirVolumeAndRate) {
    DeferredAudioDevice deferred;
    const ClipId button = deferred.loadClip(clipFile("button"));
    // Two loops of the same clip, one of them stopped early, show that the handover goes by loop
    // and not by clip.
    const LoopId stopped = deferred.startLoop(button);
    const LoopId playing = deferred.startLoop(button);
    // Volume and rate are set before the output exists, so they have to be remembered and applied
    // when the loop starts there.
    deferred.setLoop(playing, 0.4f, 1.8f);
    deferred.stopLoop(stopped);

    auto device = std::make_unique<NullAudioDevice>();
    NullAudioDevice& real = *device;
    deferred.attach(std::move(device));
    ASSERT_EQ(real.loopCount(), 1) << "a loop stopped before the attach does not start";
    const LoopId handed = real.findLoop("button");
    EXPECT_EQ(real.loopVolume(handed), 0.4f);
    EXPECT_EQ(real.loopRate(handed), 1.8f);

    // Ids given before and after the attach reach the device's loops.
    deferred.setLoop(playing, 0.1f, 0.5f);
    EXPECT_EQ(real.loopRate(handed), 0.5f);
    const LoopId later = deferred.startLoop(button);
    deferred.setLoop(later, 1.0f, 2.0f);
    // Both loops play the button clip now, and the lookup by name gives the later one: its rate is
    // 2.0, while the handed loop stays at 0.5.
    EXPECT_EQ(real.loopRate(real.findLoop("button")), 2.0f);
    deferred.stopLoop(playing);
    // This loop never reached the output, so the stop must end in the deferred device and touch
    // neither of the two loops there.
    deferred.stopLoop(stopped);  // still a no-op
    EXPECT_FALSE(real.loopPlaying(handed));
    EXPECT_TRUE(real.loopPlaying(real.findLoop("button")));
}

TEST(DeferredAudioDevice, MusicStoppedOrFadingBeforeAttachDoesNotStart) {
    // Covers a stop at once and a 3 second fade. Music that is still fading counts as over at the
    // attach, so it is not started just to die away.
    for (float fadeOut : {0.0f, 3.0f}) {
        DeferredAudioDevice deferred;
        deferred.playMusic(deferred.loadClip(clipFile("menu_music")), 0.0f);
        deferred.stopMusic(fadeOut);
        auto device = std::make_unique<NullAudioDevice>();
        NullAudioDevice& real = *device;
        deferred.attach(std::move(device));
        EXPECT_EQ(real.musicStarts(), 0) << fadeOut;
        EXPECT_FALSE(deferred.musicPlaying()) << fadeOut;
    }
}

// --- Null device: what game tests read ---------------------------------------------------------

TEST(NullAudioDevice, RecordsWhatWasAskedAndEndsFadeOutsInVirtualTime) {
    NullAudioDevice device;
    ClipId menu = device.loadClip(clipFile("menu_music"));
    ClipId button = device.loadClip(clipFile("button"));
    EXPECT_EQ(device.clipName(menu), "menu_music");
    EXPECT_EQ(device.findClip("button"), button);
    EXPECT_EQ(device.findClip("level_fail"), kNoClip);

    device.playMusic(menu, 3.0f);
    device.playOneShot(button);
    device.playOneShot(button);
    // Volume and playing state are independent: muting must not stop the track, or it could not go
    // on when the sound is switched back.
    device.setMasterVolume(0.0f);  // silent, yet still "playing"
    EXPECT_EQ(device.currentMusic(), menu);
    EXPECT_EQ(device.musicStarts(), 1);
    EXPECT_EQ(device.lastFadeIn(), 3.0f);
    EXPECT_EQ(device.oneShotCount(button), 2);
    EXPECT_EQ(device.oneShotCount(menu), 0);
    EXPECT_TRUE(device.musicPlaying());

    // 3 x 0.05 s reaches a 0.15 s fade-out despite float rounding.
    device.stopMusic(0.15f);
    EXPECT_EQ(device.lastFadeOut(), 0.15f);
    device.update(0.05f);
    device.update(0.05f);
    // After 0.10 of 0.15 seconds the track still counts as playing, although it is already fading.
    EXPECT_TRUE(device.musicPlaying());
    EXPECT_TRUE(device.musicFadingOut());
    device.update(0.05f);
    EXPECT_FALSE(device.musicPlaying());
    EXPECT_EQ(device.currentMusic(), kNoClip);

    // Playing again during a fade-out cancels the fade.
    device.playMusic(menu, 0.0f);
    device.stopMusic(0.1f);
    // Starting the same clip again drops the pending stop; otherwise the 1 second update below
    // would run past the 0.1 second fade and end the music.
    device.playMusic(menu, 0.0f);
    device.update(1.0f);
    EXPECT_EQ(device.currentMusic(), menu);
    // Each playMusic counts, even for the clip already playing: once at the top and twice in this
    // part.
    EXPECT_EQ(device.musicStarts(), 3);
}

TEST(NullAudioDevice, RecordsLoopsAndWhatAListenerWouldHearOfThem) {
    NullAudioDevice device;
    const ClipId button = device.loadClip(clipFile("button"));
    const LoopId loop = device.startLoop(button);
    EXPECT_EQ(device.findLoop("button"), loop);
    EXPECT_EQ(device.loopClip(loop), button);
    // A loop is silent until setLoop gives it a volume, so a caller that forgets the call hears
    // nothing.
    EXPECT_EQ(device.loopLevel(loop), 0.0f) << "a loop starts silent";
    EXPECT_EQ(device.loopRate(loop), 1.0f);
    device.setLoop(loop, 0.8f, 1.6f);
    device.setMasterVolume(0.5f);
    EXPECT_EQ(device.loopVolume(loop), 0.8f);
    // The level is loop volume times master volume, 0.8 x 0.5 = 0.4; FLOAT_EQ allows for the
    // rounding of the product.
    EXPECT_FLOAT_EQ(device.loopLevel(loop), 0.4f);
    device.setMasterVolume(0.0f);  // sound off: still playing, silent
    EXPECT_TRUE(device.loopPlaying(loop));
    EXPECT_EQ(device.loopLevel(loop), 0.0f);
    device.setMasterVolume(1.0f);
    device.stopLoop(loop);
    // A stopped loop has level 0 whatever volume it was last given, and the name lookup no longer
    // finds it.
    EXPECT_EQ(device.loopLevel(loop), 0.0f);
    EXPECT_EQ(device.findLoop("button"), kNoLoop);
}

// --- Mixer device ------------------------------------------------------------------------------

TEST(SdlAudioDevice, MixerLevelsAreMasterTimesMusicVolume) {
    // Declared before the device, so the device closes first and the variable is restored after
    // that.
    ScopedAudioDriver driver("dummy");
    auto device = SdlAudioDevice::create(true);
    ClipId music = device->loadClip(clipFile("gameplay_music"));
    device->playMusic(music, 0.0f);

    device->setMasterVolume(0.5f);
    device->setMusicVolume(0.5f);
    // Passing -1 asks SDL_mixer for the level without changing it.
    EXPECT_EQ(Mix_MasterVolume(-1), MIX_MAX_VOLUME / 2);
    // SDL_mixer's master volume acts on the effect channels and not on music, so the device has to
    // multiply it into the music level: 0.5 x 0.5 gives a quarter of the maximum.
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 4);

    device->setMasterVolume(0.0f);  // sound off: silent, but the track goes on
    EXPECT_EQ(Mix_MasterVolume(-1), 0);
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);
    EXPECT_TRUE(device->musicPlaying());
    device->setMasterVolume(1.0f);
    // The music volume of 0.5 survives the mute, which shows that it is kept apart from the
    // product sent to the mixer.
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
}

// A second of a 441 Hz sine, 44.1 kHz mono: a whole number of periods, so it loops cleanly.
fs::path writeToneClip() {
    // The process id in the name keeps test processes that run side by side from overwriting each
    // other's file.
    const fs::path file =
        fs::temp_directory_path() / ("rh_tone_" + std::to_string(::getpid()) + ".wav");
    constexpr std::uint32_t kRate = 44100, kFrames = 44100;
    std::ofstream out(file, std::ios::binary);
    // Both helpers write the number's bytes as they lie in memory, while WAV fields are
    // little-endian, so this counts on a little-endian machine.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 bytes of header less 8 is 36, plus 88200
    // bytes of samples gives 88236.
    u32(36 + kFrames * 2);
    out.write("WAVEfmt ", 8);
    // The format chunk in order: its length, PCM, one channel, frames per second, bytes per
    // second, bytes per frame and bits per sample.
    u32(16), u16(1), u16(1), u32(kRate), u32(kRate * 2), u16(2), u16(16);
    out.write("data", 4);
    u32(kFrames * 2);
    // One period takes 44100 / 441 = 100 samples. The amplitude of 12000 is what the peak measured
    // later is compared with, and it leaves room below the 16-bit limit.
    for (std::uint32_t i = 0; i < kFrames; ++i)
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(
            std::lround(12000 * std::sin(2 * 3.14159265358979 * 441 * i / kRate)))));
    return file;
}

// What the mixer sends to the output, left channel, taken after the final mix.
struct OutputCapture {
    static inline std::mutex mutex;
    static inline std::vector<std::int16_t> left;
    static void SDLCALL take(void*, Uint8* stream, int bytes) {
        std::lock_guard lock(mutex);
        const auto* s = reinterpret_cast<const std::int16_t*>(stream);
        // The stream is taken as interleaved 16-bit stereo: bytes / 2 is the number of samples,
        // and every second one belongs to the left channel.
        for (int i = 0; i + 1 < bytes / 2; i += 2) left.push_back(s[i]);
    }
    struct Tone {
        double hertz = 0;  // from the zero crossings
        int peak = 0;
    };
    // The tone in the next `frames` output frames.
    static Tone measure(std::size_t frames) {
        {
            // Older samples are dropped, so the measurement starts after whatever the caller has
            // just changed. The braces release the lock before the wait.
            std::lock_guard lock(mutex);
            left.clear();
        }
        for (int i = 0; i < 300; ++i) {  // the dummy driver mixes in real time: at most 3 s
            // The sleep happens without the lock, so the audio thread can go on adding samples
            // meanwhile.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            std::lock_guard lock(mutex);
            if (left.size() >= frames + 4096) break;
        }
        std::lock_guard lock(mutex);
        Tone tone;
        // If too little arrived in time, the empty Tone with 0 Hz makes the rate checks fail
        // instead of reading past the end.
        if (left.size() < frames + 4096) return tone;
        int crossings = 0;
        // Skip the first buffers: they were mixed before the change.
        for (std::size_t i = 4097; i < 4096 + frames; ++i) {
            // A crossing is a change between negative and not negative, so a sample of exactly 0
            // is not counted twice.
            if ((left[i - 1] < 0) != (left[i] < 0)) ++crossings;
            tone.peak = std::max(tone.peak, std::abs(static_cast<int>(left[i])));
        }
        // Each period crosses zero twice. 8820 frames last 0.2 s, so about 176 crossings are 88
        // periods, or close to 441 Hz.
        tone.hertz = crossings / 2.0 / (static_cast<double>(frames) / 44100.0);
        return tone;
    }
};

TEST(SdlAudioDevice, ALoopPlaysAtItsRateAndVolumeUnderTheMasterVolume) {
    ScopedAudioDriver driver("dummy");
    auto device = SdlAudioDevice::create(true);
    // The fallback device would also accept the loop but never feed the mixer, so the test stops
    // here rather than measure nothing.
    ASSERT_EQ(dynamic_cast<NullAudioDevice*>(device.get()), nullptr);
    const fs::path tone = writeToneClip();
    const LoopId loop = device->startLoop(device->loadClip(tone));
    ASSERT_NE(loop, kNoLoop);
    Mix_SetPostMix(&OutputCapture::take, nullptr);
    for (float rate : {1.0f, 2.0f, 0.5f}) {
        device->setLoop(loop, 1.0f, rate);
        // Playing twice as fast also doubles the pitch, so 441 Hz becomes 882 at rate 2. The 5 per
        // cent margin covers crossings lost at the edges of the window.
        EXPECT_NEAR(OutputCapture::measure(8820).hertz, 441.0 * rate, 441.0 * rate * 0.05) << rate;
    }
    device->setLoop(loop, 0.5f, 1.0f);
    const OutputCapture::Tone half = OutputCapture::measure(8820);
    // Half of the recorded amplitude of 12000; the margin is a tenth.
    EXPECT_NEAR(half.peak, 6000, 600);
    device->setMasterVolume(0.0f);  // the sound setting off
    EXPECT_EQ(OutputCapture::measure(4410).peak, 0);
    // The hook is global to the mixer, so it is taken out before the device closes and cannot
    // collect samples for another test.
    Mix_SetPostMix(nullptr, nullptr);
    device.reset();
    fs::remove(tone);
}

TEST(SdlAudioDevice, UndecodableFileIsAnErrorNamingIt) {
    ScopedAudioDriver driver("dummy");
    auto device = SdlAudioDevice::create(true);
    const fs::path bad =
        fs::temp_directory_path() / ("rh_audio_test_" + std::to_string(::getpid()) + ".wav");
    // The name ends in .wav but the content is plain text, so the content has to decide.
    std::ofstream(bad) << "this is not a sound";
    LogCapture log;
    EXPECT_EQ(device->loadClip(bad), kNoClip);
    // Removed before the assertions, because a failed ASSERT would leave the test early and the
    // file behind.
    fs::remove(bad);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
    EXPECT_TRUE(startsWith(log.lines()[0].text, "audio: cannot load clip " + bad.string()))
        << log.texts()[0];
}

// Headers the mixer's loaders would trust: each clip is one error naming the file and what is
// wrong, and silence for that clip (a WAV claiming 0 channels used to end every start).
TEST(SdlAudioDevice, ClipsWithImpossibleHeadersAreRefusedBeforeTheMixerSeesThem) {
    std::ifstream in(clipFile("button"), std::ios::binary);
    const std::string wav((std::istreambuf_iterator<char>(in)), {});
    // Overwrites bytes of the shipped clip in place and keeps its length, so each case has one
    // wrong field. With the standard header, offset 20 is the format, 22 the channels, 24 the
    // rate, 32 the block size, 34 the bits and 40 the length of the samples.
    const auto patched = [&](std::size_t at, std::initializer_list<unsigned char> bytes) {
        std::string out = wav;
        for (unsigned char b : bytes) out[at++] = static_cast<char>(b);
        return out;
    };
    // The file with its RIFF size set to what follows the size field.
    const auto sized = [](std::string out) {
        // Without this fix of the size, an appended chunk would already be refused for the
        // mismatch with the RIFF size, and the fault meant by the case would not be reached.
        // Shifting writes the bytes little-endian on any machine.
        const auto n = static_cast<std::uint32_t>(out.size() - 8);
        for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<char>(n >> (8 * i));
        return out;
    };
    // Skips the 12 bytes of RIFF, size and WAVE; 24 is the chunk's 8 byte header plus 16 bytes of
    // fields.
    const std::string format = wav.substr(12, 24);  // the shipped clip's "fmt " chunk
    // An Ogg page with a single segment of 30 (0x1e) bytes that starts a Vorbis identification
    // header. After the 4 version bytes comes the channel count, which is 0 here.
    std::string ogg = "OggS" + std::string(22, '\0') + "\x01\x1e" + "\x01vorbis" +
                      std::string(4, '\0') + std::string(1, '\0') + std::string(60, '\0');
    // Multi-byte fields are little-endian: {44, 1} is 44 + 256 = 300 channels, and {0x40, 6, 0xff,
    // 0xff} is 0xffff0640, or 4294903360 bytes. The 3572 belongs to the shipped button clip and
    // has to change with that file.
    const struct {
        const char* what;
        std::string bytes;
        const char* cause;
    } cases[] = {
        {"0 channels", patched(22, {0, 0}), "it says 0 channels"},
        {"300 channels", patched(22, {44, 1}), "it says 300 channels"},
        {"rate 0", patched(24, {0, 0, 0, 0}), "it says 0 samples a second"},
        {"7 bits", patched(34, {7, 0}), "it says 7 bits a sample"},
        {"block size", patched(32, {9, 0}), "block size does not match"},
        {"ADPCM", patched(20, {2, 0}), "not PCM or floating point (format 2)"},
        {"cut after the header", wav.substr(0, 30), "but the file has 30"},
        {"samples cut short", wav.substr(0, wav.size() - 100), "but the file has"},
        {"gigabytes of samples", patched(40, {0x40, 6, 0xff, 0xff}),
         "a chunk says 4294903360 bytes"},
        {"a second format after the samples", sized(wav + format), "more than one format chunk"},
        {"a chunk past the end", sized(wav + "LIST" + std::string(4, '\xff')),
         "a chunk says 4294967295 bytes"},
        {"a format after the RIFF chunk", wav + format, "it says it holds 3572 bytes but the file"},
        {"no samples", sized(wav.substr(0, 36) + "LIST" + std::string(12, '\0')),
         "it has no samples"},
        {"ogg with 0 channels", ogg, "it says 0 channels"},
        {"text", "this is not a sound", "not a WAV or Ogg Vorbis file"},
    };
    ScopedAudioDriver driver("dummy");
    auto device = SdlAudioDevice::create(true);
    const fs::path file =
        fs::temp_directory_path() / ("rh_clip_test_" + std::to_string(::getpid()) + ".wav");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(file, std::ios::binary) << c.bytes;
        // A fresh capture per case, so the single expected line cannot come from an earlier one.
        LogCapture log;
        EXPECT_EQ(device->loadClip(file), kNoClip);
        ASSERT_EQ(log.lines().size(), 1u);
        // rfind with position 0 matches just at the start, so the file's name has to come before
        // the reason in brackets.
        EXPECT_EQ(log.lines()[0].text.rfind("audio: cannot load clip " + file.string() + " (", 0),
                  0u)
            << log.texts()[0];
        EXPECT_NE(log.lines()[0].text.find(c.cause), std::string::npos) << log.texts()[0];
    }
    // The untouched bytes go through the same path and the same device, so the refusals above come
    // from the changes and not from the setup.
    std::ofstream(file, std::ios::binary) << wav;
    EXPECT_NE(device->loadClip(file), kNoClip) << "the shipped clip itself passes";
    fs::remove(file);
}

TEST(SdlAudioDevice, FallsBackToSilenceWithOneLineWhenNoDeviceOpens) {
    // Two ways to end up without an output: a driver SDL does not know, and a second device while
    // the first holds the mixer.
    const struct {
        const char* what;
        const char* driver;
        bool alreadyOpen;
    } cases[] = {
        {"unknown driver", "rh_no_such_driver", false},
        {"second device in the process", "dummy", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedAudioDriver driver(c.driver);
        // Opened before the capture below, so its own messages are not counted; it has to stay
        // alive for the whole round to keep the output taken.
        std::unique_ptr<AudioDevice> first = c.alreadyOpen ? SdlAudioDevice::create(true) : nullptr;

        LogCapture log;
        auto device = SdlAudioDevice::create(true);  // keeps the driver already set
        ASSERT_EQ(log.lines().size(), 1u);
        const LogLine line = log.lines()[0];
        // A missing output is a warning and not an error, since the game can go on without sound.
        EXPECT_EQ(line.level, LogLevel::Warning);
        EXPECT_TRUE(startsWith(line.text, "audio: no output device ("));
        EXPECT_TRUE(line.text.ends_with("), sound is silent")) << line.text;
        // create never returns null here but a null device, so callers need no branch for a
        // machine without sound.
        ASSERT_NE(dynamic_cast<NullAudioDevice*>(device.get()), nullptr);

        // The game goes on against the silent device.
        ClipId button = device->loadClip(clipFile("button"));
        EXPECT_NE(button, kNoClip);
        device->playOneShot(button);
        device->setMasterVolume(0.5f);
        EXPECT_EQ(device->masterVolume(), 0.5f);
        // Loading, playing and setting the volume on the fallback add no further lines, so the log
        // tells of the missing output once.
        EXPECT_EQ(log.lines().size(), 1u);
    }
}

}  // namespace
}  // namespace rh
