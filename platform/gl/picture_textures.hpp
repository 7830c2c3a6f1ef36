// Textures of pictures made at run time (UiImage::picture): each picture is uploaded once, on
// first draw, with its colours premultiplied by alpha as the UI pass draws them, and its texture
// is deleted once the picture itself is gone.
#pragma once

#include <epoxy/gl.h>

#include <memory>
#include <unordered_map>

#include "engine/render/picture.hpp"

namespace rh {

class PictureTextures {
  public:
    PictureTextures() = default;
    ~PictureTextures();
    PictureTextures(const PictureTextures&) = delete;
    PictureTextures& operator=(const PictureTextures&) = delete;

    // The picture's texture; 0 for an empty picture or one GL refuses.
    GLuint get(const PicturePtr& picture);
    // Deletes the textures of pictures nobody holds any more.
    void dropUnused();

  private:
    struct Entry {
        // Tells a freed picture from a new one made at the same address.
        std::weak_ptr<const Picture> picture;
        GLuint id = 0;
    };
    std::unordered_map<const Picture*, Entry> byPicture_;
};

}  // namespace rh
