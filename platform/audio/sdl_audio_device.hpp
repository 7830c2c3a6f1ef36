// Audio device on SDL2_mixer: music streamed and looped by the mixer's music player, effects on
// a pool of mixing channels, loops on channels of their own that a mixer effect resamples to their
// playback rate. SDL types stay in the .cpp; the mixer library is opened only once an output
// device is known to open.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_device.hpp"

struct Mix_Chunk;

namespace rh {

struct MixerLibrary;

class SdlAudioDevice final : public AudioDevice {
  public:
    // Opens the output device. Headless selects SDL's silent "dummy" driver unless
    // SDL_AUDIODRIVER is already set. When no device opens (or one is already open in this
    // process, the mixer being process-wide) logs one line and returns a silent NullAudioDevice:
    // the game runs on without sound.
    static std::unique_ptr<AudioDevice> create(bool headless);
    ~SdlAudioDevice() override;

    struct Loop;  // what the resampling mixer effect reads on the audio thread

    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    ClipId loadClip(const std::filesystem::path& file) override;
    void playMusic(ClipId clip, float fadeInSeconds) override;
    void stopMusic(float fadeOutSeconds) override;
    bool musicPlaying() const override;
    void setMusicVolume(float volume01) override;
    float musicVolume() const override { return musicVolume_; }
    void playOneShot(ClipId clip) override;
    LoopId startLoop(ClipId clip) override;
    void setLoop(LoopId loop, float volume01, float rate) override;
    void stopLoop(LoopId loop) override;
    void setMasterVolume(float volume01) override;
    float masterVolume() const override { return masterVolume_; }

  private:
    struct Clip;
    explicit SdlAudioDevice(const MixerLibrary& mix);
    Clip* find(ClipId clip, const char* call);
    Mix_Chunk* decoded(Clip& clip);  // null (logged once) when the clip cannot be decoded
    void applyVolumes() const;
    void setUpLoopChannels();
    Loop* playingLoop(LoopId loop, const char* call);
    void haltLoops();

    const MixerLibrary& mix_;
    std::vector<Clip> clips_;
    std::vector<std::unique_ptr<Loop>> loops_;  // by id; the mixer effect holds the pointer
    bool resampling_ = false;                   // the output format is one the effect handles
    float musicVolume_ = 1.0f;
    float masterVolume_ = 1.0f;
};

}  // namespace rh
