#include "platform/gl/texture_atlas.hpp"

#include <algorithm>
#include <cstring>

namespace rh {

TextureAtlas::TextureAtlas(int pageSize, Format format, int padding, int maxPages)
    : pageSize_(pageSize), format_(format), maxPages_(std::max(1, maxPages)) {
    // Padding covers the border a sample can reach at the smallest mip level.
    padding_ = std::max(padding, 1 << format_.mipLevels);
}

TextureAtlas::~TextureAtlas() {
    for (auto& p : pages_)
        if (p->texture) glDeleteTextures(1, &p->texture);
}

TextureAtlas::Page* TextureAtlas::newPage() {
    if (static_cast<int>(pages_.size()) >= maxPages_) return nullptr;
    auto page = std::unique_ptr<Page>(
        new Page{0, ShelfPacker(pageSize_, pageSize_, padding_, 1 << format_.mipLevels), false});
    glGenTextures(1, &page->texture);
    glBindTexture(GL_TEXTURE_2D, page->texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, format_.mipLevels);
    for (int level = 0; level <= format_.mipLevels; ++level)
        glTexImage2D(GL_TEXTURE_2D, level, format_.internalFormat, pageSize_ >> level,
                     pageSize_ >> level, 0, format_.pixelFormat, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    format_.mipLevels > 0 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    pages_.push_back(std::move(page));
    return pages_.back().get();
}

std::optional<TextureAtlas::Slot> TextureAtlas::add(int width, int height,
                                                    const unsigned char* pixels,
                                                    std::size_t rowBytes) {
    if (width <= 0 || height <= 0 || !pixels) return std::nullopt;
    Page* page = nullptr;
    std::optional<PackedRect> r;
    for (auto& p : pages_)
        if ((r = p->packer.place(width, height))) {
            page = p.get();
            break;
        }
    if (!page) {
        page = newPage();
        if (!page || !(r = page->packer.place(width, height))) return std::nullopt;
    }
    // The picture with its clear border, in one upload.
    const int bpp = format_.bytesPerPixel;
    const int w = width + 2 * padding_, h = height + 2 * padding_;
    staging_.assign(static_cast<std::size_t>(w) * h * bpp, 0);
    for (int y = 0; y < height; ++y)
        std::memcpy(&staging_[((static_cast<std::size_t>(y) + padding_) * w + padding_) * bpp],
                    pixels + static_cast<std::size_t>(y) * rowBytes,
                    static_cast<std::size_t>(width) * bpp);
    glBindTexture(GL_TEXTURE_2D, page->texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, r->x - padding_, r->y - padding_, w, h, format_.pixelFormat,
                    GL_UNSIGNED_BYTE, staging_.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    page->dirty = format_.mipLevels > 0;
    const float s = 1.f / static_cast<float>(pageSize_);
    Slot slot;
    slot.texture = page->texture;
    slot.uv = {static_cast<float>(r->x) * s, static_cast<float>(r->y) * s,
               static_cast<float>(r->x + width) * s, static_cast<float>(r->y + height) * s};
    return slot;
}

void TextureAtlas::clear() {
    for (auto& p : pages_) p->packer.reset();
}

void TextureAtlas::finishUploads() {
    for (auto& p : pages_)
        if (p->dirty) {
            glBindTexture(GL_TEXTURE_2D, p->texture);
            glGenerateMipmap(GL_TEXTURE_2D);
            p->dirty = false;
        }
}

}  // namespace rh
