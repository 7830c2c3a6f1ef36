// The one place that plays the background music and the effects and applies the player's sound
// setting. Created once (in the start-up scene, on a root object) and kept alive across scene
// loads; screens reach it through Instance().
//
// The sound setting is the master volume: 1 is on, any other stored value is off. Off silences
// music and effects alike while both keep playing, so turning it on is audible at once.
#pragma once

#include <vector>

#include "engine/audio/audio_device.hpp"
#include "engine/scene/component.hpp"
#include "engine/tween/tween.hpp"
#include "game/audio/sound_sources.hpp"

class SoundsHandler : public rh::Component {
  public:
    RH_COMPONENT(SoundsHandler)

    // The latest created handler; null before one is created or after it was destroyed.
    static SoundsHandler* Instance();

    // Clips, indexed by eBGSoundSource for the music. Any left at rh::kNoClip when the component
    // is created are loaded from the assets' sounds/ folder.
    std::vector<rh::ClipId> _BGSounds;
    rh::ClipId _ButtonSound = rh::kNoClip;
    rh::ClipId _LFSound = rh::kNoClip;
    rh::ClipId _LCSound = rh::kNoClip;
    rh::ClipId _EngineSound = rh::kNoClip;  // loops the truck plays (TruckSounds)
    rh::ClipId _TyreSound = rh::kNoClip;

    float BGVolume = 0.5f;                            // target volume of the current music
    eBGSoundSource mState = eBGSoundSource::NOSound;  // music currently chosen

    // Switches the music; asking for the one already chosen changes nothing.
    void OnChangeBGSound(eBGSoundSource mSource);
    // Fades the music volume over 3 s to 0 (true) or to BGVolume (false).
    void FadeVolumeOfBG(bool FadeOut);
    // The fade's per-step callback: sets the music volume.
    void updateVolumeTween(float vl);

    // Effects play as overlapping one-shots and never interrupt the music.
    void OnPlayEffect(eEffectSoundSource mEffects);
    void PlayButtonSound();
    void PlayLevelFail();
    void PlayLevelComplete();

    // Toggles the stored sound setting (1 -> 0, anything else -> 1) and applies it.
    void ChangeSoundState();

    // Sets the master volume from the stored sound setting. Screens call it when they are
    // created or become active; it needs no handler, only the audio device.
    static void ApplyMasterVolume();
    // 1.0 for a setting of 1, else 0.0.
    static float MasterVolumeFor(int soundStatus);

    void onCreate() override;
    std::string inspectJson() const override;

    static constexpr float kFadeSeconds = 3.0f;
    static constexpr float kMenuVolume = 0.5f;
    static constexpr float kGamePlayVolume = 0.25f;

  private:
    static inline rh::Ref<SoundsHandler> _instance;
    rh::AudioDevice* device() const;
    void loadMissingClips();
    void playOnce(rh::ClipId clip);
    void cancelFade();
    rh::TweenId fade_ = 0;  // the running volume fade, 0 when none
};
