#include "platform/gl/sprite_library.hpp"

#include "engine/core/log.hpp"
#include "platform/gl/gl_texture.hpp"
#include "platform/sdl/image_library.hpp"

namespace rh {

SpriteLibrary::~SpriteLibrary() {
    for (auto& [name, s] : byName_)
        if (s.id) glDeleteTextures(1, &s.id);
}

std::filesystem::path SpriteLibrary::pathFor(const std::string& name) const {
    std::filesystem::path p(name);
    if (p.is_absolute()) return p;
    // Plain names only: no folders, so a sprite name cannot reach outside the sprites folder.
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
        name == "." || name == "..")
        return {};
    return folder_ / (p.has_extension() ? name : name + ".png");
}

const SpriteTexture* SpriteLibrary::get(const std::string& name) {
    auto it = byName_.find(name);
    if (it == byName_.end()) {
        SpriteTexture s;
        std::filesystem::path path = pathFor(name);
        std::string why = "not a plain name";
        SDL_Surface* surface = path.empty() ? nullptr : loadPicture(path, &why);
        if (surface) {
            s.id = uploadSurface(surface, true, &s.width, &s.height);
            SDL_FreeSurface(surface);
            why = "its pixels cannot be made a texture";
        }
        if (!s.id)
            Log::warning("cannot read sprite '" + name + "': " + why +
                         "; drawing a plain rectangle");
        it = byName_.emplace(name, s).first;
    }
    return it->second.id ? &it->second : nullptr;
}

}  // namespace rh
