#include "platform/sdl/image_library.hpp"

namespace rh {

SDL_Surface* loadPicture(const std::filesystem::path& file, std::string* error) {
    const ImageLibrary* img = companionLibrary<ImageLibrary>(error);
    if (!img) return nullptr;
    SDL_Surface* s = img->Load(file.string().c_str());
    if (!s) *error = SDL_GetError();
    return s;
}

SDL_Surface* decodePicture(std::span<const std::uint8_t> bytes, std::string* error) {
    const ImageLibrary* img = companionLibrary<ImageLibrary>(error);
    if (!img) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* s = rw ? img->Load_RW(rw, 1) : nullptr;
    if (!s) *error = SDL_GetError();
    return s;
}

bool savePng(SDL_Surface* surface, const std::filesystem::path& file, std::string* error) {
    const ImageLibrary* img = companionLibrary<ImageLibrary>(error);
    if (!img) return false;
    if (img->SavePNG(surface, file.string().c_str()) == 0) return true;
    *error = SDL_GetError();
    return false;
}

}  // namespace rh
