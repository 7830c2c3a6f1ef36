// Label text set with SDL2_ttf into coverage bitmaps, without GL: fitted to its box (see
// text_layout.hpp), broken into lines and rasterised, one byte of coverage per pixel. One thread
// at a time may use a rasteriser; it may be made on one thread and used on another (texts of the
// first frame are set on a worker while the window opens).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gl/text_layout.hpp"

typedef struct _TTF_Font TTF_Font;

namespace rh {

struct TtfLibrary;

enum class TextAlign { Left, Centre, Right };

// What a label asks of the text cache: the text broken between words to lines at most wrapPixels
// wide (0: at newlines only) and set smaller, down to half of pixelSize, where it would not fit
// wrapPixels x heightPixels (0: any height).
struct TextRequest {
    std::string text;
    int pixelSize = 0, wrapPixels = 0, heightPixels = 0;
    bool bold = false;
    TextAlign align = TextAlign::Centre;
};
// Sizes brought into the ranges the rasteriser sets text at (the cache keys texts by these).
void normaliseSizes(int& pixelSize, int& wrapPixels, int& heightPixels);
TextRequest normalised(TextRequest r);
// Appends the cache key of a normalised request (kept short: it fits the small-string buffer).
void appendTextKey(std::string& key, std::string_view text, int pixelSize, bool bold,
                   int wrapPixels, TextAlign align, int heightPixels);

struct RasterisedText {
    int size = 0;               // the pixel size the text was set at after fitting
    int lines = 0;              // how many lines it was set on
    int width = 0, height = 0;  // pixels; 0 for text that renders to nothing
    std::vector<unsigned char> coverage;
};

// The game's two faces: the content folder's copies, else the system's (system_fonts.hpp).
std::filesystem::path regularFontFile(const std::filesystem::path& assetsRoot);
std::filesystem::path boldFontFile(const std::filesystem::path& assetsRoot);

class TextRasteriser {
  public:
    TextRasteriser() = default;
    ~TextRasteriser();
    TextRasteriser(const TextRasteriser&) = delete;
    TextRasteriser& operator=(const TextRasteriser&) = delete;

    // False with *error naming the font file when it cannot be opened.
    bool open(const std::filesystem::path& regular, const std::filesystem::path& bold,
              std::string* error);
    bool isOpen() const { return regular_ && bold_; }
    // How the text of a normalised request is fitted to its box, without rasterising it.
    FittedText fit(std::string_view text, int pixelSize, bool bold, int wrapPixels,
                   int heightPixels);
    // The size at which the text of a normalised request fits its box on its own lines (see
    // sizeOnLines), at least half of pixelSize.
    int sizeOnLines(std::string_view text, int pixelSize, bool bold, int wrapPixels,
                    int heightPixels);
    RasterisedText rasterise(const TextRequest& normalisedRequest);

  private:
    TextMetrics metrics(TTF_Font* font);

    const TtfLibrary* ttf_ = nullptr;  // set once SDL2_ttf is started
    TTF_Font* regular_ = nullptr;
    TTF_Font* bold_ = nullptr;
};

}  // namespace rh
