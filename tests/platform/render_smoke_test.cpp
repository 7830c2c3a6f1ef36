// The GL renderer against a real context (SDL's offscreen driver: EGL on Mesa's llvmpipe). Skips
// when no GL 3.3 context can be created on this machine.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "engine/core/log.hpp"
#include "engine/render/render_components.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/widgets.hpp"
#include "platform/gl/gl_renderer.hpp"
#include "platform/gl/screenshot_service.hpp"
#include "platform/gl/text_cache.hpp"
#include "platform/gl/ui_pass.hpp"
#include "platform/window/sdl_window.hpp"
#include "tests/support/offscreen_window_test.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

// Pixels are three bytes with no padding between rows: at width 1280, pixel (2, 1) starts at (1280
// + 2) * 3 = 3846. at() checks no range, and a picture that could not be read has zero sizes and
// an empty rgb.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;  // top-down rows
    const unsigned char* at(int x, int y) const {
        return &rgb[static_cast<std::size_t>((y * width + x) * 3)];
    }
};

// Reads a written screenshot back, so the PNG itself is checked too.
Picture readPng(const std::filesystem::path& path) {
    Picture p;
    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    if (!loaded) return p;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(loaded);
    p.width = s->w;
    p.height = s->h;
    // Rows are copied one at a time because a surface's pitch may exceed its width times three,
    // and those spare bytes must stay out of rgb.
    for (int y = 0; y < s->h; ++y) {
        auto* row = static_cast<unsigned char*>(s->pixels) + y * s->pitch;
        p.rgb.insert(p.rgb.end(), row, row + s->w * 3);
    }
    SDL_FreeSurface(s);
    return p;
}

// Mean of the squares minus square of the mean, over the bytes of the three channels together. One
// grey throughout gives 0; half 0 and half 255 gives 32512.5 - 16256.25 = 16256.25. An empty
// picture gives 0 / 0, a NaN, which fails the comparisons it is used in.
double variance(const Picture& p) {
    double sum = 0, sq = 0;
    for (unsigned char c : p.rgb) {
        sum += c;
        sq += static_cast<double>(c) * c;
    }
    double n = static_cast<double>(p.rgb.size());
    return sq / n - (sum / n) * (sum / n);
}

// Average distance per channel byte, from 0 for equal pictures to 255. The loop runs over a's
// bytes, so b must be at least as large.
double meanDifference(const Picture& a, const Picture& b) {
    double d = 0;
    for (std::size_t i = 0; i < a.rgb.size(); ++i) d += std::abs(a.rgb[i] - b.rgb[i]);
    return d / static_cast<double>(a.rgb.size());
}

rh::SceneObject& stretchedCanvas(rh::World& w) {
    auto& canvas = w.createUiObject("Canvas");
    canvas.add<rh::UiCanvas>();
    canvas.ui().anchorMin = {0, 0};
    canvas.ui().anchorMax = {1, 1};
    canvas.ui().size = {0, 0};
    return canvas;
}

// The names matter beyond this function: the still-frame test finds Canvas, Background, Coin and
// Title by them.
void buildUiScene(rh::World& w) {
    auto& canvas = stretchedCanvas(w);
    auto& bg = w.createUiObject("Background", &canvas);
    bg.ui().anchorMin = {0, 0};
    bg.ui().anchorMax = {1, 1};
    bg.ui().size = {0, 0};
    bg.add<rh::UiImage>().colour = {0.13f, 0.17f, 0.22f, 1};
    auto& coin = w.createUiObject("Coin", &canvas);
    coin.ui().anchoredPosition = {-300, 100};
    coin.ui().size = {128, 128};
    coin.add<rh::UiImage>().sprite = "coin";
    auto& ring = w.createUiObject("Timer", &canvas);
    ring.ui().anchoredPosition = {300, 100};
    ring.ui().size = {160, 160};
    auto& fill = ring.add<rh::UiImage>();
    fill.sprite = "circle";
    fill.colour = {0.95f, 0.7f, 0.2f, 1};
    fill.fill = rh::UiImage::Fill::Radial;
    fill.fillAmount = 0.6f;
    auto& title = w.createUiObject("Title", &canvas);
    title.ui().anchoredPosition = {0, -150};
    title.ui().size = {800, 120};
    title.add<rh::UiLabel>().text = "Ridge Haul";
}

