// Silent audio device. It checks that clip files exist but decodes nothing, keeps the music
// state the mixer would have (a fade-out ends after its time has passed in update), and records
// what was asked of it so tests can assert the game's sounds. It is also the fallback when no
// output device opens.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_device.hpp"

namespace rh {

class NullAudioDevice : public AudioDevice {
  public:
    ClipId loadClip(const std::filesystem::path& file) override;
    void playMusic(ClipId clip, float fadeInSeconds) override;
    void stopMusic(float fadeOutSeconds) override;
    bool musicPlaying() const override { return music_ != kNoClip; }
    void setMusicVolume(float volume01) override { musicVolume_ = clampVolume(volume01); }
    float musicVolume() const override { return musicVolume_; }
    void playOneShot(ClipId clip) override;
    void setMasterVolume(float volume01) override { masterVolume_ = clampVolume(volume01); }
    float masterVolume() const override { return masterVolume_; }
    void update(float dt) override;

    // What was asked of the device.
    std::string clipName(ClipId clip) const;        // file stem ("button"); empty if unknown
    ClipId findClip(std::string_view name) const;   // first clip with that stem, else kNoClip
    ClipId currentMusic() const { return music_; }  // kNoClip once the music has stopped
    int musicStarts() const { return musicStarts_; }
    float lastFadeIn() const { return lastFadeIn_; }
    float lastFadeOut() const { return lastFadeOut_; }
    bool musicFadingOut() const { return fadeOutLeft_ > 0.0f; }
    int oneShotCount(ClipId clip) const;

  private:
    struct Clip {
        std::string name;
        int oneShots = 0;
    };
    Clip* find(ClipId clip, const char* call);

    std::vector<Clip> clips_;
    ClipId music_ = kNoClip;
    int musicStarts_ = 0;
    float lastFadeIn_ = 0.0f;
    float lastFadeOut_ = 0.0f;
    float fadeOutLeft_ = 0.0f;
    float musicVolume_ = 1.0f;
    float masterVolume_ = 1.0f;
};

}  // namespace rh
