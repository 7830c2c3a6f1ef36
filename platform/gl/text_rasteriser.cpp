/*
 * Turns a text request into a tightly packed coverage bitmap, using SDL2_ttf through a table of
 * library functions. open() must succeed before there is anything to set text with; until then the
 * methods return empty or unchanged results. Fitting goes through fitText and sizeOnLines, which
 * measure by way of metrics(), and rasterise() then draws the lines that fit() chose. Measuring
 * and drawing change the size of the same shared font objects, so calls must not overlap.
 */
#include "platform/gl/text_rasteriser.hpp"

#include <algorithm>
#include <utility>

#include "platform/sdl/system_fonts.hpp"
#include "platform/sdl/ttf_library.hpp"

namespace rh {

void normaliseSizes(int& pixelSize, int& wrapPixels, int& heightPixels) {
    pixelSize = std::clamp(pixelSize, 4, 512);
    // Negative limits become 0, which means no limit, so they also share one cache key.
    wrapPixels = std::max(0, wrapPixels);
    heightPixels = std::max(0, heightPixels);
}

TextRequest normalised(TextRequest r) {
    normaliseSizes(r.pixelSize, r.wrapPixels, r.heightPixels);
    return r;
}

void appendTextKey(std::string& key, std::string_view text, int pixelSize, bool bold,
                   int wrapPixels, TextAlign align, int heightPixels) {
    // Appends without clearing, so a caller reusing a string must empty it first. "Hi" at 24 bold,
    // box 200 by 40, centred, gives "Hi", a zero byte, then "24b200x401"; the alignment is always
    // the single last digit, which keeps it apart from the height.
    key.append(text);
    key += '\0';
    key += std::to_string(pixelSize);
    key += bold ? 'b' : 'r';
    key += std::to_string(wrapPixels);
    key += 'x';
    key += std::to_string(heightPixels);
    key += static_cast<char>('0' + static_cast<int>(align));
}

std::filesystem::path regularFontFile(const std::filesystem::path& assetsRoot) {
    return gameFontFile(assetsRoot, "DejaVuSans.ttf");
}

std::filesystem::path boldFontFile(const std::filesystem::path& assetsRoot) {
    return gameFontFile(assetsRoot, "DejaVuSans-Bold.ttf");
}

TextRasteriser::~TextRasteriser() {
    // Fonts are closed before Quit, and Quit runs only if Init succeeded, because ttf_ is set only
    // then.
    if (!ttf_) return;
    if (regular_) ttf_->CloseFont(regular_);
    if (bold_) ttf_->CloseFont(bold_);
    ttf_->Quit();
}

bool TextRasteriser::open(const std::filesystem::path& regular, const std::filesystem::path& bold,
                          std::string* error) {
    // A later call after a font failed to open skips this block, so Init stays matched by the one
    // Quit in the destructor.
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

TextMetrics TextRasteriser::metrics(TTF_Font* font) {
    // The functions hold bare pointers to the library and the font, so they must not outlive this
    // rasteriser. Each call leaves the font at the size it measured.
    const TtfLibrary* ttf = ttf_;
    TextMetrics m;
    m.width = [ttf, font](std::string_view text, int size) {
        ttf->SetFontSize(font, size);
        // The view may not end in a zero byte, which SizeUTF8 needs. If measuring fails the width
        // counts as 0, so the text passes as fitting.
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

FittedText TextRasteriser::fit(std::string_view text, int pixelSize, bool bold, int wrapPixels,
                               int heightPixels) {
    TTF_Font* font = bold ? bold_ : regular_;
    if (!font) return {};
    // The floor is half the size but at least 4: 20 may shrink to 10, and 6 only to 4.
    return fitText(text, pixelSize, std::max(4, pixelSize / 2), wrapPixels, heightPixels,
                   metrics(font));
}

int TextRasteriser::sizeOnLines(std::string_view text, int pixelSize, bool bold, int wrapPixels,
                                int heightPixels) {
    TTF_Font* font = bold ? bold_ : regular_;
    if (!font) return pixelSize;
    return rh::sizeOnLines(text, pixelSize, std::max(4, pixelSize / 2), wrapPixels, heightPixels,
                           metrics(font));
}

RasterisedText TextRasteriser::rasterise(const TextRequest& r) {
    RasterisedText out;
    TTF_Font* font = r.bold ? bold_ : regular_;
    if (!font || r.text.empty()) return out;
    FittedText f = fit(r.text, r.pixelSize, r.bold, r.wrapPixels, r.heightPixels);
    out.size = f.size;
    out.lines = f.lineCount;
    // Text made only of spaces ends here, with its size and line count filled in but no pixels.
    if (f.lines.empty()) return out;
    // Fitting left the font at whatever size it measured last, so the chosen size is set again.
    ttf_->SetFontSize(font, f.size);
    ttf_->SetFontWrappedAlign(font, r.align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                    : r.align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                  : TTF_WRAPPED_ALIGN_CENTER);
    // Lines are broken already: the renderer only breaks at the newlines.
    SDL_Surface* s =
        ttf_->RenderUTF8_Blended_Wrapped(font, f.lines.c_str(), SDL_Color{255, 255, 255, 255}, 0);
    if (!s) return out;
    // In this format alpha is the top byte of each 32-bit pixel, which the shift by 24 below
    // relies on.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    if (!argb) return out;
    // Coverage is the alpha channel.
    out.width = argb->w;
    out.height = argb->h;
    out.coverage.resize(static_cast<std::size_t>(argb->w) * argb->h);
    for (int y = 0; y < argb->h; ++y) {
        // The pitch is in bytes and may include padding at the row's end; the output rows are
        // exactly argb->w bytes apart.
        const auto* row = static_cast<const Uint32*>(argb->pixels) +
                          static_cast<std::ptrdiff_t>(y) * argb->pitch / 4;
        for (int x = 0; x < argb->w; ++x)
            out.coverage[static_cast<std::size_t>(y) * argb->w + x] =
                static_cast<unsigned char>(row[x] >> 24);
    }
    SDL_FreeSurface(argb);
    return out;
}

}  // namespace rh