// Returns the renderer rather than the object, which callers still reach through object(). Each
// call makes a mesh of its own, even for equal sizes, and the mesh cache test counts on that.
rh::MeshRenderer& box(rh::World& w, const char* name, rh::Vec3 at, rh::Vec3 size, rh::Colour c,
                      const char* texture = "") {
    auto& o = w.createObject(name);
    o.setWorldPosition(at);
    auto& r = o.add<rh::MeshRenderer>();
    r.mesh = rh::makeBoxMesh(size);
    r.materials[0].colour = c;
    r.materials[0].texture = texture;
    return r;
}

// Camera at the origin looking down +z; boxes in front of it.
void build3dScene(rh::World& w) {
    auto& cam = w.createObject("Camera");
    cam.setWorldPosition({0, 3, -10});
    cam.setWorldEuler({10, 0, 0});
    // Layer 25 is drawn up to 8 units from the camera. None of the boxes below is put on it; the
    // culling test adds one that is.
    cam.add<rh::Camera>().layerCullDistances[25] = 8;
    auto& sun = w.createObject("Sun");
    sun.setWorldEuler({50, 30, 0});
    sun.add<rh::DirectionalLight>();
    box(w, "Ground", {0, -0.5f, 10}, {40, 1, 40}, {1, 1, 1, 1}, "checker");
    box(w, "Road", {0, 0.05f, 10}, {6, 0.1f, 40}, {1, 1, 1, 1}, "road");
    box(w, "Red", {-3, 1, 4}, {2, 2, 2}, {0.85f, 0.25f, 0.2f, 1});
    box(w, "Blue", {3, 1, 6}, {2, 2, 2}, {0.2f, 0.35f, 0.85f, 1});
}

class RenderSmoke : public OffscreenWindowTest {
  protected:
    void SetUp() override {
        OffscreenWindowTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so without this check the
        // code below would still run after the skip.
        if (IsSkipped()) return;
        std::string error;
        renderer = rh::GlRenderer::create(RH_TEST_ASSETS_DIR, &error);
        ASSERT_TRUE(renderer) << error;
        renderer->setViewport(window->viewport());
    }
    // Renders the world as a frame would and reads the screenshot back.
    Picture shoot(rh::World& w, const char* name) {
        // The world is attached for one frame and detached again, so a test that runs further
        // frames itself must call setRenderer once more.
        w.setRenderer(renderer.get());
        w.frame(1.f / 60);
        w.setRenderer(nullptr);
        std::string error;
        auto path = dir.path() / name;
        EXPECT_TRUE(renderer->saveScreenshot(path, &error)) << error;
        return readPng(path);
    }
    TempDir dir;
    std::unique_ptr<rh::GlRenderer> renderer;
};

TEST_F(RenderSmoke, UiAndSceneDrawDistinctNonBlankFrames) {
    rh::World ui;
    buildUiScene(ui);
    Picture a = shoot(ui, "ui.png");
    rh::World scene;
    build3dScene(scene);
    Picture b = shoot(scene, "scene.png");

    ASSERT_EQ(a.width, 1280);
    ASSERT_EQ(a.height, 720);
    ASSERT_EQ(b.width, 1280);
    EXPECT_GT(variance(a), 50.0);
    EXPECT_GT(variance(b), 50.0);
    EXPECT_GT(meanDifference(a, b), 10.0);
    // The counters are those of the latest frame, the 3D scene, where four boxes need at least
    // four calls.
    EXPECT_TRUE(renderer->stats().cameraFound);
    EXPECT_GE(renderer->stats().drawCalls, 4);
}

