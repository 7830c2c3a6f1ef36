// The SDL2_ttf functions the text cache calls (see engine/system/run_time_library.hpp).
#pragma once

#include <SDL_ttf.h>

#include "engine/system/run_time_library.hpp"

// clang-format off
#define RH_TTF_FUNCTIONS(X) \
    X(Init) \
    X(Quit) \
    X(OpenFont) \
    X(CloseFont) \
    X(SetFontHinting) \
    X(SetFontSize) \
    X(SetFontWrappedAlign) \
    X(SizeUTF8) \
    X(FontLineSkip) \
    X(RenderUTF8_Blended_Wrapped)
// clang-format on

namespace rh {

struct TtfLibrary {
    static constexpr const char* kSoname = "libSDL2_ttf-2.0.so.0";
#define RH_TTF_MEMBER(name) decltype(&::TTF_##name) name;
    RH_TTF_FUNCTIONS(RH_TTF_MEMBER)
#undef RH_TTF_MEMBER
    bool bindAll(const SharedLibrary& lib, std::string* error) {
#define RH_TTF_BIND(name) lib.bind(name, "TTF_" #name, error)&&
        return RH_TTF_FUNCTIONS(RH_TTF_BIND) true;
#undef RH_TTF_BIND
    }
};

}  // namespace rh
