#include "platform/sdl/png_decode.hpp"

#include <png.h>

namespace rh {

SDL_Surface* decodePng(std::span<const std::uint8_t> bytes, std::string* error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        *error = std::string("not a readable PNG: ") + image.message;
        return nullptr;
    }
    image.format = PNG_FORMAT_RGBA;
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(image.width),
                                       static_cast<int>(image.height), 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        png_image_free(&image);
        *error = SDL_GetError();
        return nullptr;
    }
    // One byte per component: the row stride in components is the pitch in bytes.
    if (!png_image_finish_read(&image, nullptr, s->pixels, s->pitch, nullptr)) {
        *error = std::string("a damaged PNG: ") + image.message;
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

}  // namespace rh
