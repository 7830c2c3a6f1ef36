// The SDL2_mixer functions the audio device calls (see engine/system/run_time_library.hpp).
#pragma once

#include <SDL_mixer.h>

#include "engine/system/run_time_library.hpp"

// clang-format off
#define RH_MIXER_FUNCTIONS(X, P) \
    X(P, OpenAudio) \
    X(P, CloseAudio) \
    X(P, Quit) \
    X(P, AllocateChannels) \
    X(P, LoadMUS) \
    X(P, FreeMusic) \
    X(P, LoadWAV) \
    X(P, FreeChunk) \
    X(P, FadeInMusic) \
    X(P, FadeOutMusic) \
    X(P, HaltMusic) \
    X(P, HaltChannel) \
    X(P, PlayingMusic) \
    X(P, PlayChannel) \
    X(P, MasterVolume) \
    X(P, VolumeMusic) \
    X(P, Volume) \
    X(P, ReserveChannels) \
    X(P, RegisterEffect) \
    X(P, QuerySpec)
// clang-format on

namespace rh {

// Ties the library's file name to the function list above. The audio device can call only what
// RH_MIXER_FUNCTIONS names, so a new call needs an entry there first. Entries leave out the Mix_
// prefix, which is handed over separately: OpenAudio stands for Mix_OpenAudio.
struct MixerLibrary {
    static constexpr const char* kSoname = "libSDL2_mixer-2.0.so.0";
    RH_RUN_TIME_FUNCTIONS(RH_MIXER_FUNCTIONS, Mix_)
};

}  // namespace rh