TEST_F(RenderSmoke, SceneFollowsTheCameraLightAndLayerCulling) {
    rh::World w;
    build3dScene(w);
    Picture before = shoot(w, "before.png");
    // Screen right is the camera's right (-x): the red box at x = -3 shows on the right half,
    // the blue one at x = +3 on the left. Its faces towards and away from the sun differ.
    int redLeft = 0, redRight = 0, blueLeft = 0;
    // The extremes start the wrong way round so that the first red pixel sets both. With no red
    // pixel they stay 255 and 0, and the shading check fails.
    int darkest = 255, brightest = 0;
    for (int y = 0; y < before.height; ++y)
        for (int x = 0; x < before.width; ++x) {
            const unsigned char* p = before.at(x, y);
            bool left = x < before.width / 2;
            // A pixel counts as red when red is more than twice green and twice blue. The
            // material's 0.85 to 0.25 and 0.2 is 3.4 and 4.25 times, a ratio that dimming the
            // channels alike keeps; the floor of 30 leaves out near-black pixels, where ratios
            // mean little.
            if (p[0] > 30 && p[0] > 2 * p[1] && p[0] > 2 * p[2]) {
                (left ? redLeft : redRight)++;
                darkest = std::min<int>(darkest, p[0]);
                brightest = std::max<int>(brightest, p[0]);
            }
            if (left && p[2] > 30 && p[2] > 2 * p[0] && p[2] > 2 * p[1]) ++blueLeft;
        }
    EXPECT_GT(redRight, 1000);
    EXPECT_EQ(redLeft, 0);
    EXPECT_GT(blueLeft, 1000);
    EXPECT_GT(brightest, darkest * 3 / 2) << "faces are not shaded by the light";

    // A box on layer 25 beyond its cull distance is not drawn; nearer it is.
    auto& far = box(w, "FarProp", {0, 1, 2}, {1.5f, 1.5f, 1.5f}, {1, 1, 0, 1});
    // The limit set in build3dScene for this layer is 8 units, so the two positions used here lie
    // on either side of it; both pictures are compared with the one taken before the box existed.
    far.object().setLayer(25);
    far.object().setWorldPosition({0, 2, 5});  // 15 units from the camera
    Picture culled = shoot(w, "culled.png");
    far.object().setWorldPosition({0, 2, -3});  // 7 units
    Picture drawn = shoot(w, "drawn.png");
    EXPECT_LT(meanDifference(before, culled), 0.5);
    EXPECT_GT(meanDifference(before, drawn), 1.0);
}

// A frame that would look like the last one is not drawn again (a still menu costs next to
// nothing), while any change to what is shown is; a screenshot always draws, so it shows the
// world as it stands even after frames were skipped.
TEST_F(RenderSmoke, AStillFrameIsDrawnOnceAndEveryChangeIsDrawn) {
    rh::World w;
    build3dScene(w);
    buildUiScene(w);
    auto* label = w.find("Title")->get<rh::UiLabel>();
    auto* coin = w.find("Coin")->get<rh::UiImage>();
    auto* red = w.find("Red")->get<rh::MeshRenderer>();
    rh::SceneObject& camera = *w.find("Camera");
    auto& group = w.find("Canvas")->add<rh::UiOpacityGroup>();
    w.setRenderer(renderer.get());
    auto drawn = [&] {
        w.frame(1.f / 60);
        return renderer->stats().drawn;
    };
    EXPECT_TRUE(drawn());
    EXPECT_FALSE(drawn());
    EXPECT_FALSE(drawn());

    // The changes build on each other in table order, each from a settled frame: the frame right
    // after a change must draw and the one after that must not. An entry therefore has to alter
    // the state left before it or ask for a redraw.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"label text", [&] { label->text = "Ridge Haul!"; }},
        {"image colour", [&] { coin->colour.g = 0.5f; }},
        {"image fill", [&] { coin->fillAmount = 0.5f; }},
        {"opacity", [&] { group.alpha = 0.9f; }},
        {"ui rect", [&] { w.find("Coin")->ui().anchoredPosition.x += 4; }},
        {"camera",
         [&] {
             camera.setWorldPosition(camera.worldPosition() + rh::Vec3{0.1f, 0, 0});
         }},
        {"material", [&] { red->materials[0].colour.r = 0.5f; }},
        {"texture scroll",
         [&] {
             red->materials[0].setTextureOffset("_MainTex", {0.1f, 0});
         }},
        {"object switched off", [&] { w.find("Blue")->setActive(false); }},
        {"redraw asked for", [&] { w.requestRedraw(); }},
    };
    for (auto& [what, change] : changes) {
        change();
        EXPECT_TRUE(drawn()) << what;
        EXPECT_FALSE(drawn()) << what;
    }

    w.find("Background")->setActive(false);  // it covers the 3D view
    EXPECT_TRUE(drawn());
    Picture still = shoot(w, "still.png");  // a skipped frame: the last one drawn is kept
    w.setRenderer(renderer.get());
    // No frame runs between this change and the request, so the screenshot can show the green box
    // only if the service draws the world itself.
    red->materials[0].colour = {0.1f, 0.9f, 0.1f, 1};
    rh::ScreenshotService service(*renderer, w);
    std::string error;
    ASSERT_TRUE(service.requestScreenshot(dir.path() / "asked.png", &error)) << error;
    Picture asked = readPng(dir.path() / "asked.png");
    EXPECT_GT(meanDifference(still, asked), 0.3) << "the screenshot shows the change";
    EXPECT_TRUE(drawn()) << "what a screenshot drew was never shown: the next frame draws";
    w.setRenderer(nullptr);
}

