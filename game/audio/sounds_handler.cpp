/*
 * Plays the background music and the one-shot effects through the world's audio device. Clips are
 * loaded once at creation; after that a change of music source starts the new clip silent and a
 * tween raises it to its volume. Two volumes are kept apart: the music volume, which the fades
 * drive, and the master volume, which follows the stored sound status. Playback methods look the
 * device up on each call and do nothing without one.
 */
#include "game/audio/sounds_handler.hpp"

#include <iterator>
#include <string>

#include "engine/assets/assets.hpp"
#include "engine/core/json.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "game/state/static_variables.hpp"

namespace {

// Indexed by eBGSoundSource: Menu is 0 and GamePlay is 1, so the order must match the enum.
// NOSound has no file.
constexpr const char* kMusicFiles[] = {"sounds/menu_music.wav", "sounds/gameplay_music.wav"};
constexpr const char* kButtonFile = "sounds/button.wav";
constexpr const char* kLevelFailFile = "sounds/level_fail.wav";
constexpr const char* kLevelCompleteFile = "sounds/level_complete.wav";
constexpr const char* kEngineFile = "sounds/engine_loop.wav";
constexpr const char* kTyreFile = "sounds/tyre_skid.wav";

// For the static ApplyMasterVolume(), which has no component whose world it could ask.
rh::AudioDevice* currentDevice() {
    rh::World* w = rh::World::current();
    return w ? w->service<rh::AudioDevice>() : nullptr;
}

}  // namespace

// Does not search the world, so it is null until onCreate() has run.
SoundsHandler* SoundsHandler::Instance() {
    return _instance.get();
}

rh::AudioDevice* SoundsHandler::device() const {
    return world().service<rh::AudioDevice>();
}

// Just 1 means on; 0 and any other stored number mute the game.
float SoundsHandler::MasterVolumeFor(int soundStatus) {
    return soundStatus == 1 ? 1.0f : 0.0f;
}

void SoundsHandler::ApplyMasterVolume() {
    if (rh::AudioDevice* dev = currentDevice())
        dev->setMasterVolume(MasterVolumeFor(StaticVariables::iSoundStatus));
}

void SoundsHandler::onCreate() {
    _instance = rh::Ref<SoundsHandler>(this);
    object().surviveSceneLoads();
    // Must precede loadMissingClips(), which dereferences the device without a check.
    if (!device()) {
        rh::Log::warning("sounds: no audio device, the game stays silent");
        return;
    }
    loadMissingClips();
    ApplyMasterVolume();
}

// Fills just the slots that still hold kNoClip, so a clip assigned beforehand is kept.
void SoundsHandler::loadMissingClips() {
    rh::Assets* assets = world().service<rh::Assets>();
    if (!assets) {
        rh::Log::error("sounds: no assets folder, no clips loaded");
        return;
    }
    rh::AudioDevice& dev = *device();
    auto load = [&](rh::ClipId& clip, const char* file) {
        if (clip == rh::kNoClip) clip = dev.loadClip(assets->resolve(file));
    };
    // Grows the list but never shrinks it; the added slots hold kNoClip and are therefore loaded
    // below.
    if (_BGSounds.size() < std::size(kMusicFiles))
        _BGSounds.resize(std::size(kMusicFiles), rh::kNoClip);
    for (std::size_t i = 0; i < std::size(kMusicFiles); ++i) load(_BGSounds[i], kMusicFiles[i]);
    load(_ButtonSound, kButtonFile);
    load(_LFSound, kLevelFailFile);
    load(_LCSound, kLevelCompleteFile);
    load(_EngineSound, kEngineFile);
    load(_TyreSound, kTyreFile);
}

