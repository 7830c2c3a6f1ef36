#include "platform/audio/sdl_audio_device.hpp"

#include <SDL.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

#include "engine/audio/null_audio_device.hpp"
#include "engine/core/log.hpp"
#include "platform/audio/clip_header.hpp"
#include "platform/sdl/mixer_library.hpp"

namespace rh {
namespace {

constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
constexpr int kChunkFrames = 1024;       // ~23 ms of latency at 44.1 kHz
constexpr int kSilentChunkFrames = 256;  // nobody listens; a closing device waits one chunk
constexpr int kEffectChannels = 16;
constexpr int kLoopChannels = 4;  // channels 0..3, reserved: one-shots never take them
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

// A loop's state as the mixer effect reads it on the audio thread. The clip's frames are the
// decoded chunk's, in the output format; rate and volume change while it plays, without a lock
// (the mixer's own channel volume would take the audio lock on every frame's change).
struct SdlAudioDevice::Loop {
    int channel = -1;     // -1 once stopped
    int mixerVolume = 0;  // main thread only
    const Sint16* samples = nullptr;
    std::size_t frames = 0;
    int outputChannels = kOutputChannels;
    double position = 0;  // in frames; audio thread only
    std::atomic<float> rate{1.0f};
    std::atomic<float> volume{0.0f};
};

namespace {

// Replaces the channel's own samples (the clip at rate 1) with the clip read at the loop's rate,
// interpolating between neighbouring frames and wrapping at the end.
void SDLCALL resampleLoop(int, void* stream, int bytes, void* data) {
    auto& loop = *static_cast<SdlAudioDevice::Loop*>(data);
    if (loop.frames == 0) return;
    auto* out = static_cast<Sint16*>(stream);
    const int channels = loop.outputChannels;
    const int frames = bytes / static_cast<int>(sizeof(Sint16)) / channels;
    const double rate = loop.rate.load(std::memory_order_relaxed);
    const double volume = loop.volume.load(std::memory_order_relaxed);
    const double length = static_cast<double>(loop.frames);
    for (int i = 0; i < frames; ++i) {
        const auto a = static_cast<std::size_t>(loop.position);
        const std::size_t b = a + 1 < loop.frames ? a + 1 : 0;
        const double t = loop.position - static_cast<double>(a);
        for (int c = 0; c < channels; ++c) {
            const double va = loop.samples[a * static_cast<std::size_t>(channels) + c];
            const double vb = loop.samples[b * static_cast<std::size_t>(channels) + c];
            out[i * channels + c] = static_cast<Sint16>(std::lround((va + (vb - va) * t) * volume));
        }
        loop.position += rate;
        if (loop.position >= length) loop.position -= length;
    }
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
    const MixerLibrary* mix = runTimeLibrary<MixerLibrary>(&why);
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
    setUpLoopChannels();
    applyVolumes();
}

SdlAudioDevice::~SdlAudioDevice() {
    // Halting first matters: freeing music that fades out blocks until the fade ends.
    mix_.HaltMusic();
    haltLoops();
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
    if (std::string problem = clipFileProblem(file); !problem.empty()) {
        Log::error("audio: cannot load clip " + name + " (" + problem + ")");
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

Mix_Chunk* SdlAudioDevice::decoded(Clip& c) {
    if (!c.chunk && !c.chunkFailed) {
        c.chunk = mix_.LoadWAV(c.file.c_str());
        // The mixer converts into a buffer sized for the worst case of any conversion (32 times
        // the file's samples here) and keeps all of it: give back what the samples do not use.
        if (c.chunk && c.chunk->allocated && c.chunk->alen > 0)
            if (void* fitted = SDL_realloc(c.chunk->abuf, c.chunk->alen))
                c.chunk->abuf = static_cast<Uint8*>(fitted);
        if (!c.chunk) {
            c.chunkFailed = true;  // one error line, not one per press
            Log::error("audio: cannot decode clip " + c.file + " (" + SDL_GetError() + ")");
        }
    }
    return c.chunk;
}

void SdlAudioDevice::playOneShot(ClipId clip) {
    Clip* c = find(clip, "playOneShot");
    Mix_Chunk* chunk = c ? decoded(*c) : nullptr;
    if (!chunk) return;
    // -1 when every channel is busy: the effect is dropped rather than cutting another one off.
    mix_.PlayChannel(-1, chunk, 0);
}

void SdlAudioDevice::setUpLoopChannels() {
    mix_.AllocateChannels(kEffectChannels + kLoopChannels);
    mix_.ReserveChannels(kLoopChannels);
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    resampling_ = mix_.QuerySpec(&frequency, &format, &channels) != 0 && format == AUDIO_S16SYS &&
                  channels == kOutputChannels;
    if (!resampling_) Log::warning("audio: unexpected output format, loops play at one rate");
}

LoopId SdlAudioDevice::startLoop(ClipId clip) {
    Clip* c = find(clip, "startLoop");
    Mix_Chunk* chunk = c ? decoded(*c) : nullptr;
    if (!chunk) return kNoLoop;
    int channel = 0;
    for (; channel < kLoopChannels; ++channel) {
        bool taken = false;
        for (const auto& l : loops_) taken = taken || l->channel == channel;
        if (!taken) break;
    }
    if (channel == kLoopChannels) {
        Log::error("audio: startLoop: all " + std::to_string(kLoopChannels) +
                   " loop channels are playing");
        return kNoLoop;
    }
    auto loop = std::make_unique<Loop>();
    loop->samples = reinterpret_cast<const Sint16*>(chunk->abuf);
    loop->frames = chunk->alen / (sizeof(Sint16) * kOutputChannels);
    // Silent until setLoop: through the effect, or the channel's volume without it.
    mix_.Volume(channel, resampling_ ? MIX_MAX_VOLUME : 0);
    if (resampling_ && mix_.RegisterEffect(channel, resampleLoop, nullptr, loop.get()) == 0)
        Log::error(std::string("audio: cannot resample a loop (") + SDL_GetError() + ")");
    if (mix_.PlayChannel(channel, chunk, -1) < 0) {
        Log::error("audio: cannot play loop " + c->file + " (" + SDL_GetError() + ")");
        mix_.HaltChannel(channel);  // drops the effect again
        return kNoLoop;
    }
    loop->channel = channel;
    loops_.push_back(std::move(loop));
    return static_cast<LoopId>(loops_.size() - 1);
}

SdlAudioDevice::Loop* SdlAudioDevice::playingLoop(LoopId loop, const char* call) {
    if (loop == kNoLoop) return nullptr;
    if (loop < 0 || static_cast<std::size_t>(loop) >= loops_.size()) {
        Log::error(std::string("audio: ") + call + " with unknown loop " + std::to_string(loop));
        return nullptr;
    }
    Loop* l = loops_[static_cast<std::size_t>(loop)].get();
    return l->channel >= 0 ? l : nullptr;
}

void SdlAudioDevice::setLoop(LoopId loop, float volume01, float rate) {
    Loop* l = playingLoop(loop, "setLoop");
    if (!l) return;
    l->rate.store(clampLoopRate(rate), std::memory_order_relaxed);
    l->volume.store(clampVolume(volume01), std::memory_order_relaxed);
    // Without the effect the mixer sets the volume, under the audio lock: only on a change.
    const int mixerVolume = toMixerVolume(volume01);
    if (!resampling_ && mixerVolume != l->mixerVolume) mix_.Volume(l->channel, mixerVolume);
    l->mixerVolume = mixerVolume;
}

void SdlAudioDevice::stopLoop(LoopId loop) {
    Loop* l = playingLoop(loop, "stopLoop");
    if (!l) return;
    // Halting takes the audio lock and drops the effect: the audio thread is done with it.
    mix_.HaltChannel(l->channel);
    l->channel = -1;
}

void SdlAudioDevice::haltLoops() {
    for (auto& l : loops_)
        if (l->channel >= 0) {
            mix_.HaltChannel(l->channel);
            l->channel = -1;
        }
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
