/*
 * Copies the framebuffer into memory, turns it upright in an SDL surface and hands that to
 * savePng. Each stage must succeed before the next starts; the first failure ends the call with
 * false and a message naming the target path. The GL context must be current on the calling
 * thread.
 */
#include "platform/gl/screenshot.hpp"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstring>
#include <vector>

#include "platform/sdl/image_library.hpp"

namespace rh {

bool writeFramebufferPng(int width, int height, const std::filesystem::path& png,
                         std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = "cannot write screenshot '" + png.string() + "': " + why;
        return false;
    };
    if (width <= 0 || height <= 0) return fail("the window has no pixels");
    std::error_code ec;
    // With a bare file name no folder is made and ec stays clear, so the check below passes.
    if (png.has_parent_path()) std::filesystem::create_directories(png.parent_path(), ec);
    if (ec) return fail(ec.message());

    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<unsigned char> pixels(row * static_cast<std::size_t>(height));
    while (glGetError() != GL_NO_ERROR) {
    }  // earlier errors are not this read's
    // Rows are width * 4 bytes, so alignment 4 adds no gaps; alignment 8 at width 3 would step 16
    // bytes instead of 12 and overrun pixels.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    if (glGetError() != GL_NO_ERROR) return fail("reading the frame failed");

    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return fail(SDL_GetError());
    // GL rows run bottom-up; PNG rows top-down. Blending leaves alpha below 1: make it opaque.
    for (int y = 0; y < height; ++y) {
        // The surface's pitch may exceed row, so the two sides step separately: at height 720, y =
        // 0 takes source row 719.
        auto* dst = static_cast<unsigned char*>(surface->pixels) +
                    static_cast<std::size_t>(y) * static_cast<std::size_t>(surface->pitch);
        const unsigned char* src = pixels.data() + static_cast<std::size_t>(height - 1 - y) * row;
        std::memcpy(dst, src, row);
        for (std::size_t x = 3; x < row; x += 4) dst[x] = 255;
    }
    std::string why;
    bool saved = savePng(surface, png, &why);
    SDL_FreeSurface(surface);
    return saved || fail(why);
}

}  // namespace rh
