// Pictures packed into shared texture pages, so UI quads that show different pictures can be
// drawn in one batch. Each picture is uploaded with a clear border (the packer's padding), so
// filtered and mipmapped samples never reach a neighbour. Pages are added as they fill up when
// the atlas may grow; otherwise a full atlas refuses until it is cleared.
#pragma once

#include <epoxy/gl.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "platform/gl/shelf_packer.hpp"
#include "platform/gl/ui_geometry.hpp"

namespace rh {

class TextureAtlas {
  public:
    struct Format {
        GLint internalFormat = GL_RGBA8;
        GLenum pixelFormat = GL_RGBA;  // of the pixels handed to add()
        int bytesPerPixel = 4;
        int mipLevels = 0;      // levels below the base; positions are aligned to 2^mipLevels
        bool redToAll = false;  // a one-channel page is sampled as (r, r, r, r)
    };
    struct Slot {
        GLuint texture = 0;
        UvRect uv;
    };

    // Pages pageSize square, or pageSize wide and pageHeight high.
    TextureAtlas(int pageSize, Format format, int padding, int maxPages, int pageHeight = 0);
    ~TextureAtlas();
    TextureAtlas(const TextureAtlas&) = delete;
    TextureAtlas& operator=(const TextureAtlas&) = delete;

    // Copies a width x height picture (rows `rowBytes` apart) into a page; nothing when it is
    // larger than a page or every page allowed is full.
    std::optional<Slot> add(int width, int height, const unsigned char* pixels,
                            std::size_t rowBytes);
    // Forgets every picture; the pages are reused (each new picture brings its clear border).
    void clear();
    // Forgets every picture and frees the pages; new pages are pageSize square.
    void reset(int pageSize);
    // Forgets every picture and frees the pages; new pages keep the size.
    void releasePages();
    std::size_t pageCount() const { return pages_.size(); }
    int pageSize() const { return pageSize_; }  // the width; pages are square unless made otherwise

  private:
    struct Page {
        GLuint texture = 0;
        ShelfPacker packer;
    };
    Page* newPage();

    int pageSize_, pageHeight_;
    Format format_;
    int padding_;
    int maxPages_;
    std::vector<std::unique_ptr<Page>> pages_;
};

}  // namespace rh
