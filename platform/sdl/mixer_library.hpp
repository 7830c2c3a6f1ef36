// The SDL2_mixer functions the audio device calls (see engine/system/run_time_library.hpp).
#pragma once

#include <SDL_mixer.h>

#include "engine/system/run_time_library.hpp"

// clang-format off
#define RH_MIXER_FUNCTIONS(X) \
    X(OpenAudio) \
    X(CloseAudio) \
    X(Quit) \
    X(AllocateChannels) \
    X(LoadMUS) \
    X(FreeMusic) \
    X(LoadWAV) \
    X(FreeChunk) \
    X(FadeInMusic) \
    X(FadeOutMusic) \
    X(HaltMusic) \
    X(HaltChannel) \
    X(PlayingMusic) \
    X(PlayChannel) \
    X(MasterVolume) \
    X(VolumeMusic) \
    X(Volume) \
    X(ReserveChannels) \
    X(RegisterEffect) \
    X(QuerySpec)
// clang-format on

namespace rh {

struct MixerLibrary {
    static constexpr const char* kSoname = "libSDL2_mixer-2.0.so.0";
#define RH_MIXER_MEMBER(name) decltype(&::Mix_##name) name;
    RH_MIXER_FUNCTIONS(RH_MIXER_MEMBER)
#undef RH_MIXER_MEMBER
    bool bindAll(const SharedLibrary& lib, std::string* error) {
#define RH_MIXER_BIND(name) lib.bind(name, "Mix_" #name, error)&&
        return RH_MIXER_FUNCTIONS(RH_MIXER_BIND) true;
#undef RH_MIXER_BIND
    }
};

}  // namespace rh