void SoundsHandler::OnChangeBGSound(eBGSoundSource mSource) {
    // Asking for the current source again leaves the music running instead of restarting it.
    if (mSource == mState) return;
    if (mSource != eBGSoundSource::Menu && mSource != eBGSoundSource::GamePlay &&
        mSource != eBGSoundSource::NOSound) {
        rh::Log::error("sounds: no music for source " + std::to_string(static_cast<int>(mSource)));
        return;
    }
    // Recorded even when there is no device or the clip is missing, so a repeated request for the
    // same source returns early.
    mState = mSource;
    // A fade still running for the previous music would fight the new one over the volume.
    cancelFade();
    rh::AudioDevice* dev = device();
    if (mSource == eBGSoundSource::NOSound) {
        if (dev) dev->stopMusic(0);
        return;
    }
    if (dev) {
        const auto index = static_cast<std::size_t>(mSource);
        const rh::ClipId clip = index < _BGSounds.size() ? _BGSounds[index] : rh::kNoClip;
        // Silenced before the clip starts, because FadeVolumeOfBG() takes the device's present
        // volume as its starting point. Without this the new music would begin at the old level.
        dev->setMusicVolume(0);
        // A clip that failed to load (already logged) must not leave the old music playing.
        if (clip == rh::kNoClip)
            dev->stopMusic(0);
        else
            dev->playMusic(clip, 0);
    }
    // Must be set before the fade, which uses BGVolume as its target.
    BGVolume = mSource == eBGSoundSource::GamePlay ? kGamePlayVolume : kMenuVolume;
    FadeVolumeOfBG(false);
}

// A fade_ of 0 means no fade is running, so this can be called at any time.
void SoundsHandler::cancelFade() {
    if (fade_ != 0) world().tweens().cancel(fade_);
    fade_ = 0;
}

void SoundsHandler::FadeVolumeOfBG(bool FadeOut) {
    rh::AudioDevice* dev = device();
    if (!dev) return;
    cancelFade();
    const float from = dev->musicVolume();
    const float to = FadeOut ? 0.0f : BGVolume;
    // The id is kept so that the next fade can cancel this one; on completion it returns to 0,
    // which inspectJson() reports as not fading.
    fade_ = world()
                .tweens()
                .value(object(), from, to, kFadeSeconds)
                .ease(rh::Ease::Linear)
                .onStep([this](float v) { updateVolumeTween(v); })
                .onComplete([this] { fade_ = 0; });
}

void SoundsHandler::updateVolumeTween(float vl) {
    if (rh::AudioDevice* dev = device()) dev->setMusicVolume(vl);
}

void SoundsHandler::playOnce(rh::ClipId clip) {
    if (rh::AudioDevice* dev = device()) dev->playOneShot(clip);
}

void SoundsHandler::PlayButtonSound() {
    playOnce(_ButtonSound);
}

void SoundsHandler::PlayLevelFail() {
    playOnce(_LFSound);
}

void SoundsHandler::PlayLevelComplete() {
    playOnce(_LCSound);
}

// noSound and unknown numbers play nothing and log nothing.
void SoundsHandler::OnPlayEffect(eEffectSoundSource mEffects) {
    switch (mEffects) {
        case eEffectSoundSource::Button:
            PlayButtonSound();
            break;
        case eEffectSoundSource::LevelFail:
            PlayLevelFail();
            break;
        case eEffectSoundSource::LevelComplete:
            PlayLevelComplete();
            break;
        default:
            break;
    }
}

// Switches between 1 and 0; any stored value other than 1 becomes 1. The choice is stored even
// without a device. Music is not stopped or restarted, just muted through the master volume.
void SoundsHandler::ChangeSoundState() {
    const int next = StaticVariables::iSoundStatus == 1 ? 0 : 1;
    StaticVariables::iSoundStatus = next;
    if (rh::AudioDevice* dev = device()) dev->setMasterVolume(MasterVolumeFor(next));
}

std::string SoundsHandler::inspectJson() const {
    rh::JsonWriter j;
    // Without a device both volumes are reported as 0.
    const rh::AudioDevice* dev = device();
    j.field("mState", static_cast<int>(mState))
        .field("BGVolume", BGVolume)
        .field("fading", fade_ != 0)
        .field("musicVolume", dev ? dev->musicVolume() : 0.0f)
        .field("masterVolume", dev ? dev->masterVolume() : 0.0f);
    return j.str();
}
