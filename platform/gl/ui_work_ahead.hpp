// The first frame's pictures and texts, prepared on workers while the window opens.
#pragma once

#include <memory>

#include "platform/gl/sprite_decode_ahead.hpp"
#include "platform/gl/text_raster_ahead.hpp"

namespace rh {

struct UiWorkAhead {
    std::unique_ptr<SpriteDecodeAhead> sprites;  // either may be null
    std::unique_ptr<TextRasterAhead> texts;
};

}  // namespace rh
