// Material textures by name: generated on first use (see procedural_textures.hpp), repeating and
// mipmapped. An unknown name draws the plain material colour and is logged once.
#pragma once

#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

namespace rh {

class TextureLibrary {
  public:
    TextureLibrary() = default;
    ~TextureLibrary();
    TextureLibrary(const TextureLibrary&) = delete;
    TextureLibrary& operator=(const TextureLibrary&) = delete;

    GLuint white();
    // The texture for a material's texture name; white for an empty or unknown name.
    GLuint get(const std::string& name);
    // Whether the named texture has texels to see through, so what shows it is drawn blended
    // (false when unknown).
    bool seeThrough(const std::string& name) const;

  private:
    struct Entry {
        GLuint id = 0;  // 0 marks a name already reported unknown
        bool seeThrough = false;
    };
    GLuint white_ = 0;
    std::unordered_map<std::string, Entry> byName_;
};

}  // namespace rh
