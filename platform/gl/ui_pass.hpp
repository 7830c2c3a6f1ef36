// Draws the UI over the 3D view in uiDrawOrder: images (colour times the opacity of their groups,
// sprite or plain, nine-sliced or filled, turned by their object's z rotation), polylines and
// labels (fitted to their rectangle, aligned in it, vertically centred; bold inside buttons),
// then the keyboard focus outline and the frame-time overlay.
//
// Cost: sprites share atlas pages and texts one coverage atlas, so consecutive pictures (or texts)
// batch into one draw; a batch ends where the texture, the blending or the program changes
// (plain rectangles have a program without a texture: a software rasteriser pays for every fetch
// a shader makes on every pixel).
// Large opaque images are drawn without blending, and when one covers the whole window nothing
// drawn before it is drawn at all: the renderer then skips the 3D view too (see prepare). Elements
// wholly outside the window are skipped.
#pragma once

#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gl/gl_program.hpp"
#include "platform/gl/picture_textures.hpp"
#include "platform/gl/sprite_library.hpp"
#include "platform/gl/text_cache.hpp"
#include "platform/gl/ui_geometry.hpp"
#include "platform/gl/ui_work_ahead.hpp"
#include "platform/window/canvas_viewport.hpp"

namespace rh {

class ProgramBinaryCache;

class World;
class SceneObject;
class UiLabel;

// How a label is set at a window scale: the pixel size asked for, the box its lines must fit
// (its rectangle less a margin on the left and right) and the weight.
struct LabelSetting {
    int pixelSize = 0, wrapPixels = 0, heightPixels = 0;
    float margin = 0;  // canvas units kept clear on the left and right
    bool bold = false;
};
LabelSetting labelSetting(const SceneObject& obj, const UiLabel& label, float scale);
// The texts of the labels a frame at this viewport would show, as the text cache is asked for
// them (lays the screen-space UI out against the viewport's window, as a frame does).
std::vector<TextRequest> shownLabelTexts(World& world, const CanvasViewport& viewport);

class UiPass {
  public:
    explicit UiPass(const std::filesystem::path& assetsRoot);
    ~UiPass();
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    // Builds the shaders (through the cache, which may be null) and opens the fonts, or takes
    // them from `ahead`; false with *error when either fails.
    bool init(std::string* error, const ProgramBinaryCache* programCache = nullptr,
              UiWorkAhead ahead = {});
    // Gathers this frame's UI and uploads the pictures and text it shows for the first time. True
    // when an opaque image covers the whole window: whatever would be drawn before it, the 3D
    // view included, cannot be seen.
    bool prepare(World& world, const CanvasViewport& viewport);
    // Draws what prepare gathered. `focused` gets an outline; `overlay` (may be null) is drawn in
    // the window's top-left corner.
    void draw(const SceneObject* focused, const std::string* overlay, int& drawCalls);
    TextCache& texts() { return text_; }
    SpriteLibrary& sprites() { return sprites_; }

    // Where each label's text went in the last draw(), kept while recording is on (checks that
    // every text fits its box in every language).
    struct DrawnLabel {
        const SceneObject* object = nullptr;
        std::string text;
        int pixelSize = 0, wrapPixels = 0;  // as asked of the text cache
        bool bold = false;
        CanvasRect box, drawn;  // canvas units
        float shownSize = 0;    // the size the text was set at after fitting, in canvas units
        int lines = 0;
    };
    void recordLabels(bool on) { recordLabels_ = on; }
    const std::vector<DrawnLabel>& drawnLabels() const { return drawnLabels_; }

  private:
    struct Item {
        SceneObject* object;
        float alpha;
    };
    enum Program { Plain, Textured };
    // Sets the texture (a sprite's, a picture's or the text atlas) and blending of what follows,
    // ending the batch when they change.
    void use(GLuint texture, bool blend);
    void usePlain(bool blend);
    void flush();
    void drawImage(const SceneObject& obj, float alpha);
    void drawPolyline(const SceneObject& obj, float alpha);
    void drawLabel(const SceneObject& obj, float alpha);
    void drawOverlay(const std::string& text);
    bool visible(const CanvasRect& r) const;
    bool coversWindow(const SceneObject& obj, float alpha);
    // Works out the shared factor of each text group's labels (see UiTextGroup) for this frame.
    // `order`: the frame's UI objects in draw order.
    void fitTextGroups(const std::vector<SceneObject*>& order, float scale);
    // labelSetting with the label's text group applied.
    LabelSetting settingOf(const SceneObject& obj, const UiLabel& label, float scale) const;

    std::filesystem::path assetsRoot_;
    GlProgram programs_[2];
    GLint scaleUniforms_[2] = {-1, -1};
    Program program_ = Textured, boundProgram_ = Textured;
    GLuint vao_ = 0, vbo_ = 0;
    GLuint texture_ = 0;
    bool blend_ = true;
    int* drawCalls_ = nullptr;
    CanvasViewport viewport_;
    Vec2 screenHalf_;  // half the window in canvas units
    std::vector<Item> items_;
    std::size_t firstItem_ = 0;       // the covering image, or 0
    std::vector<UiVertex> vertices_;  // the batch; capacity kept between frames
    std::string scene_;               // the scene of the last frame prepared
    bool firstOfScene_ = false;       // until the first frame of a newly loaded scene is drawn
    std::unordered_map<const SceneObject*, float> groupFactors_;  // by label object, this frame
    bool recordLabels_ = false;
    std::vector<DrawnLabel> drawnLabels_;
    SpriteLibrary sprites_;
    PictureTextures pictures_;  // UiImage::picture, uploaded on first draw
    TextCache text_;
};

}  // namespace rh
