// The SDL2_image functions the game calls: sprites, the window icon, screenshots (see
// companion_library.hpp).
#pragma once

#include <SDL_image.h>

#include <filesystem>

#include "platform/sdl/companion_library.hpp"

#define RH_IMAGE_FUNCTIONS(X) X(LoadPNG_RW) X(LoadJPG_RW) X(LoadBMP_RW) X(SavePNG)

namespace rh {

struct ImageLibrary {
    static constexpr const char* kSoname = "libSDL2_image-2.0.so.0";
#define RH_IMAGE_MEMBER(name) decltype(&::IMG_##name) name;
    RH_IMAGE_FUNCTIONS(RH_IMAGE_MEMBER)
#undef RH_IMAGE_MEMBER
    bool bindAll(const SharedLibrary& lib, std::string* error) {
#define RH_IMAGE_BIND(name) lib.bind(name, "IMG_" #name, error)&&
        return RH_IMAGE_FUNCTIONS(RH_IMAGE_BIND) true;
#undef RH_IMAGE_BIND
    }
};

// A picture file as a surface the caller frees; null with *error set when it cannot be read.
SDL_Surface* loadPicture(const std::filesystem::path& file, std::string* error);
// The same for a picture in memory. Every picture goes through here: its header's size is
// checked against kMaxPictureSide and kMaxPicturePixels (picture_size.hpp) before decoding.
SDL_Surface* decodePicture(const void* bytes, std::size_t size, std::string* error);
// False with *error set when the PNG cannot be written.
bool savePng(SDL_Surface* surface, const std::filesystem::path& file, std::string* error);

}  // namespace rh
