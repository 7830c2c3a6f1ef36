// Pictures as they come from the network: any bytes are refused (an unknown format, a size past
// the downloaded pictures' limits, too many JPEG scans) or decoded, never a crash and never a
// decode that runs long. The decode entry is the one sprites share, with their wider limits.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/sdl/sdl_picture_decoder.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const rh::SdlPictureDecoder decoder;
    std::string error;
    decoder.decode({data, size}, &error);
    return 0;
}
