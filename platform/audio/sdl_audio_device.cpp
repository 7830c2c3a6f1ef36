#include "platform/audio/sdl_audio_device.hpp"

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

#include "engine/audio/null_audio_device.hpp"
#include "engine/core/log.hpp"
#include "platform/sdl/mixer_library.hpp"

namespace rh {
namespace {

constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
constexpr int kChunkFrames = 1024;       // ~23 ms of latency at 44.1 kHz
constexpr int kSilentChunkFrames = 256;  // nobody listens; a closing device waits one chunk
constexpr int kEffectChannels = 16;
constexpr float kLongestFadeSeconds = 3600.0f;

// The mixer is process-wide: a second device would share (and on closing, tear down) its state.
bool gDeviceOpen = false;

int toMixerVolume(float volume01) {
    return static_cast<int>(std::lround(clampVolume(volume01) * MIX_MAX_VOLUME));
}

int toMilliseconds(float seconds) {
    if (!(seconds > 0.0f)) return 0;
    return static_cast<int>(std::lround(std::fmin(seconds, kLongestFadeSeconds) * 1000.0f));
}

std::unique_ptr<AudioDevice> silentDevice(const std::string& reason) {
    Log::warning("audio: no output device (" + reason + "), sound is silent");
    return std::make_unique<NullAudioDevice>();
}

}  // namespace

struct SdlAudioDevice::Clip {
    std::string file;
    Mix_Music* music = nullptr;  // opened at load: cheap, streams from the file
    Mix_Chunk* chunk = nullptr;  // decoded on the first one-shot, so music is never decoded whole
    bool chunkFailed = false;
};

std::unique_ptr<AudioDevice> SdlAudioDevice::create(bool headless) {
    if (gDeviceOpen) return silentDevice("another audio device is already open");
    if (headless) setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return silentDevice(SDL_GetError());
    // The device is opened once, by the mixer: closing a trial device first would wait for its
    // audio thread. The silent dummy driver gets short chunks, so that wait (at exit) is short.
    const char* driver = SDL_GetCurrentAudioDriver();
    const bool silent = driver && std::string(driver) == "dummy";
    std::string why;
    const MixerLibrary* mix = companionLibrary<MixerLibrary>(&why);
    if (mix && mix->OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels,
                              silent ? kSilentChunkFrames : kChunkFrames) != 0) {
        why = SDL_GetError();
        mix = nullptr;
    }
    if (!mix) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return silentDevice(why);
    }
    mix->AllocateChannels(kEffectChannels);
    Log::info(std::string("audio: output on the '") + (driver ? driver : "?") + "' driver");
    return std::unique_ptr<AudioDevice>(new SdlAudioDevice(*mix));
}

SdlAudioDevice::SdlAudioDevice(const MixerLibrary& mix) : mix_(mix) {
    gDeviceOpen = true;
    applyVolumes();
}

SdlAudioDevice::~SdlAudioDevice() {
    // Halting first matters: freeing music that fades out blocks until the fade ends.
    mix_.HaltMusic();
    mix_.HaltChannel(-1);
    for (Clip& c : clips_) {
        mix_.FreeMusic(c.music);
        if (c.chunk) mix_.FreeChunk(c.chunk);
    }
    mix_.CloseAudio();
    mix_.Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    gDeviceOpen = false;
}

ClipId SdlAudioDevice::loadClip(const std::filesystem::path& file) {
    std::string name = file.string();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        Log::error("audio: cannot load clip " + name + " (no such file)");
        return kNoClip;
    }
    Mix_Music* music = mix_.LoadMUS(name.c_str());
    if (!music) {
        Log::error("audio: cannot load clip " + name + " (" + SDL_GetError() + ")");
        return kNoClip;
    }
    clips_.push_back({name, music});
    return static_cast<ClipId>(clips_.size() - 1);
}

SdlAudioDevice::Clip* SdlAudioDevice::find(ClipId clip, const char* call) {
    if (clip == kNoClip) return nullptr;
    if (clip < 0 || static_cast<std::size_t>(clip) >= clips_.size()) {
        Log::error(std::string("audio: ") + call + " with unknown clip " + std::to_string(clip));
        return nullptr;
    }
    return &clips_[static_cast<std::size_t>(clip)];
}

void SdlAudioDevice::playMusic(ClipId clip, float fadeInSeconds) {
    Clip* c = find(clip, "playMusic");
    if (!c) return;
    // Without the halt, starting music over a fade-out would wait on this thread for the fade.
    mix_.HaltMusic();
    if (mix_.FadeInMusic(c->music, -1, toMilliseconds(fadeInSeconds)) != 0) {
        Log::error("audio: cannot play music " + c->file + " (" + SDL_GetError() + ")");
    }
}

void SdlAudioDevice::stopMusic(float fadeOutSeconds) {
    int ms = toMilliseconds(fadeOutSeconds);
    if (ms == 0) {
        mix_.HaltMusic();
    } else {
        mix_.FadeOutMusic(ms);
    }
}

bool SdlAudioDevice::musicPlaying() const {
    return mix_.PlayingMusic() != 0;
}

void SdlAudioDevice::setMusicVolume(float volume01) {
    musicVolume_ = clampVolume(volume01);
    applyVolumes();
}

void SdlAudioDevice::playOneShot(ClipId clip) {
    Clip* c = find(clip, "playOneShot");
    if (!c || c->chunkFailed) return;
    if (!c->chunk) {
        c->chunk = mix_.LoadWAV(c->file.c_str());
        if (!c->chunk) {
            c->chunkFailed = true;  // one error line, not one per press
            Log::error("audio: cannot decode clip " + c->file + " (" + SDL_GetError() + ")");
            return;
        }
    }
    // -1 when every channel is busy: the effect is dropped rather than cutting another one off.
    mix_.PlayChannel(-1, c->chunk, 0);
}

void SdlAudioDevice::setMasterVolume(float volume01) {
    masterVolume_ = clampVolume(volume01);
    applyVolumes();
}

void SdlAudioDevice::applyVolumes() const {
    // The mixer's master volume scales only the effect channels; music takes it through its own.
    mix_.MasterVolume(toMixerVolume(masterVolume_));
    mix_.VolumeMusic(toMixerVolume(masterVolume_ * musicVolume_));
}

}  // namespace rh
