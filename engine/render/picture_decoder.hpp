// Turns encoded picture bytes (JPEG, PNG) into a Picture. The platform supplies the decoder to the
// world's PictureDecodeWorker, in headless runs too, so game code never sees the image library.
// Implementations bound the work of one decode and may be called from any thread.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/render/picture.hpp"

namespace rh {

class PictureDecoder {
  public:
    virtual ~PictureDecoder() = default;
    // Null, with *error set, when the bytes are not a picture the decoder reads.
    virtual PicturePtr decode(std::span<const std::uint8_t> bytes, std::string* error) const = 0;
};

}  // namespace rh
