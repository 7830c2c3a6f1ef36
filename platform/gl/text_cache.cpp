#include "platform/gl/text_cache.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "platform/sdl/ttf_library.hpp"

namespace rh {
namespace {

// The text atlas starts small (the driver keeps textures in ordinary memory, all of it
// allocated at once) and grows only when the texts of one frame do not fit.
constexpr int kAtlasSize = 1024, kMaxAtlasSize = 2048;

TextureAtlas::Format coverageFormat() {
    TextureAtlas::Format f;
    f.internalFormat = GL_R8;
    f.pixelFormat = GL_RED;
    f.bytesPerPixel = 1;
    f.mipLevels = 0;
    return f;
}

}  // namespace

TextCache::TextCache() : atlas_(kAtlasSize, coverageFormat(), 1, 1) {}

TextCache::~TextCache() {
    if (!ttf_) return;
    if (regular_) ttf_->CloseFont(regular_);
    if (bold_) ttf_->CloseFont(bold_);
    ttf_->Quit();
}

bool TextCache::open(const std::filesystem::path& regular, const std::filesystem::path& bold,
                     std::string* error) {
    if (!ttf_) {
        std::string why;
        const TtfLibrary* ttf = runTimeLibrary<TtfLibrary>(&why);
        if (!ttf || ttf->Init() != 0) {
            *error = "cannot start SDL2_ttf: " + (ttf ? std::string(SDL_GetError()) : why);
            return false;
        }
        ttf_ = ttf;
    }
    for (auto [path, font] : {std::pair{&regular, &regular_}, std::pair{&bold, &bold_}}) {
        *font = ttf_->OpenFont(path->string().c_str(), 32);
        if (!*font) {
            *error = "cannot open font '" + path->string() + "': " + SDL_GetError();
            return false;
        }
        ttf_->SetFontHinting(*font, TTF_HINTING_LIGHT);
    }
    return true;
}

TextMetrics TextCache::metrics(TTF_Font* font) {
    const TtfLibrary* ttf = ttf_;
    TextMetrics m;
    m.width = [ttf, font](std::string_view text, int size) {
        ttf->SetFontSize(font, size);
        std::string z(text);
        int w = 0, h = 0;
        return ttf->SizeUTF8(font, z.c_str(), &w, &h) == 0 ? w : 0;
    };
    m.lineHeight = [ttf, font](int size) {
        ttf->SetFontSize(font, size);
        return ttf->FontLineSkip(font);
    };
    return m;
}

FittedText TextCache::fit(std::string_view text, int pixelSize, bool bold, int wrapPixels,
                          int heightPixels) {
    TTF_Font* font = bold ? bold_ : regular_;
    if (!font) return {};
    pixelSize = std::clamp(pixelSize, 4, 512);
    return fitText(text, pixelSize, std::max(4, pixelSize / 2), std::max(0, wrapPixels),
                   std::max(0, heightPixels), metrics(font));
}

const TextTexture* TextCache::get(std::string_view text, int pixelSize, bool bold, int wrapPixels,
                                  TextAlign align, int heightPixels) {
    if (text.empty() || !regular_) return nullptr;
    pixelSize = std::clamp(pixelSize, 4, 512);
    wrapPixels = std::max(0, wrapPixels);
    heightPixels = std::max(0, heightPixels);
    key_.assign(text);
    key_ += '\0';
    key_ += std::to_string(pixelSize);  // short: fits the small-string buffer
    key_ += bold ? 'b' : 'r';
    key_ += std::to_string(wrapPixels);
    key_ += 'x';
    key_ += std::to_string(heightPixels);
    key_ += static_cast<char>('0' + static_cast<int>(align));
    auto it = entries_.find(key_);
    if (it == entries_.end()) {
        TTF_Font* font = bold ? bold_ : regular_;
        FittedText f = fit(text, pixelSize, bold, wrapPixels, heightPixels);
        ttf_->SetFontSize(font, f.size);
        ttf_->SetFontWrappedAlign(font, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                        : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                    : TTF_WRAPPED_ALIGN_CENTER);
        // Lines are broken already: the renderer only breaks at the newlines.
        SDL_Surface* s = f.lines.empty()
                             ? nullptr
                             : ttf_->RenderUTF8_Blended_Wrapped(font, f.lines.c_str(),
                                                                SDL_Color{255, 255, 255, 255}, 0);
        TextTexture t;
        t.size = f.size;
        if (s) {
            SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(s);
            if (argb) {
                // Coverage is the alpha channel.
                std::vector<unsigned char> coverage(static_cast<std::size_t>(argb->w) * argb->h);
                for (int y = 0; y < argb->h; ++y) {
                    const auto* row = static_cast<const Uint32*>(argb->pixels) +
                                      static_cast<std::ptrdiff_t>(y) * argb->pitch / 4;
                    for (int x = 0; x < argb->w; ++x)
                        coverage[static_cast<std::size_t>(y) * argb->w + x] =
                            static_cast<unsigned char>(row[x] >> 24);
                }
                auto slot = atlas_.add(argb->w, argb->h, coverage.data(),
                                       static_cast<std::size_t>(argb->w));
                if (!slot) {
                    // Full: draw what was batched, start the atlas afresh, try once more.
                    if (beforeAtlasReset) beforeAtlasReset();
                    // Stale texts (a countdown's past values) fill it over time: start afresh.
                    // Texts of this very frame that do not fit, or one text larger than a page:
                    // grow it.
                    const bool crowded = frame_ - lastReset_ <= 1 ||
                                         std::max(argb->w, argb->h) + 2 > atlas_.pageSize();
                    if (crowded && atlas_.pageSize() < kMaxAtlasSize)
                        atlas_.reset(atlas_.pageSize() * 2);
                    else
                        atlas_.clear();
                    lastReset_ = frame_;
                    entries_.clear();
                    slot = atlas_.add(argb->w, argb->h, coverage.data(),
                                      static_cast<std::size_t>(argb->w));
                    if (!slot) Log::warning("text too large for the text atlas; not drawn");
                }
                if (slot) {
                    t.id = slot->texture;
                    t.uv = slot->uv;
                    t.width = argb->w;
                    t.height = argb->h;
                    atlasTexture_ = t.id;
                }
                SDL_FreeSurface(argb);
            }
        }
        // An empty entry also stands for text that renders to nothing (only spaces, say).
        it = entries_.emplace(key_, t).first;
    }
    it->second.lastUsed = frame_;
    return it->second.id ? &it->second : nullptr;
}

void TextCache::endFrame() {
    ++frame_;
    if (frame_ % 60 != 0) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames)
            it = entries_.erase(it);
        else
            ++it;
    }
}

}  // namespace rh
