// Label text rasterised with SDL2_ttf into textures, cached by text, pixel size, weight, wrap width
// and alignment. Glyphs are white with coverage in alpha; the UI pass tints them with the label
// colour, so colour and opacity changes reuse the same texture. Entries unused for a couple of
// seconds are freed.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

typedef struct _TTF_Font TTF_Font;

namespace rh {

struct TtfLibrary;

struct TextTexture {
    GLuint id = 0;
    int width = 0, height = 0;  // pixels
    std::uint64_t lastUsed = 0;
};

enum class TextAlign { Left, Centre, Right };

class TextCache {
  public:
    TextCache() = default;
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // False with *error naming the font file when it cannot be opened.
    bool open(const std::filesystem::path& regular, const std::filesystem::path& bold,
              std::string* error);
    // Null for empty text or text that renders to nothing. wrapPixels 0 breaks at newlines only.
    // The size steps down (to half at most) until every word fits the wrap width and, when
    // maxHeightPixels is positive, until the wrapped lines fit that height.
    const TextTexture* get(std::string_view text, int pixelSize, bool bold, int wrapPixels,
                           TextAlign align, int maxHeightPixels = 0);
    // Advances the cache clock; frees textures not used for kKeepFrames frames.
    void endFrame();
    std::size_t size() const { return entries_.size(); }

    static constexpr std::uint64_t kKeepFrames = 120;

  private:
    const TtfLibrary* ttf_ = nullptr;  // set once SDL2_ttf is started
    TTF_Font* regular_ = nullptr;
    TTF_Font* bold_ = nullptr;
    std::uint64_t frame_ = 1;
    std::string key_;  // reused so lookups do not allocate
    std::unordered_map<std::string, TextTexture> entries_;
};

}  // namespace rh