TEST_F(RenderSmoke, BadContentDrawsWhatItCanAndIsReportedOnce) {
    rh::World w;
    build3dScene(w);
    box(w, "Marble", {0, 1, 8}, {1, 1, 1}, {0.8f, 0.8f, 0.8f, 1}, "marble");
    auto broken = std::make_shared<rh::Mesh>();
    broken->vertices.resize(3);
    // Three vertices allow indices 0 to 2; the 7 spoils the whole mesh.
    broken->indices = {0, 1, 7};
    w.createObject("Broken").add<rh::MeshRenderer>().mesh = broken;
    auto& canvas = stretchedCanvas(w);
    auto& icon = w.createUiObject("Icon", &canvas);
    icon.add<rh::UiImage>().sprite = "../fonts/LICENSE";
    auto& missing = w.createUiObject("Missing", &canvas);
    missing.add<rh::UiImage>().sprite = "no_such_sprite";

    // Capture has to begin before the first frame, since the reports are expected once across all
    // three.
    rh::LogCapture log;
    w.setRenderer(renderer.get());
    for (int i = 0; i < 3; ++i) w.frame(1.f / 60);
    w.setRenderer(nullptr);
    auto startsWith = [&](const std::string& prefix) {
        int n = 0;
        // A line counts when the prefix sits at its very start; what follows it, such as the
        // reason for a missing file, is left open.
        for (auto& line : log.texts()) n += line.rfind(prefix, 0) == 0;
        return n;
    };
    EXPECT_EQ(log.count("no texture named 'marble'; drawing the material colour"), 1u);
    EXPECT_EQ(log.count("mesh with 3 vertices has an index out of range; not drawn"), 1u);
    EXPECT_EQ(startsWith("cannot read sprite '../fonts/LICENSE': not a plain name"), 1);
    EXPECT_EQ(startsWith("cannot read sprite 'no_such_sprite'"), 1);
    EXPECT_EQ(renderer->stats().drawCalls, 6);  // four boxes, marble, one UI batch
}

// Wrapped text breaks between words, never inside one: a word wider than the wrap width is set
// smaller instead. Words that do not fit one line even a fifth smaller wrap at their size.
TEST_F(RenderSmoke, WrappedTextBreaksBetweenWordsNeverInside) {
    rh::TextCache texts;
    std::string error;
    const auto fonts = std::filesystem::path(RH_TEST_ASSETS_DIR) / "fonts";
    ASSERT_TRUE(texts.open(fonts / "DejaVuSans.ttf", fonts / "DejaVuSans-Bold.ttf", &error));
    const auto centre = rh::TextAlign::Centre;
    // A wrap width of 0 sets the text on one line at its natural width, the measure the narrower
    // widths below are taken from. These pointers are read again after later calls to get, so the
    // cache must keep earlier entries in place.
    const rh::TextTexture* word = texts.get("Achievements", 28, true, 0, centre);
    const rh::TextTexture* words = texts.get("More Games", 28, true, 0, centre);
    ASSERT_TRUE(word && words);

    const rh::TextTexture* narrowWord =
        texts.get("Achievements", 28, true, word->width - 20, centre);
    ASSERT_TRUE(narrowWord);
    EXPECT_LE(narrowWord->width, word->width - 20);
    EXPECT_LE(narrowWord->height, word->height) << "the word was broken over two lines";

    const rh::TextTexture* slightlyNarrow =
        texts.get("More Games", 28, true, words->width - 20, centre);
    ASSERT_TRUE(slightlyNarrow);
    EXPECT_LE(slightlyNarrow->height, words->height) << "a little smaller keeps one line";
    EXPECT_LE(slightlyNarrow->width, words->width - 20);

    // Three fifths of the natural width is out of reach for a text shrunk by a fifth: 200 pixels
    // would shrink to 160, but the limit would be 120. So the text has to break between its words
    // instead.
    const rh::TextTexture* narrowWords =
        texts.get("More Games", 28, true, words->width * 3 / 5, centre);
    ASSERT_TRUE(narrowWords);
    EXPECT_GT(narrowWords->height, words->height * 3 / 2) << "two words wrap at their size";
    EXPECT_EQ(narrowWords->size, 28);
}

