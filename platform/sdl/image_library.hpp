// The SDL2_image functions the game calls: JPEG and BMP pictures (downloaded ones), screenshots
// (see engine/system/run_time_library.hpp). PNG pictures are read by png_decode.hpp.
#pragma once

#include <SDL_image.h>

#include <cstdint>
#include <filesystem>
#include <span>

#include "engine/system/run_time_library.hpp"
#include "platform/sdl/picture_size.hpp"

#define RH_IMAGE_FUNCTIONS(X, P) X(P, LoadJPG_RW) X(P, LoadBMP_RW) X(P, SavePNG)

namespace rh {

struct ImageLibrary {
    static constexpr const char* kSoname = "libSDL2_image-2.0.so.0";
    RH_RUN_TIME_FUNCTIONS(RH_IMAGE_FUNCTIONS, IMG_)
};

// A picture file as a surface the caller frees; null with *error set when it cannot be read.
SDL_Surface* loadPicture(const std::filesystem::path& file, std::string* error);
// Encoded bytes (PNG, JPEG or BMP) as a surface the caller frees; null with *error set. Every
// picture goes through here: the size its header names and a JPEG's scans are checked against
// the limits (picture_size.hpp) before anything is decoded, which bounds the work of a decode.
SDL_Surface* decodePicture(std::span<const std::uint8_t> bytes, std::string* error,
                           const PictureLimits& limits = {});
// False with *error set when the PNG cannot be written.
bool savePng(SDL_Surface* surface, const std::filesystem::path& file, std::string* error);

}  // namespace rh
