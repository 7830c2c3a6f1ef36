/*
 * Decodes an encoded picture into a shared Picture of RGBA pixels with no gaps between rows.
 * decodePicture works within limits_; its surface is converted where needed, copied and freed, so
 * no SDL surface outlives a successful call.
 */
#include "platform/sdl/sdl_picture_decoder.hpp"

#include <climits>
#include <cstring>

#include "platform/sdl/image_library.hpp"

namespace rh {

PicturePtr SdlPictureDecoder::decode(std::span<const std::uint8_t> bytes,
                                     std::string* error) const {
    if (bytes.empty() || bytes.size() > INT_MAX) {
        *error = bytes.empty() ? "no bytes" : "too large";
        return nullptr;
    }
    SDL_Surface* decoded = decodePicture(bytes, error, limits_);
    if (!decoded) return nullptr;
    // PNG pictures come as RGBA32 already: no second copy of the pixels.
    SDL_Surface* rgba = decoded->format->format == SDL_PIXELFORMAT_RGBA32
                            ? decoded
                            : SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    // Also frees the source when the conversion failed and rgba is null. An unconverted surface is
    // freed once, after the copy.
    if (rgba != decoded) SDL_FreeSurface(decoded);
    if (!rgba) {
        *error = SDL_GetError();
        return nullptr;
    }
    auto picture = std::make_shared<Picture>();
    picture->width = rgba->w;
    picture->height = rgba->h;
    picture->rgba.resize(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
    const std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
    // pitch can exceed the row's pixel bytes, so copying the surface in one block could carry
    // padding along.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(picture->rgba.data() + y * row,
                    static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch, row);
    SDL_FreeSurface(rgba);
    return picture;
}

}  // namespace rh
