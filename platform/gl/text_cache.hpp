// Label text rasterised with SDL2_ttf into one shared coverage atlas (a single-channel texture),
// cached by text, pixel size, weight, box and alignment. Glyph coverage is tinted by the label
// colour in the UI pass, so colour and opacity changes reuse the same entry. Text is fitted to its
// box first (see text_layout.hpp). Entries unused for a couple of seconds are dropped; when the
// atlas is full it is emptied and the texts still shown are rasterised again.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/gl/text_rasteriser.hpp"
#include "platform/gl/texture_atlas.hpp"

namespace rh {

class TextRasterAhead;

struct TextTexture {
    GLuint id = 0;              // the atlas page
    UvRect uv;                  // the text's place on it
    int width = 0, height = 0;  // pixels
    int size = 0;               // the pixel size the text was set at after fitting
    int lines = 0;              // how many lines it was set on
    std::uint64_t lastUsed = 0;
};

class TextCache {
  public:
    TextCache();
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // False with *error naming the font file when it cannot be opened.
    bool open(const std::filesystem::path& regular, const std::filesystem::path& bold,
              std::string* error);
    // Takes the fonts a worker opened and the texts it set (waiting for it); open() then has
    // nothing left to do unless the worker could not open them. Texts set ahead and not asked
    // for by the first frame are dropped after it.
    void takeAhead(TextRasterAhead& ahead);
    // Null for empty text or text that renders to nothing. The text is broken between words to
    // lines at most wrapPixels wide (0: at newlines only) and set smaller, down to half of
    // pixelSize, where it would not fit wrapPixels x heightPixels (0: any height).
    const TextTexture* get(std::string_view text, int pixelSize, bool bold, int wrapPixels,
                           TextAlign align, int heightPixels = 0);
    // How `text` is fitted to a box at a size, without rasterising it.
    FittedText fit(std::string_view text, int pixelSize, bool bold, int wrapPixels,
                   int heightPixels);
    // The size at which a text fits a box on its own lines, down to half of pixelSize (the
    // answers are remembered: rows of labels ask every frame).
    int sizeOnLines(std::string_view text, int pixelSize, bool bold, int wrapPixels,
                    int heightPixels);
    // Called just before a full atlas is emptied: quads batched with the textures handed out so
    // far must be drawn now, as their pixels are about to be overwritten.
    std::function<void()> beforeAtlasReset;
    // Starts a small, empty atlas for a newly loaded scene, before its first frame's texts.
    void sceneChanged();
    // Advances the cache clock; drops entries not used for kKeepFrames frames.
    void endFrame();
    std::size_t size() const { return entries_.size(); }

    static constexpr std::uint64_t kKeepFrames = 120;

  private:
    RasterisedText rasterise(const TextRequest& request);

    std::unique_ptr<TextRasteriser> fonts_;
    std::unordered_map<std::string, RasterisedText> ahead_;  // by key, until the first frame ends
    std::uint64_t frame_ = 1;
    std::uint64_t lastReset_ = 0;  // frame the atlas was last emptied
    TextureAtlas atlas_;
    std::string key_;  // reused so lookups do not allocate
    std::unordered_map<std::string, TextTexture> entries_;
    std::unordered_map<std::string, int> sizesOnLines_;
};

}  // namespace rh
