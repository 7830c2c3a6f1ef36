// Stands in for the output device until the real one is attached, so opening it (slow: drivers
// probe for sound servers and cards) can wait until the first frame is on screen. Until then it
// keeps what the game asks for (clips, music, loops, volumes) the way the silent device does, and
// hands it all over on attach: the clips are loaded, the volumes set, and music and loops that are
// playing start. One-shots asked for before the attach are not played. Afterwards every call goes
// to the device.
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/audio/null_audio_device.hpp"

namespace rh {

class DeferredAudioDevice final : public AudioDevice {
  public:
    // Hands over to device; only the first call counts.
    void attach(std::unique_ptr<AudioDevice> device);
    bool attached() const { return device_ != nullptr; }

    ClipId loadClip(const std::filesystem::path& file) override;
    void playMusic(ClipId clip, float fadeInSeconds) override;
    void stopMusic(float fadeOutSeconds) override;
    bool musicPlaying() const override { return current().musicPlaying(); }
    void setMusicVolume(float volume01) override { current().setMusicVolume(volume01); }
    float musicVolume() const override { return current().musicVolume(); }
    void playOneShot(ClipId clip) override;
    LoopId startLoop(ClipId clip) override;
    void setLoop(LoopId loop, float volume01, float rate) override;
    void stopLoop(LoopId loop) override;
    void setMasterVolume(float volume01) override { current().setMasterVolume(volume01); }
    float masterVolume() const override { return current().masterVolume(); }
    void update(float dt) override { current().update(dt); }

  private:
    AudioDevice& current() { return device_ ? *device_ : static_cast<AudioDevice&>(pending_); }
    const AudioDevice& current() const {
        return device_ ? *device_ : static_cast<const AudioDevice&>(pending_);
    }
    // The attached device's id for one of ours; ids it never gave pass through so that the
    // device reports them as unknown.
    ClipId deviceClip(ClipId clip) const;
    LoopId deviceLoop(LoopId loop) const;  // the same for loops

    NullAudioDevice pending_;
    std::vector<std::filesystem::path> pendingFiles_;  // by the pending device's clip id
    std::unique_ptr<AudioDevice> device_;
    std::vector<ClipId> deviceClips_;  // the device's id for each of our ids
    std::vector<LoopId> deviceLoops_;  // the same for loops
};

}  // namespace rh
