// Sound output of the runtime: clips loaded from files, one looping music track and overlapping
// one-shot effects under a master volume. The mixer backend lives in platform/; NullAudioDevice
// (silent, recording) is what headless runs fall back to and what tests assert against.
#pragma once

#include <filesystem>

namespace rh {

using ClipId = int;
inline constexpr ClipId kNoClip = -1;
using LoopId = int;
inline constexpr LoopId kNoLoop = -1;

// Volumes are clamped to 0..1; NaN reads as 0.
float clampVolume(float volume);
// Loop playback rates are clamped to 0.25..4; NaN reads as 1.
float clampLoopRate(float rate);

// All calls on the main thread. Playing kNoClip does nothing (its failed load was already
// logged); playing any other id that was never loaded logs an error and does nothing.
class AudioDevice {
  public:
    virtual ~AudioDevice() = default;

    // A clip serves both as music and as a one-shot. On failure logs one error line naming the
    // file and returns kNoClip.
    virtual ClipId loadClip(const std::filesystem::path& file) = 0;

    // Starts the clip looping from its beginning, fading in over fadeInSeconds (0: at once).
    // Music already playing, even while it fades out, stops at once: to change tracks smoothly
    // the caller fades out first and plays the next one afterwards.
    virtual void playMusic(ClipId clip, float fadeInSeconds) = 0;
    // Fades the music out over fadeOutSeconds, then stops it (0: at once).
    virtual void stopMusic(float fadeOutSeconds) = 0;
    // True from playMusic until the music has stopped, i.e. still true during a fade-out.
    virtual bool musicPlaying() const = 0;
    // Volume of the music alone, 0..1, default 1; applied under the master volume and under a
    // fade. Callers that tween the music level themselves play with no fade and set this.
    virtual void setMusicVolume(float volume01) = 0;
    virtual float musicVolume() const = 0;

    // Plays the clip once; effects overlap each other and never interrupt the music.
    virtual void playOneShot(ClipId clip) = 0;

    // Loops: a clip repeating on a channel of its own (an engine, tyres), changed every frame.
    // A loop starts silent at rate 1; setLoop gives it a volume 0..1 (under the master volume,
    // like effects) and a playback rate (2 plays an octave higher and twice as fast). Starting
    // kNoClip returns kNoLoop quietly; when no channel is free it logs one error and returns
    // kNoLoop. Setting or stopping kNoLoop or a stopped loop does nothing; an id never given
    // logs an error.
    virtual LoopId startLoop(ClipId clip) = 0;
    virtual void setLoop(LoopId loop, float volume01, float rate) = 0;
    virtual void stopLoop(LoopId loop) = 0;

    // The master (listener) volume 0..1, default 1: scales music, effects and loops alike. At 0
    // all keep playing, silently.
    virtual void setMasterVolume(float volume01) = 0;
    virtual float masterVolume() const = 0;

    // Called once per frame on the main thread with the frame time in seconds.
    virtual void update(float /*dt*/) {}
};

}  // namespace rh
