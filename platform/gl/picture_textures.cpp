/*
 * Keeps one mipmapped texture per picture, its colours multiplied by alpha on a copy before
 * upload. Entries are keyed by address, and a weak reference tells a living picture from a new one
 * at the same address. dropUnused frees the textures of pictures that are gone; the GL context
 * must be current for that and for destruction.
 */
#include "platform/gl/picture_textures.hpp"

#include <vector>

#include "platform/gl/gl_texture.hpp"

namespace rh {

PictureTextures::~PictureTextures() {
    for (auto& [key, e] : byPicture_)
        if (e.id) glDeleteTextures(1, &e.id);
}

GLuint PictureTextures::get(const PicturePtr& picture) {
    if (!picture || picture->empty() ||
        picture->rgba.size() < static_cast<std::size_t>(picture->width) * picture->height * 4)
        return 0;
    Entry& e = byPicture_[picture.get()];
    // True for a new entry and for a reused address. A failed upload is stored as 0 and not tried
    // again while the picture lives.
    if (e.picture.lock() != picture) {
        if (e.id) glDeleteTextures(1, &e.id);
        // Colour 200 at alpha 128 becomes (25600 + 127) / 255 = 100; alpha itself is kept.
        std::vector<std::uint8_t> premultiplied(picture->rgba.begin(), picture->rgba.end());
        for (std::size_t i = 0; i + 3 < premultiplied.size(); i += 4)
            for (int k = 0; k < 3; ++k)
                premultiplied[i + k] = static_cast<std::uint8_t>(
                    (premultiplied[i + k] * premultiplied[i + 3] + 127) / 255);
        TextureUpload u;
        u.width = picture->width;
        u.height = picture->height;
        u.pixels = premultiplied.data();
        u.mipmaps = true;  // pictures are often drawn smaller than they are
        e.id = uploadTexture(u);
        e.picture = picture;
    }
    return e.id;
}

void PictureTextures::dropUnused() {
    std::erase_if(byPicture_, [](auto& item) {
        if (!item.second.picture.expired()) return false;
        if (item.second.id) glDeleteTextures(1, &item.second.id);
        return true;
    });
}

}  // namespace rh
