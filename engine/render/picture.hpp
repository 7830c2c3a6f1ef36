// A decoded picture in memory: 8-bit RGBA rows, top row first. Pictures made at run time (a
// downloaded advert, say) are shared, immutable once made; the renderer uploads each one once.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace rh {

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes

    bool empty() const { return width <= 0 || height <= 0; }
};

using PicturePtr = std::shared_ptr<const Picture>;

}  // namespace rh
