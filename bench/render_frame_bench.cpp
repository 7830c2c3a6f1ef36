// Cost of a presented 1280 x 720 frame under SDL's offscreen driver (EGL on llvmpipe), target
// <= 16.6 ms median:
//   BM_SyntheticDrivingFrame  a 257 x 257 height-field terrain, a road ribbon, a water quad, 40
//                             props and 2 trucks (about 60 meshes) with a small HUD
//   BM_RidgeThemeFrame        the game's own driving scene (level 1, truck 1), physics included
// A frame is World::frame (which renders) + glFinish + swap; the figure is the median over the
// measured frames. Peak resident memory (getrusage) is reported next to that of
// bench/minimal_gl_window (RH_MINIMAL_GL_WINDOW or the path the build defines). With
// RH_RENDER_BENCH_SHOTS=<folder> each scene's first measured frame is saved there as a PNG.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/game_app.hpp"
#include "engine/render/render_components.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/widgets.hpp"
#include "platform/gl/gl_renderer.hpp"
#include "platform/window/sdl_window.hpp"
#include "tests/support/temp_dir.hpp"

// Builds or loads a driving scene, steps it at a fixed rate and times each frame until the GL work
// is finished and the buffers are swapped. Both benchmarks first call openGlTarget, which takes
// the minimal program's memory figure before it opens a window and renderer, and return early when
// that fails. They then hand their world to measureFrames, which lends it the renderer, warms up,
// times the loop and fills the counters. The mesh and scene builders serve only the synthetic
// benchmark; the other one gets its world from GameApp.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Linux gives ru_maxrss in kilobytes, hence the division. It is a high-water mark for the whole
// process, so a benchmark that runs second also reports whatever peak the first one reached.
double peakRssMb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

