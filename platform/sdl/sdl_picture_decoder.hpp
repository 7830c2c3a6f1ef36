// The picture decoder of every run, windowed or headless: SDL2_image, opened at run time.
#pragma once

#include "engine/render/picture_decoder.hpp"

namespace rh {

class SdlPictureDecoder final : public PictureDecoder {
  public:
    PicturePtr decode(std::span<const std::uint8_t> bytes, std::string* error) const override;
};

}  // namespace rh
