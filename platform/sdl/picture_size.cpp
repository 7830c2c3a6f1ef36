/*
 * Finds a picture's format and stated dimensions from its leading bytes without decoding a pixel,
 * and counts possible JPEG scans. The signature picks the branch; a JPEG needs a walk over its
 * segments, while PNG and BMP keep the size at fixed offsets. Dimensions come back as the header
 * states them, zero or huge included, so the caller has to apply its limits.
 */
#include "platform/sdl/picture_size.hpp"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace rh {
namespace {

std::uint32_t be32(const unsigned char* p) {
    // The top byte is widened to unsigned first, as shifting 0x80 or more by 24 would not fit a
    // signed int. Callers check that four bytes are there.
    return static_cast<std::uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
}
unsigned be16(const unsigned char* p) {
    return static_cast<unsigned>(p[0] << 8 | p[1]);
}
// BMP fields are little-endian and signed, which keeps a negative height recognisable.
std::int32_t le32s(const unsigned char* p) {
    return static_cast<std::int32_t>(p[0] | p[1] << 8 | p[2] << 16 |
                                     static_cast<std::uint32_t>(p[3]) << 24);
}

std::optional<PictureSize> fail(std::string* error, const char* why) {
    *error = why;
    return std::nullopt;
}

// Walks the markers up to the first frame header (SOFn), which holds the size.
std::optional<PictureSize> jpegSize(const unsigned char* b, std::size_t size, std::string* error) {
    std::size_t at = 2;
    // Four bytes cover the marker and its length, so both can be read without a further check.
    while (at + 4 <= size) {
        if (b[at] != 0xff) return fail(error, "its JPEG markers are damaged");
        const unsigned char marker = b[at + 1];
        if (marker == 0xff) {  // fill byte
            // Moves by one byte only, as the second 0xff may itself begin the real marker.
            ++at;
            continue;
        }
        // The length counts its own two bytes but not the marker's two. A segment at 2 with length
        // 16 therefore puts the next marker at 2 + 2 + 16 = 20.
        const unsigned length = be16(b + at + 2);
        if (length < 2) return fail(error, "its JPEG markers are damaged");
        // 0xc4, 0xc8 and 0xcc lie in the same range but are not frame headers.
        const bool frame =
            marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (frame) {
            // Seven bytes hold the length, the sample precision, the height and the width, in that
            // order, so the width ends at at + 9.
            if (length < 7 || at + 9 > size)
                return fail(error, "its JPEG frame header is cut short");
            return PictureSize{be16(b + at + 7), be16(b + at + 5), PictureFormat::Jpeg};
        }
        if (marker == 0xda || marker == 0xd9) break;  // scan data or the end before any frame
        at += 2 + length;
    }
    return fail(error, "its JPEG header has no frame size");
}

}  // namespace

std::optional<PictureSize> pictureSize(const unsigned char* b, std::size_t size,
                                       std::string* error) {
    static const unsigned char kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (size >= 8 && std::memcmp(b, kPng, 8) == 0) {
        // 24 bytes are the signature (8), the chunk's length and name (4 + 4) and the two sides (4
        // + 4).
        if (size < 24 || std::memcmp(b + 12, "IHDR", 4) != 0)
            return fail(error, "its PNG header is damaged");
        return PictureSize{be32(b + 16), be32(b + 20), PictureFormat::Png};
    }
    if (size >= 3 && b[0] == 0xff && b[1] == 0xd8 && b[2] == 0xff) return jpegSize(b, size, error);
    if (size >= 26 && b[0] == 'B' && b[1] == 'M') {
        // A header of 12 bytes is the old BMP kind with unsigned 16-bit sides. Later kinds use 32
        // bits, and llabs works in a wider type so that even -2147483648 has a positive
        // counterpart.
        if (le32s(b + 14) == 12)
            return PictureSize{b[18] | b[19] << 8, b[20] | b[21] << 8, PictureFormat::Bmp};
        // Height is negative for pictures stored top row first.
        return PictureSize{std::llabs(le32s(b + 18)), std::llabs(le32s(b + 22)),
                           PictureFormat::Bmp};
    }
    return fail(error, "it is not a PNG, JPEG or BMP picture");
}

// Counts every 0xff 0xda pair, also those inside metadata such as an embedded thumbnail, so the
// result can exceed the real number of scans but not fall below it.
std::size_t jpegScanBound(const unsigned char* b, std::size_t size) {
    std::size_t scans = 0;
    for (const unsigned char* end = b + size; b < end;) {
        const void* ff = std::memchr(b, 0xff, static_cast<std::size_t>(end - b));
        if (!ff) break;
        b = static_cast<const unsigned char*>(ff) + 1;
        // The search resumes at this byte, so ff ff da still counts once; the bound check covers a
        // 0xff that ends the data.
        if (b < end && *b == 0xda) ++scans;
    }
    return scans;
}

}  // namespace rh