TEST_F(RenderSmoke, MeshesLeaveTheCacheWithTheirLastReference) {
    rh::World w;
    build3dScene(w);
    w.setRenderer(renderer.get());
    w.frame(1.f / 60);
    const std::size_t cached = renderer->stats().cachedMeshes;
    EXPECT_EQ(cached, 4u);
    // The world held the last reference to the red box's mesh; the cache must not keep it alive by
    // itself.
    w.destroy(*w.find("Red"));
    // Thirty-one frames in a row contain a sweep wherever the count stood at the start.
    for (int i = 0; i < 31; ++i) w.frame(1.f / 60);  // expired copies are swept every 30 frames
    EXPECT_EQ(renderer->stats().cachedMeshes, cached - 1);
    w.setRenderer(nullptr);
}

TEST_F(RenderSmoke, AMeshOnlyDrawnGivesUpItsGeometryOnceUploadedAndStaysOnScreen) {
    rh::World w;
    build3dScene(w);
    rh::MeshRenderer& red = *w.find("Red")->get<rh::MeshRenderer>();
    // The red box gets a copy marked as not readable, while Blue's mesh keeps its default and
    // shows that other meshes hold on to their vertices.
    auto drawnOnly = std::make_shared<rh::Mesh>(*red.mesh);
    drawnOnly->readable = false;
    red.mesh = drawnOnly;
    // Noted before the first frame, because drawing empties the vertices from which bounds are
    // computed.
    const rh::Vec3 boundsMax = drawnOnly->boundsMax;
    const rh::MeshRef readable = w.find("Blue")->get<rh::MeshRenderer>()->mesh;

    const Picture first = shoot(w, "first.png");
    EXPECT_TRUE(drawnOnly->vertices.empty() && drawnOnly->indices.empty());
    EXPECT_EQ(drawnOnly->boundsMax.y, boundsMax.y) << "its bounds stay";
    EXPECT_FALSE(readable->vertices.empty());
    // Without this the second frame would match the first and be skipped, and equal pictures would
    // prove nothing about the uploaded copy.
    renderer->invalidate();  // drawn again, not the last frame shown again
    const Picture again = shoot(w, "again.png");
    EXPECT_EQ(first.rgb, again.rgb) << "the red box is drawn from its uploaded copy";
}

TEST_F(RenderSmoke, MeshesBeyondSixteenBitIndicesDrawTheirLastVerticesLitAlike) {
    // One lit triangle in front of the camera, in a small mesh and as the last three vertices of
    // one too large for 16-bit indices (the others all collapse to one unseen point).
    auto picture = [&](std::size_t padding) {
        rh::World w;
        auto& cam = w.createObject("Camera");
        cam.setWorldPosition({0, 0, -5});
        cam.add<rh::Camera>();
        auto& sun = w.createObject("Sun");
        sun.setWorldEuler({30, 20, 0});
        sun.add<rh::DirectionalLight>();
        auto mesh = std::make_shared<rh::Mesh>();
        // With 70000 vertices ahead, the triangle uses indices 70000 to 70002. Cut to 16 bits,
        // 70000 becomes 4464, one of the collapsed points, and the triangle would vanish from the
        // picture.
        mesh->vertices.assign(padding, rh::MeshVertex({0, -100, 100}));
        for (rh::Vec3 p : {rh::Vec3{-2, -2, 0}, rh::Vec3{0, 2, 0}, rh::Vec3{2, -2, 0}})
            mesh->vertices.emplace_back(p, rh::Vec3{0.3f, 0.2f, -0.93f});
        const auto first = static_cast<std::uint32_t>(padding);
        mesh->indices = {first, first + 1, first + 2};
        mesh->twoSided = true;
        mesh->computeBounds();
        auto& o = w.createObject("Triangle");
        auto& r = o.add<rh::MeshRenderer>();
        r.mesh = mesh;
        r.materials[0].colour = {0.9f, 0.2f, 0.1f, 1};
        return shoot(w, padding ? "large.png" : "small.png");
    };
    const Picture small = picture(0), large = picture(70000);
    ASSERT_EQ(small.width, large.width);
    // The camera looks straight along +z from x = 0, y = 0, so the middle pixel falls inside the
    // triangle.
    const unsigned char* a = small.at(small.width / 2, small.height / 2);
    const unsigned char* b = large.at(large.width / 2, large.height / 2);
    EXPECT_GT(a[0], a[2] + 60) << "the triangle is drawn, red and lit";
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(a[c], b[c], 1) << c;
}

