/*
 * Turns picture files or encoded bytes into SDL surfaces and writes surfaces out as PNG.
 * loadPicture only reads the file and passes the bytes to decodePicture, which checks size,
 * dimensions and JPEG scans before it picks a decoder by the header's format. SDL_image is fetched
 * at run time and only on the paths that call it. Failures are written through error without a
 * null check, so callers must pass a valid string.
 */
#include "platform/sdl/image_library.hpp"

#include <fstream>
#include <vector>

#include "platform/sdl/picture_size.hpp"
#include "platform/sdl/png_decode.hpp"

namespace rh {

namespace {

// Larger than any picture that fits the pixel limit, even stored without compression.
constexpr std::uintmax_t kMaxPictureFileBytes = 96u << 20;

}  // namespace

SDL_Surface* loadPicture(const std::filesystem::path& file, std::string* error) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) {
        *error = "cannot read " + file.string() + ": " + ec.message();
        return nullptr;
    }
    // Tested before the buffer is allocated, so an oversized file costs no memory.
    if (size > kMaxPictureFileBytes) {
        *error = file.string() + ": too large for a picture (" + std::to_string(size) + " bytes)";
        return nullptr;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    std::ifstream in(file, std::ios::binary);
    // Fails if the file has shrunk since its size was taken. An empty file passes and is turned
    // down later for having no known header.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        *error = "cannot read " + file.string();
        return nullptr;
    }
    SDL_Surface* s = decodePicture(bytes, error);
    if (!s) *error = file.string() + ": " + *error;
    return s;
}

SDL_Surface* decodePicture(std::span<const std::uint8_t> bytes, std::string* error,
                           const PictureLimits& limits) {
    const std::size_t size = bytes.size();
    // Repeated for callers that bring bytes of their own. It also keeps the size, at most
    // 100663296, within the int that SDL_RWFromConstMem takes below.
    if (size > kMaxPictureFileBytes) {
        *error = "too large for a picture (" + std::to_string(size) + " bytes)";
        return nullptr;
    }
    auto picture = pictureSize(bytes.data(), size, error);
    if (!picture) return nullptr;
    // The sides are tested first, so the product is only formed from two sides already within
    // maxSide. A header can state zero, hence the lower bound.
    if (picture->width < 1 || picture->height < 1 || picture->width > limits.maxSide ||
        picture->height > limits.maxSide || picture->width * picture->height > limits.maxPixels) {
        *error = "the picture says it is " + std::to_string(picture->width) + " x " +
                 std::to_string(picture->height) + " pixels, more than the game decodes";
        return nullptr;
    }
    if (picture->format == PictureFormat::Jpeg) {
        // A progressive JPEG can pack many scans into few bytes, each costing a pass over the
        // picture, so the pixel limit alone does not bound the work.
        const std::size_t scans = jpegScanBound(bytes.data(), size);
        if (scans > static_cast<std::size_t>(limits.maxJpegScans)) {
            *error = "the picture has " + std::to_string(scans) + " scans, more than the " +
                     std::to_string(limits.maxJpegScans) + " the game decodes";
            return nullptr;
        }
    }
    // Returns before the library is asked for, so PNG pictures load even where SDL_image is
    // absent.
    if (picture->format == PictureFormat::Png) return decodePng(bytes, error);
    const ImageLibrary* img = runTimeLibrary<ImageLibrary>(error);
    if (!img) return nullptr;
    // The decoder of the format the header names: SDL_image would otherwise guess the format
    // from anywhere in the bytes (a "<svg" inside a JPEG picks its SVG reader).
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(size));
    if (!rw) {
        *error = SDL_GetError();
        return nullptr;
    }
    SDL_Surface* s =
        picture->format == PictureFormat::Jpeg ? img->LoadJPG_RW(rw) : img->LoadBMP_RW(rw);
    // The stream only borrows the bytes and the loaders are not told to close it, so it is closed
    // here whether or not the decode worked.
    SDL_RWclose(rw);
    if (!s) *error = SDL_GetError();
    return s;
}

bool savePng(SDL_Surface* surface, const std::filesystem::path& file, std::string* error) {
    const ImageLibrary* img = runTimeLibrary<ImageLibrary>(error);
    if (!img) return false;
    if (img->SavePNG(surface, file.string().c_str()) == 0) return true;
    *error = SDL_GetError();
    return false;
}

}  // namespace rh
