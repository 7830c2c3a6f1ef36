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
    LoopId startLoop(ClipId clip) override;
    void setLoop(LoopId loop, float volume01, float rate) override;
    void stopLoop(LoopId loop) override;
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
    int loopCount() const { return static_cast<int>(loops_.size()); }  // ever started
    // The latest loop of the clip with that stem that is still playing, else kNoLoop.
    LoopId findLoop(std::string_view clipName) const;
    bool loopPlaying(LoopId loop) const;
    ClipId loopClip(LoopId loop) const;
    float loopVolume(LoopId loop) const;
    float loopRate(LoopId loop) const;  // 1 for an unknown loop
    // What a listener hears of the loop: its volume under the master volume, 0 once stopped.
    float loopLevel(LoopId loop) const;

  private:
    struct Clip {
        std::string name;
        int oneShots = 0;
    };
    struct Loop {
        ClipId clip = kNoClip;
        float volume = 0.0f;
        float rate = 1.0f;
        bool playing = true;
    };
    Clip* find(ClipId clip, const char* call);
    Loop* playingLoop(LoopId loop, const char* call);
    const Loop* loopAt(LoopId loop) const;

    std::vector<Clip> clips_;
    std::vector<Loop> loops_;  // by id; ids are not reused
    ClipId music_ = kNoClip;
    int musicStarts_ = 0;
    float lastFadeIn_ = 0.0f;
    float lastFadeOut_ = 0.0f;
    float fadeOutLeft_ = 0.0f;
    float musicVolume_ = 1.0f;
    float masterVolume_ = 1.0f;
};

}  // namespace rh