// Peak resident memory of one run of the minimal GL program; 0 when it cannot run. Measured once,
// before this process grows: Linux carries the parent's peak over into a spawned child's figure.
double measureMinimalPeakRssMb() {
    const char* env = std::getenv("RH_MINIMAL_GL_WINDOW");
    std::string exe = (env && *env) ? env : "";
#ifdef RH_BENCH_MINIMAL_GL_WINDOW
    if (exe.empty()) exe = RH_BENCH_MINIMAL_GL_WINDOW;
#endif
    if (exe.empty()) return 0;
    // The last argument 0 keeps a driver the caller has already set. The child sees the value too,
    // because it is started with this process's environ.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv = {exe.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return 0;
    int status = 0;
    rusage u{};
    // wait4 both reaps the child and returns the usage of that one process, which
    // getrusage(RUSAGE_CHILDREN) would merge with that of other children.
    wait4(pid, &status, 0, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

// The static is initialised on the first call, so the program is started at most once. Later
// calls, such as the one that fills the counter, return the stored figure, even when it is 0.
double minimalPeakRssMb() {
    static const double mb = measureMinimalPeakRssMb();
    return mb;
}

std::unique_ptr<rh::SdlWindow> openWindow(std::string* error) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    rh::WindowConfig config;
    // With vsync on, swap could wait for the display refresh and the wait would be counted as
    // frame cost.
    config.vsync = false;
    return rh::SdlWindow::open(config, error);
}

// Heights stay within -8.5 and 8.5 (6 + 2.5). The terrain, road, props, trucks and camera all take
// their height from here, so a change moves them together.
float hills(float x, float z) {
    return 6 * std::sin(x * 0.021f) * std::cos(z * 0.017f) + 2.5f * std::sin(x * 0.07f + z * 0.05f);
}

// Makes a square grid centred on the origin. With 257 samples and a cell of 2, half is 256, so x
// and z run from -256 to 256, giving 66,049 vertices and 131,072 triangles. That is more vertices
// than a 16-bit index can address.
rh::MeshRef terrainMesh(int samples, float cell) {
    auto m = std::make_shared<rh::Mesh>();
    float half = (samples - 1) * cell * 0.5f;
    for (int j = 0; j < samples; ++j)
        for (int i = 0; i < samples; ++i) {
            float x = i * cell - half, z = j * cell - half;
            m->vertices.push_back({{x, hills(x, z), z}, {0, 1, 0}, {x / 8, z / 8}});
        }
    for (int j = 0; j + 1 < samples; ++j)
        for (int i = 0; i + 1 < samples; ++i) {
            // a and b are neighbours along x, and c and d lie one row further along z. For 257
            // samples, j = 1 and i = 0 give a = 257, b = 258, c = 514, d = 515. Both triangles are
            // wound so that their edge cross product points up; swapping two indices would turn a
            // face over.
            auto a = static_cast<std::uint32_t>(j * samples + i);
            auto b = a + 1, c = a + static_cast<std::uint32_t>(samples), d = c + 1;
            m->indices.insert(m->indices.end(), {a, c, b, b, c, d});
        }
    m->faceted = true;  // shared vertices: faces lit from their slope
    m->computeBounds();
    return m;
}

rh::MeshRef roadMesh(float length, int segments, float width) {
    auto m = std::make_shared<rh::Mesh>();
    for (int s = 0; s <= segments; ++s) {
        float z = -length * 0.5f + length * s / segments;
        float x = 30 * std::sin(z * 0.01f);
        // The small lift keeps the road from fighting with the terrain for the same depth. Both
        // edges use the height of the centre line, so the road is level across its width.
        float y = hills(x, z) + 0.05f;
        float v = (z + length * 0.5f) / 6;
        m->vertices.push_back({{x - width * 0.5f, y, z}, {0, 1, 0}, {0, v}});
        m->vertices.push_back({{x + width * 0.5f, y, z}, {0, 1, 0}, {1, v}});
    }
    // Each cross-section added two vertices, left then right, so segment s starts at 2s and needs
    // the section after it. That is why the vertex loop runs to s <= segments: 250 segments need
    // 251 sections.
    for (int s = 0; s < segments; ++s) {
        auto a = static_cast<std::uint32_t>(s * 2);
        m->indices.insert(m->indices.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
    }
    m->computeBounds();
    return m;
}

rh::MeshRenderer& meshOn(rh::SceneObject& o, rh::MeshRef mesh, rh::Colour c,
                         const std::string& texture = {}) {
    auto& r = o.add<rh::MeshRenderer>();
    r.mesh = std::move(mesh);
    // Slot 0 is written without a size check, so this relies on a new MeshRenderer already having
    // one material.
    r.materials[0].colour = c;
    r.materials[0].texture = texture;
    return r;
}

void buildTruck(rh::World& w, const std::string& name, rh::Vec3 at, rh::Colour body) {
    auto& root = w.createObject(name);
    root.setWorldPosition(at);
    auto part = [&](const char* n, rh::MeshRef mesh, rh::Vec3 p, rh::Colour c, rh::Vec3 euler) {
        auto& o = w.createObject(n, &root);
        o.setLocalPosition(p);
        o.setLocalEuler(euler);
        meshOn(o, std::move(mesh), c);
    };
    part("Cab", rh::makeBoxMesh({2.4f, 2.2f, 2.2f}), {0, 1.6f, 3.2f}, body, {});
    part("Trailer", rh::makeBoxMesh({2.5f, 2.8f, 7}), {0, 1.9f, -1.8f}, {0.9f, 0.9f, 0.86f, 1}, {});
    auto wheel = rh::makeCylinderMesh(0.5f, 0.4f, 10);
    const float zs[3] = {3.2f, -0.5f, -3.5f};
    // Three axles with two sides make six wheels on one shared mesh. Passing wheel by value copies
    // the reference, so the move inside part leaves it usable for the next wheel.
    for (float z : zs)
        for (float x : {-1.2f, 1.2f})
            part("Wheel", wheel, {x, 0.5f, z}, {0.15f, 0.15f, 0.17f, 1}, {0, 0, 90});
}

void buildSyntheticScene(rh::World& w) {
    auto& sun = w.createObject("Sun");
    sun.setWorldEuler({50, 30, 0});
    sun.add<rh::DirectionalLight>();

    auto& ground = w.createObject("Terrain");
    meshOn(ground, terrainMesh(257, 2), {1, 1, 1, 1}, "grass");
    auto& road = w.createObject("Road");
    meshOn(road, roadMesh(500, 250, 8), {1, 1, 1, 1}, "road");
    auto& water = w.createObject("Water");
    water.setWorldPosition({-90, -1.5f, 40});
    meshOn(water, rh::makeQuadMesh(120, 160, 15, 20), {0.2f, 0.45f, 0.7f, 0.85f}, "water");

    auto box = rh::makeBoxMesh({2, 3, 2});
    auto tree = rh::makeCylinderMesh(1.2f, 6, 7);
    // Props stand every 10 units from z = -200 to 190, on alternating sides, 12 units from the
    // road's centre line and so 8 clear of its edge. Multiples of 3 are boxes and the rest trees,
    // all drawn from two shared meshes. Every fourth prop goes on layer 25, for which the camera
    // below sets its own cull distance.
    for (int i = 0; i < 40; ++i) {
        auto& p = w.createObject("Prop" + std::to_string(i));
        float z = -200 + 10.f * static_cast<float>(i);
        float x = 30 * std::sin(z * 0.01f) + ((i % 2) ? 12.f : -12.f);
        p.setWorldPosition({x, hills(x, z) + 1.5f, z});
        p.setLayer(i % 4 == 0 ? 25 : 0);
        meshOn(p, i % 3 ? tree : box,
               i % 3 ? rh::Colour{0.2f, 0.45f, 0.25f, 1} : rh::Colour{0.6f, 0.35f, 0.25f, 1});
    }
    float z0 = -170;
    float x0 = 30 * std::sin(z0 * 0.01f);
    buildTruck(w, "Truck", {x0, hills(x0, z0), z0}, {0.84f, 0.28f, 0.2f, 1});
    buildTruck(w, "Truck2", {x0 + 3, hills(x0, z0 + 40), z0 + 40}, {0.2f, 0.4f, 0.8f, 1});

    auto& camera = w.createObject("Camera");
    camera.setWorldPosition({x0, hills(x0, z0) + 7, z0 - 14});
    camera.setWorldEuler({18, 0, 0});
    auto& cam = camera.add<rh::Camera>();
    cam.farClipPlane = 600;
    // The camera stands at z = -184, so layer 25 props from i = 16 (z = -40, 144 away along z) lie
    // beyond this limit, though well inside the far plane.
    cam.layerCullDistances[25] = 120;

    auto& canvas = w.createUiObject("Hud");
    canvas.add<rh::UiCanvas>();
    canvas.ui().anchorMin = {0, 0};
    canvas.ui().anchorMax = {1, 1};
    canvas.ui().size = {0, 0};
    auto& timer = w.createUiObject("Timer", &canvas);
    timer.ui().anchorMin = timer.ui().anchorMax = {0.5f, 1};
    timer.ui().pivot = {0.5f, 1};
    timer.ui().size = {240, 70};
    timer.add<rh::UiLabel>().text = "01:23";
    auto& map = w.createUiObject("Map", &canvas);
    map.ui().anchorMin = map.ui().anchorMax = {0, 0};
    map.ui().pivot = {0, 0};
    map.ui().size = {220, 220};
    map.add<rh::UiImage>().colour = {0.05f, 0.08f, 0.1f, 0.6f};
}

// Frames a world with the renderer and reports the median presented-frame time.
void measureFrames(benchmark::State& state, rh::World& world, rh::SdlWindow& window,
                   rh::GlRenderer& renderer, float step, const char* name) {
    renderer.setViewport(window.viewport());
    world.setRenderer(&renderer);
    for (int i = 0; i < 10; ++i) world.frame(step);  // uploads, shader variants, text
    if (const char* shots = std::getenv("RH_RENDER_BENCH_SHOTS"); shots && *shots)
        renderer.saveScreenshot(std::filesystem::path(shots) / (std::string(name) + ".png"));
    // Drains the GL work left by the warm-up and the screenshot, which would otherwise be charged
    // to the first timed frame.
    glFinish();
    std::vector<double> ms, renderMs;
    for (auto _ : state) {
        auto t0 = Clock::now();
        world.frame(step);
        // GL calls may return before the drawing is done; without this wait the time would cover
        // little more than issuing the commands.
        glFinish();
        window.swap();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        renderMs.push_back(renderer.stats().cpuMs);
    }
    world.setRenderer(nullptr);
    // Sorts in place and takes the upper middle value: index 2 of four frames, 0 when there are
    // none.
    auto median = [](std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0 : v[v.size() / 2];
    };
    state.counters["median_ms"] = median(ms);
    state.counters["render_cpu_ms"] = median(renderMs);
    // Draws and triangles describe the last frame only, unlike the medians above.
    state.counters["draws"] = renderer.stats().drawCalls;
    state.counters["triangles"] = static_cast<double>(renderer.stats().triangles);
    state.counters["peak_rss_MB"] = peakRssMb();
    state.counters["minimal_rss_MB"] = minimalPeakRssMb();
}

// Members are destroyed in reverse order, so the renderer goes while the window it draws to still
// exists. Keep the window first.
struct GlTarget {
    std::unique_ptr<rh::SdlWindow> window;
    std::unique_ptr<rh::GlRenderer> renderer;  // null when the benchmark was skipped
};

// The minimal program's memory is measured first (see minimalPeakRssMb), then the window and
// renderer are opened; the benchmark is skipped when they cannot be.
GlTarget openGlTarget(benchmark::State& state) {
    minimalPeakRssMb();
    GlTarget gl;
    std::string error;
    gl.window = openWindow(&error);
    // The renderer is tried only once a window is open, so a null renderer covers both failures
    // and error holds the message of the step that failed. SkipWithError does not leave the
    // function, so callers must test the renderer and return.
    if (gl.window) gl.renderer = rh::GlRenderer::create(RH_BENCH_ASSETS_DIR, &error);
    if (!gl.renderer) state.SkipWithError(error.c_str());
    return gl;
}

void BM_SyntheticDrivingFrame(benchmark::State& state) {
    GlTarget gl = openGlTarget(state);
    if (!gl.renderer) return;
    rh::World world;
    buildSyntheticScene(world);
    auto* water = world.find("Water")->get<rh::MeshRenderer>();
    struct Scroll : rh::Component {
        rh::MeshRenderer* water = nullptr;
        void tick() override {
            // The offset is computed from world time instead of being added up: at 10 s it is
            // (0.4, 0.2).
            float t = static_cast<float>(world().time().time);
            water->materials[0].setTextureOffset("_MainTex", {t * 0.04f, t * 0.02f});
        }
    };
    // tick uses the pointer unchecked, so it must be set before the first frame. The world owns
    // both objects, and Water has to stay alive as long as the scroller ticks.
    world.createObject("Scroller").add<Scroll>().water = water;
    measureFrames(state, world, *gl.window, *gl.renderer, 1.f / 60.f, "synthetic_driving");
}
// No iteration count is fixed, so the library may call the function several times with growing
// counts. Each call opens a new window and builds a new scene.
BENCHMARK(BM_SyntheticDrivingFrame)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_RidgeThemeFrame(benchmark::State& state) {
    GlTarget gl = openGlTarget(state);
    if (!gl.renderer) return;
    // Declared before app so that the folder outlives it and is still there while the app shuts
    // down.
    TempDir data;
    Options o;
    o.headless = true;
    o.dataDir = data.path();
    o.assetsDir = RH_BENCH_ASSETS_DIR;
    o.scene = "RidgeTheme";
    GameApp app(o);
    std::string error;
    if (!app.start(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    measureFrames(state, app.world(), *gl.window, *gl.renderer, app.step(), "ridge_theme");
}
BENCHMARK(BM_RidgeThemeFrame)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace
