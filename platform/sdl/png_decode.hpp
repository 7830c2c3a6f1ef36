// PNG pictures decoded with libpng itself (opened at run time) rather than through SDL2_image,
// which brings a dozen codec libraries (a few milliseconds and megabytes at start) for formats
// the game's own pictures never use.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <span>
#include <string>

namespace rh {

// A PNG's pixels as an RGBA32 surface the caller frees; null with *error set. The caller has
// checked the size the header names.
SDL_Surface* decodePng(std::span<const std::uint8_t> bytes, std::string* error);

}  // namespace rh
