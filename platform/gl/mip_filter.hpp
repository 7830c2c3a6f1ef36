// The smaller mip levels of a picture, box-filtered on the CPU: the software rasteriser's
// glGenerateMipmap draws them, which compiles and keeps blit shaders.
#pragma once

#include <vector>

namespace rh {

// The next level of a picture `bytesPerPixel` deep whose rows are `rowPixels` apart: each pixel
// the mean of the 2 x 2 pixels it covers (an odd size leaves its last row or column out; a side
// of one pixel stays one pixel). Written to `out`, tightly packed.
void halvePicture(const unsigned char* src, int width, int height, int rowPixels, int bytesPerPixel,
                  std::vector<unsigned char>& out, int* outWidth, int* outHeight);

}  // namespace rh
