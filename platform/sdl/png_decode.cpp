#include "platform/sdl/png_decode.hpp"

#include <png.h>

#include "engine/system/run_time_library.hpp"

namespace rh {
namespace {

// The libpng functions called, opened at run time like SDL's companions: linked, the library
// would sit in the global symbol scope that every later library load (the GL driver's) searches.
struct PngLibrary {
    static constexpr const char* kSoname = "libpng16.so.16";
    decltype(&::png_image_begin_read_from_memory) beginRead;
    decltype(&::png_image_finish_read) finishRead;
    decltype(&::png_image_free) free;
    bool bindAll(const SharedLibrary& lib, std::string* error) {
        return lib.bind(beginRead, "png_image_begin_read_from_memory", error) &&
               lib.bind(finishRead, "png_image_finish_read", error) &&
               lib.bind(free, "png_image_free", error);
    }
};

}  // namespace

SDL_Surface* decodePng(std::span<const std::uint8_t> bytes, std::string* error) {
    const PngLibrary* png = runTimeLibrary<PngLibrary>(error);
    if (!png) return nullptr;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png->beginRead(&image, bytes.data(), bytes.size())) {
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
    if (!png->finishRead(&image, nullptr, s->pixels, s->pitch, nullptr)) {
        *error = std::string("a damaged PNG: ") + image.message;
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

}  // namespace rh
