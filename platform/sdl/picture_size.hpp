// The size a picture file says it has, read from its header before anything is decoded: a small
// file can claim a size that decodes to gigabytes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace rh {

enum class PictureFormat { Png, Jpeg, Bmp };

struct PictureSize {
    long long width = 0;
    long long height = 0;
    PictureFormat format = PictureFormat::Png;
};

// The size and format in a PNG, JPEG or BMP header; nullopt with *error set for another format or a
// header that cannot be read.
std::optional<PictureSize> pictureSize(const unsigned char* bytes, std::size_t size,
                                       std::string* error);

// Pictures the game decodes: at most this many pixels a side and in all (64 MB as RGBA).
inline constexpr long long kMaxPictureSide = 8192;
inline constexpr long long kMaxPicturePixels = 4096LL * 4096;

}  // namespace rh
