/*
 * Turns 32-bit pixels in memory into GL textures. A surface is first converted to RGBA bytes and
 * then takes the same path as a raw picture: full-size level, smaller levels on request, then wrap
 * and filter modes. All of it works through the GL_TEXTURE_2D binding, which is left on the new
 * texture.
 */
#include "platform/gl/gl_texture.hpp"

#include <vector>

#include <SDL.h>

#include "platform/gl/mip_filter.hpp"

namespace rh {
namespace {

// The smaller levels, box-filtered here (see mip_filter.hpp: a few megabytes of JIT code and
// driver memory otherwise).
void uploadMipmaps(const TextureUpload& u) {
    // halvePicture reads one buffer while it writes the other, so the two swap roles after each
    // level.
    std::vector<unsigned char> level, next;
    const auto* src = static_cast<const unsigned char*>(u.pixels);
    int w = u.width, h = u.height, row = u.rowPixels > 0 ? u.rowPixels : u.width;
    // A mipmapped filter needs the chain complete down to 1 x 1: 5 x 2 gives 2 x 1, then 1 x 1.
    for (int i = 1; w > 1 || h > 1; ++i) {
        halvePicture(src, w, h, row, 4, next, &w, &h);
        level.swap(next);
        src = level.data();
        row = w;
        glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, w, h, 0, u.format, GL_UNSIGNED_BYTE, src);
    }
}

}  // namespace

GLuint uploadTexture(const TextureUpload& u) {
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (u.width <= 0 || u.height <= 0 || u.width > maxSize || u.height > maxSize) return 0;
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, u.rowPixels);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, u.width, u.height, 0, u.format, GL_UNSIGNED_BYTE,
                 u.pixels);
    // Row length is context state, and the smaller levels are tightly packed, so it must be 0
    // again before they are sent.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    if (u.mipmaps) uploadMipmaps(u);
    GLint wrap = u.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // GL's default minifying filter expects mipmaps; a texture with only level 0 would be
    // incomplete under it.
    if (u.mipmaps) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    return id;
}

GLuint uploadSurface(SDL_Surface* surface, bool mipmaps, int* width, int* height) {
    if (!surface) return 0;
    // RGBA32 is R, G, B, A in memory whatever the machine's byte order.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return 0;
    TextureUpload u;
    u.width = rgba->w;
    u.height = rgba->h;
    u.pixels = rgba->pixels;
    // The pitch is in bytes and may include padding; at 4 bytes a pixel this gives the row length
    // in pixels.
    u.rowPixels = rgba->pitch / 4;
    u.mipmaps = mipmaps;
    GLuint id = uploadTexture(u);
    if (width) *width = rgba->w;
    if (height) *height = rgba->h;
    SDL_FreeSurface(rgba);
    return id;
}

}  // namespace rh
