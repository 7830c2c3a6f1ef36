// Pictures for UI images by sprite name, read on first use (platform/sdl/image_library.hpp): a
// plain name is "<sprites folder>/<name>.png" (the pictures tools/generate_art.py writes); an
// absolute path is read as it stands (downloaded pictures in the data folder). Pictures up to
// kAtlasLimit pixels on a side share mipmapped atlas pages (one batch draws many of them); larger
// ones get a texture of their own. Colours are stored premultiplied by alpha. A sprite that
// cannot be read draws as a plain rectangle and is logged once.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/gl/sprite_decode_ahead.hpp"
#include "platform/gl/texture_atlas.hpp"

namespace rh {

struct SpriteTexture {
    GLuint id = 0;               // the texture that holds the picture
    int width = 0, height = 0;   // the picture's own size in pixels
    UvRect uv;                   // where it lies in that texture
    bool opaque = false;         // no pixel lets anything show through
    bool ownTexture = false;     // not on an atlas page
    std::uint64_t lastUsed = 0;  // the library's frame count when last asked for
};

class SpriteLibrary {
  public:
    // Pages are small: the driver allocates (and clears) a whole page, mip levels included, when
    // it is made, so the first frame pays for one page, and a scene only for the pages its
    // pictures are on. Half as high as wide, a page holds a row of three icons and a row of
    // small pictures: a level's HUD fits on one.
    static constexpr int kPageWidth = 512, kPageHeight = 256;
    // Larger pictures (backdrops, logos, truck and advert pictures) get textures of their own,
    // mipmapped up to kMipLimit (larger ones are only shown large), and are let go of once no
    // frame has asked for them for kKeepFrames, or the first frame of a new scene does not.
    static constexpr int kAtlasLimit = 240;  // with its clear border, it fits a page's height
    static constexpr int kMipLimit = 512;
    static constexpr std::uint64_t kKeepFrames = 300;

    explicit SpriteLibrary(std::filesystem::path folder);
    ~SpriteLibrary();
    SpriteLibrary(const SpriteLibrary&) = delete;
    SpriteLibrary& operator=(const SpriteLibrary&) = delete;

    // Null when the sprite cannot be read. Needs the GL context.
    const SpriteTexture* get(const std::string& name);
    // Plain white, on the first atlas page.
    const SpriteTexture& white();
    std::size_t atlasPages() const { return atlas_.pageCount(); }
    std::size_t ownTextures() const;  // pictures held in textures of their own
    // Ends a frame drawn (firstOfScene: the first of a newly loaded scene): lets go of pictures of
    // their own not asked for in a while, or in this frame when it is a scene's first.
    void endFrame(bool firstOfScene);
    // Pictures decoded ahead of their first use (the first scene's, while the window opens).
    void takeDecodedAhead(std::unique_ptr<SpriteDecodeAhead> ahead) { ahead_ = std::move(ahead); }

  private:
    std::filesystem::path folder_;
    TextureAtlas atlas_;
    std::optional<SpriteTexture> white_;
    std::unique_ptr<SpriteDecodeAhead> ahead_;
    std::unordered_map<std::string, SpriteTexture> byName_;  // id 0: reported missing
    std::uint64_t frame_ = 1;
};

}  // namespace rh
