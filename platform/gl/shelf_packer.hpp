// Places rectangles in a texture page row by row ("shelves"): each shelf is as tall as the
// tallest rectangle put on it, and a rectangle goes on the first shelf with room for it. Space is
// only given back all at once (reset). Positions are aligned to `align` pixels with `padding`
// pixels kept clear around each rectangle, so filtered and mipmapped samples do not bleed
// between neighbours.
#pragma once

#include <optional>
#include <vector>

namespace rh {

struct PackedRect {
    int x = 0, y = 0, width = 0, height = 0;
};

class ShelfPacker {
  public:
    ShelfPacker(int width, int height, int padding = 1, int align = 1);
    // A place for a width x height rectangle, or nothing when the page has no room left.
    std::optional<PackedRect> place(int width, int height);
    void reset();
    int width() const { return width_; }
    int height() const { return height_; }

  private:
    struct Shelf {
        int y, height, usedWidth;
    };
    int roundUp(int v) const { return (v + align_ - 1) / align_ * align_; }
    int width_, height_, padding_, align_;
    int nextShelfY_ = 0;
    std::vector<Shelf> shelves_;
};

}  // namespace rh
