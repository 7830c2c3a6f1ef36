#include "platform/gl/text_cache.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "platform/gl/gl_texture.hpp"
#include "platform/sdl/ttf_library.hpp"

namespace rh {
namespace {

// A word wider than the wrap width would be broken inside: the size steps down (to half at most)
// until the widest word fits. Leaves the font at the size returned.
int sizeFittingWords(const TtfLibrary& ttf, TTF_Font* font, const std::string& text, int size,
                     int wrapPixels) {
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of(" \t\n", start);
        if (end == std::string::npos) end = text.size();
        if (end > start) words.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    const int smallest = std::max(4, size / 2);
    for (;; --size) {
        ttf.SetFontSize(font, size);
        bool fits = true;
        for (const std::string& w : words) {
            int width = 0, height = 0;
            if (ttf.SizeUTF8(font, w.c_str(), &width, &height) == 0 && width > wrapPixels) {
                fits = false;
                break;
            }
        }
        if (fits || size <= smallest) return size;
    }
}

}  // namespace

TextCache::~TextCache() {
    for (auto& [key, t] : entries_)
        if (t.id) glDeleteTextures(1, &t.id);
    if (!ttf_) return;
    if (regular_) ttf_->CloseFont(regular_);
    if (bold_) ttf_->CloseFont(bold_);
    ttf_->Quit();
}

bool TextCache::open(const std::filesystem::path& regular, const std::filesystem::path& bold,
                     std::string* error) {
    if (!ttf_) {
        std::string why;
        const TtfLibrary* ttf = companionLibrary<TtfLibrary>(&why);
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

const TextTexture* TextCache::get(std::string_view text, int pixelSize, bool bold, int wrapPixels,
                                  TextAlign align, int maxHeightPixels) {
    if (text.empty() || !regular_) return nullptr;
    pixelSize = std::clamp(pixelSize, 4, 512);
    wrapPixels = std::max(0, wrapPixels);
    maxHeightPixels = std::max(0, maxHeightPixels);
    key_.assign(text);
    key_ += '\0';
    key_ += std::to_string(pixelSize);  // short: fits the small-string buffer
    key_ += bold ? 'b' : 'r';
    key_ += std::to_string(wrapPixels);
    key_ += static_cast<char>('0' + static_cast<int>(align));
    key_ += std::to_string(maxHeightPixels);
    auto it = entries_.find(key_);
    if (it == entries_.end()) {
        TTF_Font* font = bold ? bold_ : regular_;
        std::string zeroTerminated(text);
        int size = pixelSize;
        if (wrapPixels > 0)
            size = sizeFittingWords(*ttf_, font, zeroTerminated, pixelSize, wrapPixels);
        else
            ttf_->SetFontSize(font, pixelSize);
        ttf_->SetFontWrappedAlign(font, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                        : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                    : TTF_WRAPPED_ALIGN_CENTER);
        auto render = [&] {
            return ttf_->RenderUTF8_Blended_Wrapped(font, zeroTerminated.c_str(),
                                                    SDL_Color{255, 255, 255, 255},
                                                    static_cast<Uint32>(wrapPixels));
        };
        SDL_Surface* s = render();
        // Lines taller than the box: smaller steps of about 8% until they fit.
        const int smallest = std::max(4, pixelSize / 2);
        while (s && maxHeightPixels > 0 && s->h > maxHeightPixels && size > smallest) {
            SDL_FreeSurface(s);
            size = std::max(smallest, std::min(size - 1, size * 12 / 13));
            ttf_->SetFontSize(font, size);
            s = render();
        }
        TextTexture t;
        if (s) {
            t.id = uploadSurface(s, false, &t.width, &t.height);
            SDL_FreeSurface(s);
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
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            if (it->second.id) glDeleteTextures(1, &it->second.id);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace rh
