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
// A JPEG decoder works through every block of the picture once per scan, however little data
// the scan holds: a progressive file has about ten, while a few megabytes of repeated scans hold
// a hundred thousand (minutes of decoding). At the downloaded pictures' size limit, this many
// scans decode within about 0.2 s.
inline constexpr int kMaxJpegScans = 100;

// How much one decode may take: the size the header names and the JPEG scans.
struct PictureLimits {
    long long maxSide = kMaxPictureSide;
    long long maxPixels = kMaxPicturePixels;
    int maxJpegScans = kMaxJpegScans;
};
// Pictures that come from the network (the menu advert, the more-games pictures): a picture
// larger than this is refused as unreadable, a smaller one keeps its own size.
inline constexpr PictureLimits kDownloadedPictureLimits{2048, 2048LL * 2048, kMaxJpegScans};

// At least the number of scans a JPEG decoder reads from these bytes: every scan starts with the
// marker bytes FF DA, and anything else holding them (a thumbnail, a comment) only adds to it.
std::size_t jpegScanBound(const unsigned char* bytes, std::size_t size);

}  // namespace rh
