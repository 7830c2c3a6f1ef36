/*
 * Turns sprite names into textures, decoding and uploading a picture the first time get() sees its
 * name and answering from byName_ afterwards. Small pictures go into the shared atlas, the rest
 * into textures this class deletes itself. get() stamps each entry with frame_, and endFrame()
 * compares those stamps to choose which own textures to drop, so it must run once per drawn frame,
 * after the frame's get() calls.
 */
#include "platform/gl/sprite_library.hpp"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "engine/core/log.hpp"
#include "platform/gl/gl_texture.hpp"

namespace rh {
namespace {

constexpr int kMipLevels = 2;  // pictures drawn at down to a quarter of their size stay smooth

TextureAtlas::Format atlasFormat() {
    TextureAtlas::Format f;
    f.mipLevels = kMipLevels;
    return f;
}

}  // namespace

SpriteLibrary::SpriteLibrary(std::filesystem::path folder)
    : folder_(std::move(folder)), atlas_(kPageWidth, atlasFormat(), 4, 32, kPageHeight) {}

SpriteLibrary::~SpriteLibrary() {
    // Atlas entries share their texture id with other sprites, so deleting by entry is right only
    // for own textures.
    for (auto& [name, s] : byName_)
        if (s.ownTexture) glDeleteTextures(1, &s.id);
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
        std::optional<DecodedSprite> ahead;
        // take() hands a picture over once and may wait for the worker; a sprite dropped and asked
        // for again is decoded from its file here.
        if (ahead_) ahead = ahead_->take(name);
        DecodedSprite d = ahead ? std::move(*ahead) : decodeSprite(spritePath(folder_, name));
        if (SDL_Surface* rgba = d.rgba.get()) {
            s.width = rgba->w;
            s.height = rgba->h;
            s.opaque = d.opaque;
            const auto* pixels = static_cast<const unsigned char*>(rgba->pixels);
            std::optional<TextureAtlas::Slot> slot;
            // A picture within the limit that the atlas turns down leaves slot empty and gets its
            // own texture below.
            if (s.width <= kAtlasLimit && s.height <= kAtlasLimit)
                slot = atlas_.add(s.width, s.height, pixels, static_cast<std::size_t>(rgba->pitch));
            if (slot) {
                s.id = slot->texture;
                // Half a texel in from the edge: a stretched picture's border texels do not
                // fade into the clear border around it.
                const float hx = 0.5f / static_cast<float>(kPageWidth),
                            hy = 0.5f / static_cast<float>(kPageHeight);
                s.uv = {slot->uv.u0 + hx, slot->uv.v0 + hy, slot->uv.u1 - hx, slot->uv.v1 - hy};
            } else {
                TextureUpload u;
                u.width = s.width;
                u.height = s.height;
                u.pixels = pixels;
                // The pitch is in bytes and a pixel takes four, so this is the row length in
                // pixels, any row padding included.
                u.rowPixels = rgba->pitch / 4;
                u.mipmaps = std::max(s.width, s.height) <= kMipLimit;
                s.id = uploadTexture(u);
                s.ownTexture = s.id != 0;
            }
        }
        if (!s.id)
            Log::warning("cannot read sprite '" + name + "': " + d.why +
                         "; drawing a plain rectangle");
        // Failures are stored too, with id 0: later calls return null without another read or
        // warning, and endFrame() keeps them since they own no texture.
        it = byName_.emplace(name, s).first;
    }
    it->second.lastUsed = frame_;
    // The pointer stays good while other names are added, but not past an endFrame() that erases
    // this entry.
    return it->second.id ? &it->second : nullptr;
}

std::size_t SpriteLibrary::ownTextures() const {
    return static_cast<std::size_t>(std::count_if(
        byName_.begin(), byName_.end(), [](const auto& e) { return e.second.ownTexture; }));
}

void SpriteLibrary::endFrame(bool firstOfScene) {
    const std::uint64_t frame = frame_++;
    // Outside a scene's first frame the sweep runs only every 60th frame, so a picture can outlive
    // kKeepFrames: last used in frame 10, it survives the sweep ending frame 299 (age 289) and
    // goes at the end of frame 359 (age 349).
    if (!firstOfScene && frame_ % 60 != 0) return;
    for (auto it = byName_.begin(); it != byName_.end();) {
        SpriteTexture& s = it->second;
        if (s.ownTexture &&
            (firstOfScene ? s.lastUsed != frame : frame - s.lastUsed > kKeepFrames)) {
            glDeleteTextures(1, &s.id);
            it = byName_.erase(it);  // read again when asked for
        } else {
            ++it;
        }
    }
}

}  // namespace rh
