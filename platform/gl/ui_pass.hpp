// Draws the UI over the 3D view in uiDrawOrder: images (colour times the opacity of their groups,
// sprite or plain, filled by their fill amount) and labels (text aligned in the rectangle,
// wrapped at its width, made smaller until its words fit the width and its lines the height,
// vertically centred; bold inside buttons), then the keyboard focus outline and the frame-time
// overlay. Quads are batched until the texture changes.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/ui/ui_rect.hpp"
#include "platform/gl/gl_program.hpp"
#include "platform/gl/sprite_library.hpp"
#include "platform/gl/text_cache.hpp"
#include "platform/gl/ui_geometry.hpp"
#include "platform/window/canvas_viewport.hpp"

namespace rh {

class ProgramBinaryCache;

class World;
class SceneObject;

class UiPass {
  public:
    explicit UiPass(const std::filesystem::path& assetsRoot);
    ~UiPass();
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    // Builds the shader (through the cache, which may be null) and opens the fonts; false with
    // *error when either fails.
    bool init(std::string* error, const ProgramBinaryCache* programCache = nullptr);
    // `focused` gets an outline; `overlay` (may be null) is drawn in the window's top-left corner.
    void draw(World& world, const CanvasViewport& viewport, const SceneObject* focused,
              const std::string* overlay, int& drawCalls);
    TextCache& texts() { return text_; }

    // Where each label's text went in the last draw(), kept while recording is on (checks that
    // every text fits its box in every language).
    struct DrawnLabel {
        const SceneObject* object = nullptr;
        std::string text;
        int pixelSize = 0, wrapPixels = 0;  // as asked of the text cache
        bool bold = false;
        CanvasRect box, drawn;  // canvas units
    };
    void recordLabels(bool on) { recordLabels_ = on; }
    const std::vector<DrawnLabel>& drawnLabels() const { return drawnLabels_; }

  private:
    void useTexture(GLuint id);
    void flush();
    void drawLabel(const SceneObject& obj, float alpha);
    void drawOverlay(const std::string& text);

    std::filesystem::path assetsRoot_;
    GlProgram program_;
    GLint scaleUniform_ = -1;
    GLuint vao_ = 0, vbo_ = 0, white_ = 0;
    GLuint texture_ = 0;
    int* drawCalls_ = nullptr;
    CanvasViewport viewport_;
    std::vector<UiVertex> vertices_;  // the batch; capacity kept between frames
    SpriteLibrary sprites_;
    TextCache text_;
    bool recordLabels_ = false;
    std::vector<DrawnLabel> drawnLabels_;
};

}  // namespace rh
