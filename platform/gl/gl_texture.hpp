// Uploading 32-bit pictures as GL textures.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>

struct SDL_Surface;

namespace rh {

struct TextureUpload {
    int width = 0, height = 0;
    const void* pixels = nullptr;
    int rowPixels = 0;        // row length in pixels (0: width)
    GLenum format = GL_RGBA;  // GL_RGBA or GL_BGRA byte order
    bool repeat = false;      // wrap, else clamp to the edge
    bool mipmaps = false;
};

// A new texture object; 0 when GL refuses the size.
GLuint uploadTexture(const TextureUpload& u);
// A 32-bit copy of any surface as a clamped texture; 0 on failure.
GLuint uploadSurface(SDL_Surface* surface, bool mipmaps, int* width, int* height);

}  // namespace rh
