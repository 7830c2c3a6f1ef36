// The decoder of the pictures that come from the network, in every run, windowed or headless:
// PNG through libpng, JPEG and BMP through SDL2_image (both opened at run time), within the
// downloaded pictures' limits (picture_size.hpp). Safe to call from any thread.
#pragma once

#include "engine/render/picture_decoder.hpp"
#include "platform/sdl/picture_size.hpp"

namespace rh {

class SdlPictureDecoder final : public PictureDecoder {
  public:
    explicit SdlPictureDecoder(PictureLimits limits = kDownloadedPictureLimits) : limits_(limits) {}
    PicturePtr decode(std::span<const std::uint8_t> bytes, std::string* error) const override;

  private:
    PictureLimits limits_;
};

}  // namespace rh
