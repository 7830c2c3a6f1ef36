#include "platform/gl/text_cache.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "platform/gl/text_raster_ahead.hpp"

namespace rh {
namespace {

// The text atlas starts small (the driver keeps textures in ordinary memory, all of it
// allocated at once) and grows only when the texts of one frame do not fit.
constexpr int kAtlasSize = 1024, kMaxAtlasSize = 2048;
// A new scene starts a smaller atlas (a level's few texts fit it); the first frame's title texts
// would outgrow it at once.
constexpr int kSceneAtlasSize = 512;

TextureAtlas::Format coverageFormat() {
    TextureAtlas::Format f;
    f.internalFormat = GL_R8;
    f.pixelFormat = GL_RED;
    f.bytesPerPixel = 1;
    f.mipLevels = 0;
    f.redToAll = true;  // sampled as premultiplied white
    return f;
}

}  // namespace

TextCache::TextCache() : atlas_(kAtlasSize, coverageFormat(), 1, 1) {}

TextCache::~TextCache() = default;

bool TextCache::open(const std::filesystem::path& regular, const std::filesystem::path& bold,
                     std::string* error) {
    if (fonts_ && fonts_->isOpen()) return true;
    fonts_ = std::make_unique<TextRasteriser>();
    return fonts_->open(regular, bold, error);
}

void TextCache::takeAhead(TextRasterAhead& ahead) {
    if (auto fonts = ahead.takeRasteriser()) fonts_ = std::move(fonts);
    ahead_ = ahead.takeTexts();
}

FittedText TextCache::fit(std::string_view text, int pixelSize, bool bold, int wrapPixels,
                          int heightPixels) {
    if (!fonts_) return {};
    normaliseSizes(pixelSize, wrapPixels, heightPixels);
    return fonts_->fit(text, pixelSize, bold, wrapPixels, heightPixels);
}

int TextCache::sizeOnLines(std::string_view text, int pixelSize, bool bold, int wrapPixels,
                           int heightPixels) {
    normaliseSizes(pixelSize, wrapPixels, heightPixels);
    if (!fonts_) return pixelSize;
    std::string key;
    appendTextKey(key, text, pixelSize, bold, wrapPixels, TextAlign::Left, heightPixels);
    if (auto it = sizesOnLines_.find(key); it != sizesOnLines_.end()) return it->second;
    // Kept small: a long run may show many texts once.
    if (sizesOnLines_.size() > 4096) sizesOnLines_.clear();
    const int s = fonts_->sizeOnLines(text, pixelSize, bold, wrapPixels, heightPixels);
    sizesOnLines_.emplace(std::move(key), s);
    return s;
}

RasterisedText TextCache::rasterise(const TextRequest& request) {
    if (auto it = ahead_.find(key_); it != ahead_.end()) {
        RasterisedText t = std::move(it->second);
        ahead_.erase(it);
        return t;
    }
    return fonts_->rasterise(request);
}

const TextTexture* TextCache::get(std::string_view text, int pixelSize, bool bold, int wrapPixels,
                                  TextAlign align, int heightPixels) {
    if (text.empty() || !fonts_ || !fonts_->isOpen()) return nullptr;
    normaliseSizes(pixelSize, wrapPixels, heightPixels);
    key_.clear();
    appendTextKey(key_, text, pixelSize, bold, wrapPixels, align, heightPixels);
    auto it = entries_.find(key_);
    if (it == entries_.end()) {
        const RasterisedText r =
            rasterise({std::string(text), pixelSize, wrapPixels, heightPixels, bold, align});
        TextTexture t;
        t.size = r.size;
        t.lines = r.lines;
        if (r.width > 0 && r.height > 0) {
            auto slot =
                atlas_.add(r.width, r.height, r.coverage.data(), static_cast<std::size_t>(r.width));
            if (!slot) {
                // Full: draw what was batched, start the atlas afresh, try once more.
                if (beforeAtlasReset) beforeAtlasReset();
                // Stale texts (a countdown's past values) fill it over time: start afresh.
                // Texts of this very frame that do not fit, or one text larger than a page:
                // grow it.
                const bool crowded =
                    frame_ - lastReset_ <= 1 || std::max(r.width, r.height) + 2 > atlas_.pageSize();
                if (crowded && atlas_.pageSize() < kMaxAtlasSize) {
                    int size = atlas_.pageSize() * 2;  // as large as this one text needs
                    while (std::max(r.width, r.height) + 2 > size && size < kMaxAtlasSize)
                        size *= 2;
                    atlas_.reset(size);
                } else {
                    atlas_.clear();
                }
                lastReset_ = frame_;
                entries_.clear();
                slot = atlas_.add(r.width, r.height, r.coverage.data(),
                                  static_cast<std::size_t>(r.width));
                if (!slot) Log::warning("text too large for the text atlas; not drawn");
            }
            if (slot) {
                t.id = slot->texture;
                t.uv = slot->uv;
                t.width = r.width;
                t.height = r.height;
            }
        }
        // An empty entry also stands for text that renders to nothing (only spaces, say).
        it = entries_.emplace(key_, t).first;
    }
    it->second.lastUsed = frame_;
    return it->second.id ? &it->second : nullptr;
}

void TextCache::sceneChanged() {
    if (beforeAtlasReset) beforeAtlasReset();
    atlas_.reset(kSceneAtlasSize);
    entries_.clear();
    lastReset_ = frame_;
}

void TextCache::endFrame() {
    ++frame_;
    ahead_.clear();
    if (frame_ % 60 != 0) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames)
            it = entries_.erase(it);
        else
            ++it;
    }
}

}  // namespace rh
