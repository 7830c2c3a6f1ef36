/*
 * Makes GL textures from generated pixels the first time a name is asked for and keeps them, with
 * their transparency flag, until the library is destroyed. get() fills the map that seeThrough()
 * reads, so a name has to go through get() before its flag means anything.
 */
#include "platform/gl/texture_library.hpp"

#include "engine/core/log.hpp"
#include "platform/gl/gl_texture.hpp"
#include "platform/gl/procedural_textures.hpp"

namespace rh {

TextureLibrary::~TextureLibrary() {
    if (white_) glDeleteTextures(1, &white_);
    for (auto& [name, e] : byName_)
        if (e.id) glDeleteTextures(1, &e.id);
}

GLuint TextureLibrary::white() {
    if (!white_) {
        static const unsigned char kWhite[4] = {255, 255, 255, 255};
        TextureUpload u;
        u.width = u.height = 1;
        u.pixels = kWhite;
        u.repeat = true;
        white_ = uploadTexture(u);
    }
    return white_;
}

GLuint TextureLibrary::get(const std::string& name) {
    if (name.empty()) return white();
    auto it = byName_.find(name);
    if (it == byName_.end()) {
        Entry e;
        if (auto pixels = generateTexture(name)) {
            TextureUpload u;
            u.width = pixels->width;
            u.height = pixels->height;
            u.pixels = pixels->rgba.data();
            u.repeat = true;
            u.mipmaps = true;
            e.id = uploadTexture(u);
            // Looks at the alpha bytes, at 3, 7, 11 and so on, and stops at the first one below
            // 255.
            for (std::size_t i = 3; i < pixels->rgba.size() && !e.seeThrough; i += 4)
                e.seeThrough = pixels->rgba[i] < 255;
        } else {
            Log::warning("no texture named '" + name + "'; drawing the material colour");
        }
        // Failures are stored too, so an unknown name is neither generated nor logged again.
        it = byName_.emplace(name, e).first;
    }
    // The entry keeps id 0 instead of a copy of the white texture's id, so the destructor deletes
    // that texture once.
    return it->second.id ? it->second.id : white();
}

bool TextureLibrary::seeThrough(const std::string& name) const {
    auto it = byName_.find(name);
    return it != byName_.end() && it->second.seeThrough;
}

}  // namespace rh
