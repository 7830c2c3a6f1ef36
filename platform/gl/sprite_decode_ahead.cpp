#include "platform/gl/sprite_decode_ahead.hpp"

#include "platform/sdl/image_library.hpp"

namespace rh {
namespace {

// Premultiplies an RGBA32 surface in place; true when every pixel is opaque.
bool premultiply(SDL_Surface* rgba) {
    bool opaque = true;
    for (int y = 0; y < rgba->h; ++y) {
        auto* p = static_cast<Uint8*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x, p += 4) {
            const unsigned a = p[3];
            if (a == 255) continue;
            opaque = false;
            for (int c = 0; c < 3; ++c) p[c] = static_cast<Uint8>((p[c] * a + 127) / 255);
        }
    }
    return opaque;
}

}  // namespace

std::filesystem::path spritePath(const std::filesystem::path& folder, const std::string& name) {
    std::filesystem::path p(name);
    if (p.is_absolute()) return p;
    // Plain names only: no folders, so a sprite name cannot reach outside the sprites folder.
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
        name == "." || name == "..")
        return {};
    return folder / (p.has_extension() ? name : name + ".png");
}

DecodedSprite decodeSprite(const std::filesystem::path& path) {
    DecodedSprite d;
    d.why = "not a plain name";
    SDL_Surface* surface = path.empty() ? nullptr : loadPicture(path, &d.why);
    if (!surface) return d;
    // PNG pictures come as RGBA32 already.
    if (surface->format->format == SDL_PIXELFORMAT_RGBA32) {
        d.rgba.reset(surface);
    } else {
        d.rgba.reset(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0));
        SDL_FreeSurface(surface);
    }
    if (!d.rgba) {
        d.why = "its pixels cannot be made a texture";
        return d;
    }
    d.opaque = premultiply(d.rgba.get());
    return d;
}

SpriteDecodeAhead::SpriteDecodeAhead(std::filesystem::path folder, std::vector<std::string> names) {
    for (const std::string& name : names) decoded_[name];  // the worker only fills the slots
    worker_ = std::thread([this, folder = std::move(folder)] {
        for (auto& [name, sprite] : decoded_) sprite = decodeSprite(spritePath(folder, name));
        SDL_TLSCleanup();  // SDL's per-thread error message, for a thread SDL did not start
    });
}

SpriteDecodeAhead::~SpriteDecodeAhead() {
    if (worker_.joinable()) worker_.join();
}

std::optional<DecodedSprite> SpriteDecodeAhead::take(const std::string& name) {
    if (worker_.joinable()) worker_.join();
    auto it = decoded_.find(name);
    if (it == decoded_.end()) return std::nullopt;
    DecodedSprite d = std::move(it->second);
    decoded_.erase(it);
    return d;
}

}  // namespace rh
