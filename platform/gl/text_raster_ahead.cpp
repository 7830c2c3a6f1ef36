#include "platform/gl/text_raster_ahead.hpp"

#include <SDL.h>

#include <utility>

namespace rh {

TextRasterAhead::TextRasterAhead(std::filesystem::path assetsRoot,
                                 std::vector<TextRequest> requests) {
    worker_ = std::thread([this, root = std::move(assetsRoot), requests = std::move(requests)] {
        auto fonts = std::make_unique<TextRasteriser>();
        std::string ignored;  // the cache reports it when it opens the fonts itself
        if (fonts->open(regularFontFile(root), boldFontFile(root), &ignored)) {
            for (const TextRequest& asked : requests) {
                const TextRequest r = normalised(asked);
                std::string key;
                appendTextKey(key, r.text, r.pixelSize, r.bold, r.wrapPixels, r.align,
                              r.heightPixels);
                if (!texts_.count(key)) texts_.emplace(std::move(key), fonts->rasterise(r));
            }
            fonts_ = std::move(fonts);
        } else {
            fonts.reset();
        }
        // SDL keeps an error message per thread; a thread it did not start must let it go.
        SDL_TLSCleanup();
    });
}

TextRasterAhead::~TextRasterAhead() {
    wait();
}

void TextRasterAhead::wait() {
    if (worker_.joinable()) worker_.join();
}

std::unique_ptr<TextRasteriser> TextRasterAhead::takeRasteriser() {
    wait();
    return std::move(fonts_);
}

std::unordered_map<std::string, RasterisedText> TextRasterAhead::takeTexts() {
    wait();
    return std::move(texts_);
}

}  // namespace rh
