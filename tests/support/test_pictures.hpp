// Small encoded pictures made with SDL2_image, as a server would send them.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/temp_dir.hpp"

enum class PictureFormat { Jpeg, Png };

// A w x h picture in two colours, encoded; empty when SDL2_image cannot write it.
inline std::string encodedPicture(int w, int h, PictureFormat format = PictureFormat::Jpeg) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return {};
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 80, 40, 255));
    SDL_Rect half{0, 0, w / 2, h};
    SDL_FillRect(s, &half, SDL_MapRGBA(s->format, 40, 120, 220, 255));
    TempDir dir;
    const std::filesystem::path file = dir.path() / "picture";
    const int written = format == PictureFormat::Jpeg ? IMG_SaveJPG(s, file.c_str(), 90)
                                                      : IMG_SavePNG(s, file.c_str());
    SDL_FreeSurface(s);
    if (written != 0) return {};
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}
