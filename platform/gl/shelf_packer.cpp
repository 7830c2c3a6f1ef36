/*
 * Hands out space in shelves whose height is fixed when they are opened. place() prefers an
 * existing shelf and otherwise opens one at nextShelfY_, which only grows until reset().
 */
#include "platform/gl/shelf_packer.hpp"

#include <algorithm>

namespace rh {

ShelfPacker::ShelfPacker(int width, int height, int padding, int align)
    : width_(width), height_(height), padding_(std::max(0, padding)), align_(std::max(1, align)) {}

std::optional<PackedRect> ShelfPacker::place(int width, int height) {
    if (width <= 0 || height <= 0) return std::nullopt;
    // Padding counts on both sides before rounding: with padding 4 and align 32, a width of 240
    // becomes 248, then 256.
    const int w = roundUp(width + 2 * padding_), h = roundUp(height + 2 * padding_);
    if (w > width_ || h > height_) return std::nullopt;
    // The lowest shelf that is tall enough and wastes the least height.
    Shelf* best = nullptr;
    for (Shelf& s : shelves_)
        if (s.height >= h && s.usedWidth + w <= width_ && (!best || s.height < best->height))
            best = &s;
    if (!best) {
        if (nextShelfY_ + h > height_) return std::nullopt;
        shelves_.push_back({nextShelfY_, h, 0});
        nextShelfY_ += h;
        best = &shelves_.back();
    }
    // The result leaves out the padding, while the shelf is charged the full w.
    PackedRect r{best->usedWidth + padding_, best->y + padding_, width, height};
    best->usedWidth += w;
    return r;
}

void ShelfPacker::reset() {
    shelves_.clear();
    nextShelfY_ = 0;
}

}  // namespace rh
