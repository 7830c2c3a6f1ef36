// Pictures for UI images by sprite name, loaded on first use with SDL2_image: a plain name is
// "<sprites folder>/<name>.png" (the pictures tools/generate_art.py writes); an absolute path is
// read as it stands (downloaded pictures in the data folder). A sprite that cannot be read draws
// as a plain rectangle and is logged once.
#pragma once

#include <epoxy/gl.h>

#include <filesystem>
#include <string>
#include <unordered_map>

namespace rh {

struct SpriteTexture {
    GLuint id = 0;
    int width = 0, height = 0;
};

class SpriteLibrary {
  public:
    explicit SpriteLibrary(std::filesystem::path folder) : folder_(std::move(folder)) {}
    ~SpriteLibrary();
    SpriteLibrary(const SpriteLibrary&) = delete;
    SpriteLibrary& operator=(const SpriteLibrary&) = delete;

    // Null when the sprite cannot be read.
    const SpriteTexture* get(const std::string& name);

  private:
    std::filesystem::path pathFor(const std::string& name) const;
    std::filesystem::path folder_;
    std::unordered_map<std::string, SpriteTexture> byName_;  // id 0: reported missing
};

}  // namespace rh