TEST_F(RenderSmoke, AScenesLargePicturesGoWithItAndComeBackWhenShownAgain) {
    rh::World w;
    auto scene = [&w](const char* sprite) {
        // The builder runs later, after scene() has returned, so it takes the sprite pointer by
        // value; the string literals passed in outlive it.
        return [&w, sprite](rh::World&) {
            auto& image = w.createUiObject("Picture", &stretchedCanvas(w));
            image.ui().size = {640, 360};
            image.add<rh::UiImage>().sprite = sprite;
        };
    };
    w.registerScene("Title", scene("backdrop"));  // 640 x 360: a texture of its own
    w.registerScene("Icons", scene("coin"));      // on an atlas page
    rh::SpriteLibrary& sprites = renderer->uiPass().sprites();

    ASSERT_TRUE(w.loadSceneNow("Title"));
    const Picture title = shoot(w, "title.png");
    EXPECT_EQ(sprites.ownTextures(), 1u);
    ASSERT_TRUE(w.loadSceneNow("Icons"));
    // The picture itself is not needed, but the frame is: the old scene's texture goes with the
    // first frame drawn and not with the load.
    shoot(w, "icons.png");
    EXPECT_EQ(sprites.ownTextures(), 0u) << "the first frame of the next scene lets it go";
    ASSERT_TRUE(w.loadSceneNow("Title"));
    const Picture again = shoot(w, "again.png");
    EXPECT_EQ(sprites.ownTextures(), 1u);
    EXPECT_GT(variance(title), 100);
    EXPECT_LT(meanDifference(title, again), 0.01) << "read again, it looks the same";
}

}  // namespace

// A prop in the last stretch of its layer's distance fades evenly into what lies behind it, with
// no dot pattern, even standing still; on Low it is drawn whole up to where the layer ends.
TEST_F(RenderSmoke, AFadingPropBlendsEvenlyAndLowDrawsItWhole) {
    rh::World w;
    build3dScene(w);
    renderer->setQuality(rh::QualityLevel::High);
    const Picture before = shoot(w, "no-prop.png");
    auto& prop = box(w, "FadingProp", {0, 3, -2.4f}, {1.2f, 1.2f, 1.2f}, {1, 1, 0, 1});
    prop.object().setLayer(25);  // cull distance 8: at 7.6 it is half faded
    const Picture fading = shoot(w, "fading.png");
    renderer->setQuality(rh::QualityLevel::Low);
    const Picture low = shoot(w, "low.png");

    // Where the prop shows: what changed, less a margin from its edges.
    int x0 = fading.width, y0 = fading.height, x1 = 0, y1 = 0;
    for (int y = 0; y < fading.height; ++y)
        for (int x = 0; x < fading.width; ++x)
            if (std::abs(fading.at(x, y)[2] - before.at(x, y)[2]) > 12) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    ASSERT_GT(x1 - x0, 20) << "the fading prop does not show";
    const int mx = (x1 - x0) / 4, my = (y1 - y0) / 4;
    // Neighbouring pixels of one face differ by shading steps at most, never by a dot pattern's
    // jump from the prop's colour to the background's.
    int jump = 0;
    double fadingBlue = 0, lowBlue = 0, beforeBlue = 0;
    int n = 0;
    for (int y = y0 + my; y < y1 - my; ++y)
        for (int x = x0 + mx; x + 1 < x1 - mx; ++x) {
            jump = std::max(jump, std::abs(fading.at(x, y)[2] - fading.at(x + 1, y)[2]));
            fadingBlue += fading.at(x, y)[2];
            lowBlue += low.at(x, y)[2];
            beforeBlue += before.at(x, y)[2];
            ++n;
        }
    EXPECT_LT(jump, 40) << "a dot pattern";
    // Yellow has no blue: the half-faded prop lies between the background and the whole prop.
    EXPECT_LT(lowBlue / n, fadingBlue / n - 10);
    EXPECT_LT(fadingBlue / n, beforeBlue / n - 10);
}
