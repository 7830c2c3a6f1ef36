#include "platform/sdl/png_decode.hpp"

#include <png.h>

#include "engine/system/run_time_library.hpp"

namespace rh {
namespace {

// The libpng functions called, opened at run time like SDL's companions: linked, the library
// would sit in the global symbol scope that every later library load (the GL driver's) searches.
#define RH_PNG_FUNCTIONS(X, P) X(P, begin_read_from_memory) X(P, finish_read) X(P, free)

struct PngLibrary {
    static constexpr const char* kSoname = "libpng16.so.16";
    RH_RUN_TIME_FUNCTIONS(RH_PNG_FUNCTIONS, png_image_)
};

}  // namespace

SDL_Surface* decodePng(std::span<const std::uint8_t> bytes, std::string* error) {
    const PngLibrary* png = runTimeLibrary<PngLibrary>(error);
    if (!png) return nullptr;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png->begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        *error = std::string("not a readable PNG: ") + image.message;
        return nullptr;
    }
    image.format = PNG_FORMAT_RGBA;
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(image.width),
                                       static_cast<int>(image.height), 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        png->free(&image);
        *error = SDL_GetError();
        return nullptr;
    }
    // One byte per component: the row stride in components is the pitch in bytes.
    if (!png->finish_read(&image, nullptr, s->pixels, s->pitch, nullptr)) {
        *error = std::string("a damaged PNG: ") + image.message;
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

}  // namespace rh
