#include "platform/gl/sprite_library.hpp"

#include <SDL.h>

#include <vector>

#include "engine/core/log.hpp"
#include "platform/gl/gl_texture.hpp"
#include "platform/sdl/image_library.hpp"

namespace rh {
namespace {

constexpr int kPageSize = 1024;
constexpr int kMipLevels = 2;  // pictures drawn at down to a quarter of their size stay smooth

TextureAtlas::Format atlasFormat() {
    TextureAtlas::Format f;
    f.mipLevels = kMipLevels;
    return f;
}

// Premultiplies an RGBA32 surface in place; true when every pixel is opaque.
bool premultiply(SDL_Surface* rgba) {
    bool opaque = true;
    for (int y = 0; y < rgba->h; ++y) {
        auto* p = static_cast<Uint8*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x, p += 4) {
            const unsigned a = p[3];
            if (a == 255) continue;
            opaque = false;
            for (int c = 0; c < 3; ++c) p[c] = static_cast<Uint8>((p[c] * a + 127) / 255);
        }
    }
    return opaque;
}

}  // namespace

SpriteLibrary::SpriteLibrary(std::filesystem::path folder)
    : folder_(std::move(folder)), atlas_(kPageSize, atlasFormat(), 4, 4) {}

SpriteLibrary::~SpriteLibrary() {
    for (auto& [name, s] : byName_)
        if (s.ownTexture) glDeleteTextures(1, &s.id);
}

std::filesystem::path SpriteLibrary::pathFor(const std::string& name) const {
    std::filesystem::path p(name);
    if (p.is_absolute()) return p;
    // Plain names only: no folders, so a sprite name cannot reach outside the sprites folder.
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
        name == "." || name == "..")
        return {};
    return folder_ / (p.has_extension() ? name : name + ".png");
}

const SpriteTexture& SpriteLibrary::white() {
    if (!white_) {
        // 4 x 4 so the smallest mip level still holds one white texel of its own.
        std::vector<unsigned char> px(4 * 4 * 4, 255);
        SpriteTexture s;
        s.width = s.height = 4;
        s.opaque = true;
        if (auto slot = atlas_.add(4, 4, px.data(), 16)) {
            s.id = slot->texture;
            s.uv = slot->uv;
        }
        white_ = s;
    }
    return *white_;
}

const SpriteTexture* SpriteLibrary::get(const std::string& name) {
    auto it = byName_.find(name);
    if (it == byName_.end()) {
        white();  // the first page starts with it
        SpriteTexture s;
        std::filesystem::path path = pathFor(name);
        std::string why = "not a plain name";
        SDL_Surface* surface = path.empty() ? nullptr : loadPicture(path, &why);
        SDL_Surface* rgba =
            surface ? SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        if (surface) {
            SDL_FreeSurface(surface);
            why = "its pixels cannot be made a texture";
        }
        if (rgba) {
            s.width = rgba->w;
            s.height = rgba->h;
            s.opaque = premultiply(rgba);
            const auto* pixels = static_cast<const unsigned char*>(rgba->pixels);
            std::optional<TextureAtlas::Slot> slot;
            if (s.width <= kAtlasLimit && s.height <= kAtlasLimit)
                slot = atlas_.add(s.width, s.height, pixels, static_cast<std::size_t>(rgba->pitch));
            if (slot) {
                s.id = slot->texture;
                // Half a texel in from the edge: a stretched picture's border texels do not
                // fade into the clear border around it.
                const float hx = 0.5f / static_cast<float>(kPageSize);
                s.uv = {slot->uv.u0 + hx, slot->uv.v0 + hx, slot->uv.u1 - hx, slot->uv.v1 - hx};
            } else {
                TextureUpload u;
                u.width = s.width;
                u.height = s.height;
                u.pixels = pixels;
                u.rowPixels = rgba->pitch / 4;
                u.mipmaps = false;  // large pictures are shown large
                s.id = uploadTexture(u);
                s.ownTexture = s.id != 0;
            }
            SDL_FreeSurface(rgba);
        }
        if (!s.id)
            Log::warning("cannot read sprite '" + name + "': " + why +
                         "; drawing a plain rectangle");
        it = byName_.emplace(name, s).first;
    }
    return it->second.id ? &it->second : nullptr;
}

}  // namespace rh
