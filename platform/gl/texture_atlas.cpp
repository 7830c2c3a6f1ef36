#include "platform/gl/texture_atlas.hpp"

#include <algorithm>
#include <cstring>

#include "platform/gl/mip_filter.hpp"

namespace rh {

TextureAtlas::TextureAtlas(int pageSize, Format format, int padding, int maxPages, int pageHeight)
    : pageSize_(pageSize),
      pageHeight_(pageHeight > 0 ? pageHeight : pageSize),
      format_(format),
      maxPages_(std::max(1, maxPages)) {
    // Padding covers the border a sample can reach at the smallest mip level.
    padding_ = std::max(padding, 1 << format_.mipLevels);
}

TextureAtlas::~TextureAtlas() {
    releasePages();
}

void TextureAtlas::reset(int pageSize) {
    releasePages();
    pageSize_ = pageHeight_ = pageSize;
}

void TextureAtlas::releasePages() {
    for (auto& p : pages_)
        if (p->texture) glDeleteTextures(1, &p->texture);
    pages_.clear();
}

TextureAtlas::Page* TextureAtlas::newPage() {
    if (static_cast<int>(pages_.size()) >= maxPages_) return nullptr;
    auto page = std::unique_ptr<Page>(
        new Page{0, ShelfPacker(pageSize_, pageHeight_, padding_, 1 << format_.mipLevels)});
    glGenTextures(1, &page->texture);
    glBindTexture(GL_TEXTURE_2D, page->texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, format_.mipLevels);
    for (int level = 0; level <= format_.mipLevels; ++level)
        glTexImage2D(GL_TEXTURE_2D, level, format_.internalFormat, pageSize_ >> level,
                     pageHeight_ >> level, 0, format_.pixelFormat, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (format_.redToAll) {
        const GLint red[4] = {GL_RED, GL_RED, GL_RED, GL_RED};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, red);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Bilinear from the nearest level: UI pictures are drawn flat at a steady size, where blending
    // two levels shows no difference but doubles the texel fetches a software rasteriser makes.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    format_.mipLevels > 0 ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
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
    // The picture in its whole cell (clear border, rounded up to the mip alignment), in one
    // upload per level.
    const int bpp = format_.bytesPerPixel;
    const int align = 1 << format_.mipLevels;
    const int w = (width + 2 * padding_ + align - 1) / align * align;
    const int h = (height + 2 * padding_ + align - 1) / align * align;
    // Not kept between pictures: the largest would stay allocated for good.
    std::vector<unsigned char> staging(static_cast<std::size_t>(w) * h * bpp, 0);
    for (int y = 0; y < height; ++y)
        std::memcpy(&staging[((static_cast<std::size_t>(y) + padding_) * w + padding_) * bpp],
                    pixels + static_cast<std::size_t>(y) * rowBytes,
                    static_cast<std::size_t>(width) * bpp);
    glBindTexture(GL_TEXTURE_2D, page->texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const int x0 = r->x - padding_, y0 = r->y - padding_;
    glTexSubImage2D(GL_TEXTURE_2D, 0, x0, y0, w, h, format_.pixelFormat, GL_UNSIGNED_BYTE,
                    staging.data());
    // The smaller levels of the cell are box-filtered here rather than by glGenerateMipmap (see
    // mip_filter.hpp: tens of milliseconds on the first frame, and it would filter the whole
    // page each time). The cell's sides are multiples of 2^mipLevels: every level halves whole.
    std::vector<unsigned char> next;
    for (int level = 1, lw = w, lh = h; level <= format_.mipLevels; ++level) {
        halvePicture(staging.data(), lw, lh, lw, bpp, next, &lw, &lh);
        staging.swap(next);
        glTexSubImage2D(GL_TEXTURE_2D, level, x0 >> level, y0 >> level, lw, lh, format_.pixelFormat,
                        GL_UNSIGNED_BYTE, staging.data());
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    const float s = 1.f / static_cast<float>(pageSize_), t = 1.f / static_cast<float>(pageHeight_);
    Slot slot;
    slot.texture = page->texture;
    slot.uv = {static_cast<float>(r->x) * s, static_cast<float>(r->y) * t,
               static_cast<float>(r->x + width) * s, static_cast<float>(r->y + height) * t};
    return slot;
}

void TextureAtlas::clear() {
    for (auto& p : pages_) p->packer.reset();
}

}  // namespace rh
