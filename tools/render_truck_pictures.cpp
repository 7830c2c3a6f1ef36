// Draws the truck page's pictures, assets/sprites/truck_N.png, from the same description the 3D
// trucks are built from (assets/trucks/truck_looks.xml with the sizes in trucks.xml), with the
// game's own renderer: each truck and its trailer seen from the front left, on a transparent
// background, drawn four times larger and scaled down for smooth edges. Run it after changing a
// truck's look (it needs a GL 3.3 context; SDL's offscreen driver works without a display):
//
//   SDL_VIDEODRIVER=offscreen build/release/render_truck_pictures [ASSETS_DIR]
#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/render_components.hpp"
#include "engine/scene/world.hpp"
#include "game/gameplay/content/truck_file.hpp"
#include "game/gameplay/content/truck_looks.hpp"
#include "game/gameplay/truck_model.hpp"
#include "platform/gl/gl_renderer.hpp"
#include "platform/sdl/image_library.hpp"
#include "platform/window/sdl_window.hpp"

namespace {

// Renders each truck off screen at 2304 x 1440 and saves it as a 576 x 360 picture with alpha.
// main() loads the truck data, opens a small window for its GL context and binds a framebuffer
// that serves the whole run. For each truck a fresh world gets the meshes, a light and a fitted
// camera; the renderer draws it, and the pixels read back are averaged down. The first failure
// ends the run with exit code 1 and leaves the pictures already saved in place.
constexpr int kWidth = 576, kHeight = 360, kSamples = 4;

void addMesh(rh::World& w, const char* name, rh::MeshRef mesh, rh::Vec3 at) {
    auto& o = w.createObject(name);
    o.setWorldPosition(at);
    o.add<rh::MeshRenderer>().mesh = std::move(mesh);
}

// The truck standing on y = 0 with its trailer hitched straight behind it.
void buildScene(rh::World& w, const rh::content::TruckData& t, const rh::content::TruckLook& look) {
    const TruckMeshes m = buildTruckMeshes(t, look);
    const float drop = wheelDrop(t);
    // Puts the front wheel's centre one radius above the ground. With radius 0.5, drop 0.2 and a
    // connection at 0.3 the lift is 0.4, and the wheel then sits at 0.4 + 0.3 - 0.2 = 0.5.
    const float lift =
        t.wheelRadius + drop - (t.wheels.empty() ? 0 : t.wheels.front().connection.y);
    const rh::Vec3 truck{0, lift, 0};
    addMesh(w, "Body", m.body, truck);
    for (const auto& wheel : t.wheels)
        addMesh(w, "Wheel", m.wheel, truck + wheel.connection - rh::Vec3{0, drop, 0});
    // Each hitch is an offset from its own vehicle's origin; adding one and subtracting the other
    // makes the two points meet.
    const rh::Vec3 trailer = truck + t.trailer.hitch - t.trailer.trailerHitch;
    addMesh(w, "Trailer", m.trailer, trailer);
    for (const auto& wheel : t.trailer.wheels)
        addMesh(w, "TrailerWheel", m.trailerWheel,
                trailer + wheel.connection - rh::Vec3{0, drop, 0});

    auto& sun = w.createObject("Sun");
    sun.setWorldEuler({42, 150, 0});
    auto& light = sun.add<rh::DirectionalLight>();
    light.ambient = 0.5f;
    light.fogDensity = 0;
    light.skyColour = {0, 0, 0, 0};  // no sky: a transparent background

    // From the front left, the camera moved until the truck's bounds fill the picture.
    const float front = t.chassisSize.z / 2 + 0.3f, back = trailer.z - t.trailer.size.z / 2;
    // The top of the box is a fixed height, not measured from the meshes, so a taller truck or
    // trailer needs a larger value to stay in the picture.
    const float halfWidth = std::max(t.chassisSize.x, t.trailer.size.x) / 2, top = 4.6f;
    const rh::Quat view = rh::Quat::fromEuler({13, -132, 0});
    const rh::Vec3 forward = view.rotate({0, 0, 1}), right = view.rotate({-1, 0, 0}),
                   up = view.rotate({0, 1, 0});
    constexpr float kFov = 30;
    const float tanY = std::tan(kFov * rh::kDegToRad / 2);
    // The field of view is vertical, so the horizontal tangent is widened by the aspect ratio, 576
    // / 360 = 1.6.
    const float tanX = tanY * static_cast<float>(kWidth) / kHeight;
    // Starts 40 units back from the middle of the rig so that the corners lie ahead of the eye, as
    // the division by zc below needs.
    rh::Vec3 eye = rh::Vec3{0, 1.8f, (front + back) / 2} - forward * 40.f;
    // Moving the eye changes the perspective and with it the bounds, so the fit is approached in
    // repeated steps.
    for (int i = 0; i < 40; ++i) {
        float lo[2] = {1e9f, 1e9f}, hi[2] = {-1e9f, -1e9f}, depth = 0;
        for (float x : {-halfWidth, halfWidth})
            for (float y : {0.f, top})
                for (float z : {back, front}) {
                    const rh::Vec3 d = rh::Vec3{x, y, z} - eye;
                    const float zc = rh::dot(d, forward);
                    // Picture coordinates: -1 to 1 runs from edge to edge on both axes.
                    const float p[2] = {rh::dot(d, right) / (zc * tanX),
                                        rh::dot(d, up) / (zc * tanY)};
                    for (int k = 0; k < 2; ++k) {
                        lo[k] = std::min(lo[k], p[k]);
                        hi[k] = std::max(hi[k], p[k]);
                    }
                    // Sums to the mean depth of the box's 8 corners.
                    depth += zc / 8;
                }
        // Centre the bounds, then move in or out so they fill 90 % of the wider side.
        eye = eye + right * ((lo[0] + hi[0]) / 2 * depth * tanX) +
              up * ((lo[1] + hi[1]) / 2 * depth * tanY);
        // The whole picture spans 2, so 1.8 allows 90 % of the width and 1.7 allows 85 % of the
        // height; the tighter axis decides.
        const float fill = std::max((hi[0] - lo[0]) / 1.8f, (hi[1] - lo[1]) / 1.7f);
        // Half of the estimated correction, to avoid overshooting: a fill of 0.8 at depth 20 moves
        // the eye 2 units closer, and a fill above 1 moves it back.
        eye = eye + forward * (depth * (1 - fill) * 0.5f);
    }
    auto& camera = w.createObject("Camera");
    camera.setWorldRotation(view);
    camera.setWorldPosition(eye);
    auto& cam = camera.add<rh::Camera>();
    cam.fieldOfView = kFov;
    cam.background = {0, 0, 0, 0};
}

// Averages each kSamples x kSamples block, weighting colour by coverage, and flips the rows.
std::vector<unsigned char> downsample(const std::vector<unsigned char>& big) {
    std::vector<unsigned char> out(static_cast<std::size_t>(kWidth * kHeight * 4));
    const int bigWidth = kWidth * kSamples;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            double r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    // GL's first row is the bottom one, so output row 0 reads the last block, rows
                    // 1436 to 1439.
                    const int bx = x * kSamples + sx, by = (kHeight - 1 - y) * kSamples + sy;
                    const unsigned char* p =
                        &big[static_cast<std::size_t>((by * bigWidth + bx) * 4)];
                    // Background pixels are black with zero alpha; without this weight they would
                    // darken the truck's edges. If 8 of 16 samples are opaque with red 200, red
                    // stays 200 and alpha becomes 128.
                    const double w = p[3] / 255.0;
                    r += p[0] * w;
                    g += p[1] * w;
                    b += p[2] * w;
                    a += w;
                }
            unsigned char* o = &out[static_cast<std::size_t>((y * kWidth + x) * 4)];
            const double n = kSamples * kSamples;
            // A block with no coverage stays transparent black, which also avoids dividing by
            // zero; the 0.5 rounds to nearest.
            o[0] = static_cast<unsigned char>(a > 0 ? r / a + 0.5 : 0);
            o[1] = static_cast<unsigned char>(a > 0 ? g / a + 0.5 : 0);
            o[2] = static_cast<unsigned char>(a > 0 ? b / a + 0.5 : 0);
            o[3] = static_cast<unsigned char>(a / n * 255 + 0.5);
        }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path assets = argc > 1 ? argv[1] : RH_TOOL_ASSETS_DIR;
    std::string error;
    auto trucks = rh::content::loadTrucks(assets / "trucks/trucks.xml", &error);
    auto looks = trucks ? rh::content::loadTruckLooks(assets / "trucks/truck_looks.xml", &error)
                        : std::nullopt;
    // The looks are loaded only if the trucks were, so this one test covers both and error holds
    // the message of the step that failed.
    if (!looks) {
        std::fprintf(stderr, "render_truck_pictures: %s\n", error.c_str());
        return 1;
    }
    rh::WindowConfig config;
    config.width = 64;
    config.height = 64;
    config.vsync = false;
    auto window = rh::SdlWindow::open(config, &error);
    // The renderer needs the window's GL context, so it is created second and, as the later local,
    // destroyed first.
    auto renderer = window ? rh::GlRenderer::create(assets, &error) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "render_truck_pictures: %s\n", error.c_str());
        return 1;
    }
    const int w = kWidth * kSamples, h = kHeight * kSamples;
    GLuint fbo = 0, colour = 0, depth = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    // The colour buffer needs its alpha channel, which becomes the picture's transparency.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        std::fprintf(stderr, "render_truck_pictures: no framebuffer of %d x %d\n", w, h);
        return 1;
    }
    rh::CanvasViewport viewport;
    viewport.drawableWidth = viewport.windowWidth = w;
    viewport.drawableHeight = viewport.windowHeight = h;
    renderer->setViewport(viewport);

    for (const auto& truck : *trucks) {
        rh::World world;
        // Looks are matched by position: truck 1 takes entry 0, so truck numbers must start at 1
        // and have an entry each.
        buildScene(world, truck, (*looks)[static_cast<std::size_t>(truck.number - 1)]);
        renderer->invalidate();
        renderer->render(world);
        std::vector<unsigned char> big(static_cast<std::size_t>(w * h * 4));
        // Four bytes a pixel keep every row a multiple of GL's default 4-byte alignment, so the
        // buffer has no padding.
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, big.data());
        std::vector<unsigned char> small = downsample(big);
        // The surface uses the pixels of small without copying them, so small must live until the
        // surface is freed.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(small.data(), kWidth, kHeight, 32,
                                                            kWidth * 4, SDL_PIXELFORMAT_RGBA32);
        const auto file = assets / "sprites" / ("truck_" + std::to_string(truck.number) + ".png");
        const bool saved = s && rh::savePng(s, file, &error);
        if (s) SDL_FreeSurface(s);
        if (!saved) {
            std::fprintf(stderr, "render_truck_pictures: %s\n", error.c_str());
            return 1;
        }
        std::printf("%s\n", file.string().c_str());
    }
    return 0;
}
