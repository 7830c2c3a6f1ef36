/*
 * Shrinks a picture to half its size by averaging blocks of 2 x 2 pixels, channel by channel.
 */
#include "platform/gl/mip_filter.hpp"

#include <algorithm>
#include <cstddef>

namespace rh {

void halvePicture(const unsigned char* src, int width, int height, int rowPixels, int bytesPerPixel,
                  std::vector<unsigned char>& out, int* outWidth, int* outHeight) {
    const int w = std::max(1, width / 2), h = std::max(1, height / 2), bpp = bytesPerPixel;
    // Resizing may move or overwrite the buffer, so `src` must not point into `out`.
    out.resize(static_cast<std::size_t>(w) * h * bpp);
    // Clamping repeats the last pixel when a side is 1, so the mean stays within the picture.
    const auto at = [&](int x, int y) {
        return src + (static_cast<std::size_t>(std::min(y, height - 1)) * rowPixels +
                      static_cast<std::size_t>(std::min(x, width - 1))) *
                         bpp;
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char *a = at(2 * x, 2 * y), *b = at(2 * x + 1, 2 * y),
                                *c = at(2 * x, 2 * y + 1), *d = at(2 * x + 1, 2 * y + 1);
            unsigned char* o = &out[(static_cast<std::size_t>(y) * w + x) * bpp];
            // The sum is formed in int, and adding 2 rounds to nearest: 1, 2, 2, 2 gives 9 / 4 =
            // 2.
            for (int k = 0; k < bpp; ++k)
                o[k] = static_cast<unsigned char>((a[k] + b[k] + c[k] + d[k] + 2) / 4);
        }
    *outWidth = w;
    *outHeight = h;
}

}  // namespace rh
