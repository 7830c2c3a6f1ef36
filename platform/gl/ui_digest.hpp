// A digest of what the UI pass draws this frame: for every element in draw order, its rectangle,
// scale, rotation and opacity, and the fields of its image, polyline and label that the pass
// reads (a new field the pass draws belongs here too). Equal
// digests mean the UI would be drawn the same. A widget that changes its look in some other way
// each frame asks for a new frame with World::requestRedraw().
#pragma once

#include <cstdint>

namespace rh {

class World;

std::uint64_t uiDigest(const World& world);

}  // namespace rh
