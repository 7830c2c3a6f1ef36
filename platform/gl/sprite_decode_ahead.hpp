// Sprites decoded on a worker thread while the window and the GL driver start, so the first frame
// does not wait for them: the sprite library takes a picture from here instead of decoding it.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace rh {

// A sprite's picture as the library uploads it: RGBA32, premultiplied by alpha.
struct DecodedSprite {
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> rgba{nullptr, SDL_FreeSurface};
    bool opaque = false;  // no pixel lets anything show through
    std::string why;      // when rgba is null
};

// "<folder>/<name>.png" for a plain name, the path itself for an absolute one; empty for a name
// that would reach outside the folder.
std::filesystem::path spritePath(const std::filesystem::path& folder, const std::string& name);
// Reads and converts one sprite (no GL needed, any thread).
DecodedSprite decodeSprite(const std::filesystem::path& path);

class SpriteDecodeAhead {
  public:
    SpriteDecodeAhead(std::filesystem::path folder, std::vector<std::string> names);
    ~SpriteDecodeAhead();
    SpriteDecodeAhead(const SpriteDecodeAhead&) = delete;
    SpriteDecodeAhead& operator=(const SpriteDecodeAhead&) = delete;

    // The named sprite once decoded (waits for the worker); nothing when it was not asked for or
    // was taken already.
    std::optional<DecodedSprite> take(const std::string& name);

  private:
    std::unordered_map<std::string, DecodedSprite> decoded_;
    std::thread worker_;
};

}  // namespace rh
