// Reads the frame just drawn (before the buffer swap) and writes it as a PNG with SDL2_image.
#pragma once

#include <filesystem>
#include <string>

namespace rh {

// The w x h pixels of the current read buffer, flipped to top-down rows, fully opaque.
// Creates missing parent folders. False with *error when the file cannot be written.
bool writeFramebufferPng(int width, int height, const std::filesystem::path& png,
                         std::string* error);

}  // namespace rh
