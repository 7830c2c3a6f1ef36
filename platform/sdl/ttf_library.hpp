// The SDL2_ttf functions the text cache calls (see engine/system/run_time_library.hpp).
#pragma once

#include <SDL_ttf.h>

#include "engine/system/run_time_library.hpp"

// clang-format off
#define RH_TTF_FUNCTIONS(X, P) \
    X(P, Init) \
    X(P, Quit) \
    X(P, OpenFont) \
    X(P, CloseFont) \
    X(P, SetFontHinting) \
    X(P, SetFontSize) \
    X(P, SetFontWrappedAlign) \
    X(P, SizeUTF8) \
    X(P, FontLineSkip) \
    X(P, RenderUTF8_Blended_Wrapped)
// clang-format on

namespace rh {

struct TtfLibrary {
    static constexpr const char* kSoname = "libSDL2_ttf-2.0.so.0";
    RH_RUN_TIME_FUNCTIONS(RH_TTF_FUNCTIONS, TTF_)
};

}  // namespace rh
