// Pictures: any bytes are refused (an unknown format, a size past the limits) or decoded through
// the one decode entry that sprites and downloaded pictures share, never a crash.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/sdl/image_library.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    if (SDL_Surface* s = rh::decodePicture({data, size}, &error)) SDL_FreeSurface(s);
    return 0;
}
