// The first frame's texts set on a worker thread while the window and the GL driver start: the
// worker starts SDL2_ttf, opens the fonts and rasterises the texts asked for, and the text cache
// takes the fonts and the coverage from here instead of doing it on the first frame.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/gl/text_rasteriser.hpp"

namespace rh {

class TextRasterAhead {
  public:
    TextRasterAhead(std::filesystem::path assetsRoot, std::vector<TextRequest> requests);
    ~TextRasterAhead();
    TextRasterAhead(const TextRasterAhead&) = delete;
    TextRasterAhead& operator=(const TextRasterAhead&) = delete;

    // These wait for the worker. The fonts, open, or null when the worker could not open them
    // (the cache then opens them itself and says why it cannot).
    std::unique_ptr<TextRasteriser> takeRasteriser();
    // The texts by their cache key.
    std::unordered_map<std::string, RasterisedText> takeTexts();

  private:
    void wait();

    std::unique_ptr<TextRasteriser> fonts_;
    std::unordered_map<std::string, RasterisedText> texts_;
    std::thread worker_;
};

}  // namespace rh
