// Sound clips: any bytes are refused by the header check or decoded by the mixer's own loaders
// (the music player's and the effect decoder the audio device uses), never a crash. The clips
// are decoded from memory and freed, so the run can go on for millions of inputs.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/system/run_time_library.hpp"
#include "platform/audio/clip_header.hpp"

namespace {

struct Mixer {
    static constexpr const char* kSoname = "libSDL2_mixer-2.0.so.0";
    decltype(&::Mix_OpenAudio) OpenAudio;
    decltype(&::Mix_LoadMUS_RW) LoadMUS_RW;
    decltype(&::Mix_FreeMusic) FreeMusic;
    decltype(&::Mix_LoadWAV_RW) LoadWAV_RW;
    decltype(&::Mix_FreeChunk) FreeChunk;
    bool bindAll(const rh::SharedLibrary& lib, std::string* error) {
        return lib.bind(OpenAudio, "Mix_OpenAudio", error) &&
               lib.bind(LoadMUS_RW, "Mix_LoadMUS_RW", error) &&
               lib.bind(FreeMusic, "Mix_FreeMusic", error) &&
               lib.bind(LoadWAV_RW, "Mix_LoadWAV_RW", error) &&
               lib.bind(FreeChunk, "Mix_FreeChunk", error);
    }
};

const Mixer& mixer() {
    static const Mixer* m = [] {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        const Mixer* mix = rh::runTimeLibrary<Mixer>(&error);
        if (!mix || SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
            mix->OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0)
            __builtin_trap();
        return mix;
    }();
    return *m;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Mixer& mix = mixer();
    if (!rh::clipBytesProblem(data, size).empty()) return 0;
    if (Mix_Music* music = mix.LoadMUS_RW(SDL_RWFromConstMem(data, static_cast<int>(size)), 1))
        mix.FreeMusic(music);
    if (Mix_Chunk* chunk = mix.LoadWAV_RW(SDL_RWFromConstMem(data, static_cast<int>(size)), 1))
        mix.FreeChunk(chunk);
    return 0;
}
