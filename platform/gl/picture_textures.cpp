#include "platform/gl/picture_textures.hpp"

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
    if (e.picture.lock() != picture) {
        if (e.id) glDeleteTextures(1, &e.id);
        TextureUpload u;
        u.width = picture->width;
        u.height = picture->height;
        u.pixels = picture->rgba.data();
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
