#include "scenes/menu_backdrop.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/json.hpp"
#include "engine/render/render_components.hpp"
#include "game/frontend/menu_animation_handler.hpp"
#include "game/frontend/menu_page_handler.hpp"
#include "game/gameplay/content/game_content.hpp"
#include "game/gameplay/content/truck_looks.hpp"
#include "game/gameplay/level_geometry.hpp"
#include "game/gameplay/scenery_models.hpp"
#include "game/gameplay/truck_model.hpp"

namespace {

using rh::SceneObject;
using rh::Vec3;

constexpr float kRestAfterSeconds = 6;  // without input, the drift comes to rest
constexpr float kSwingDegrees = 3.5f;   // the drift swings this far either way
constexpr float kSwingSeconds = 40;     // for one swing there and back
constexpr Vec3 kTruckAt{0, 0, 0};       // x, z; y is the road's
constexpr float kCameraRadius = 28;

// The camera swings slowly to and fro round the truck, looking past it at a point far off (so
// the truck glides across the view); the height is the menu animation's. It eases to a stop a
// few seconds after the last input and back on with the next.
class MenuCameraDrift : public rh::Component {
  public:
    RH_COMPONENT(MenuCameraDrift)
    Vec3 centre;          // what it swings round
    Vec3 lookAt;          // where it looks
    float baseAngle = 0;  // degrees round the centre from +z

    void onActivate() override { wokeAt_ = world().time().unscaledTime; }
    void lateTick() override {
        const rh::GameTime& t = world().time();
        const double idle = t.unscaledTime - std::max(wokeAt_, world().lastInputTime());
        const float wanted = idle < kRestAfterSeconds ? 1.f : 0.f;
        speed_ += (wanted - speed_) * std::min(1.f, t.unscaledDeltaTime * 1.5f);
        if (wanted == 0 && speed_ < 1e-3f) speed_ = 0;
        phase_ += speed_ * t.unscaledDeltaTime * 2 * rh::kPi / kSwingSeconds;
        const float angle =
            (baseAngle + kSwingDegrees * std::sin(static_cast<float>(phase_))) * rh::kDegToRad;
        SceneObject& camera = object();
        Vec3 p = camera.worldPosition();
        p.x = centre.x + std::sin(angle) * kCameraRadius;
        p.z = centre.z + std::cos(angle) * kCameraRadius;
        const Vec3 d = lookAt - p;
        const float yaw = std::atan2(d.x, d.z) / rh::kDegToRad;
        const float pitch = std::atan2(-d.y, std::hypot(d.x, d.z)) / rh::kDegToRad;
        camera.setWorldPosition(p);
        camera.setWorldRotation(rh::Quat::fromEuler({pitch, yaw, 0}));
    }
    std::string inspectJson() const override {
        rh::JsonWriter j;
        j.field("drifting", speed_ > 0).field("phase", phase_);
        return j.str();
    }

  private:
    double wokeAt_ = 0, phase_ = 0;
    float speed_ = 1;
};

float hash01(int x, int z) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8da6b343u ^
                      static_cast<std::uint32_t>(z) * 0xd8163841u ^ 0x5bd1e995u;
    h = (h ^ (h >> 13)) * 0x85ebca6bu;
    return static_cast<float>((h ^ (h >> 16)) & 0xffff) / 65535.f;
}

float noise(float x, float z) {
    const float fx = std::floor(x), fz = std::floor(z);
    const int ix = static_cast<int>(fx), iz = static_cast<int>(fz);
    float u = x - fx, v = z - fz;
    u = u * u * (3 - 2 * u);
    v = v * v * (3 - 2 * v);
    const float a = hash01(ix, iz), b = hash01(ix + 1, iz), c = hash01(ix, iz + 1),
                d = hash01(ix + 1, iz + 1);
    return (a + (b - a) * u) * (1 - v) + (c + (d - c) * u) * v;
}

// The road along the ridge, west to east, gently winding and climbing.
Vec3 roadPoint(float x) {
    return {x, 20 + 2.5f * std::sin(x / 130.f), 14 * std::sin(x / 95.f)};
}

// Valleys either side of the ridge road, hills behind, and mountains far out, kept low towards
// the sunset so the sun shows.
rh::content::HeightField ridgeTerrain(Vec3 sunFrom) {
    rh::content::HeightField f;
    f.size = 97;
    f.cellSize = 8;
    f.originX = f.originZ = -f.cellSize * (f.size - 1) / 2;
    f.heights.resize(static_cast<std::size_t>(f.size * f.size));
    const Vec3 towardsSun = rh::normalize(Vec3{sunFrom.x, 0, sunFrom.z});
    for (int iz = 0; iz < f.size; ++iz)
        for (int ix = 0; ix < f.size; ++ix) {
            const float x = f.originX + static_cast<float>(ix) * f.cellSize;
            const float z = f.originZ + static_cast<float>(iz) * f.cellSize;
            const Vec3 road = roadPoint(x);
            const float across = std::fabs(z - road.z);
            float h = 4 + 9 * noise(x / 70, z / 70) + 4 * noise(x / 23 + 9, z / 23);
            // The ridge: level with the road across its width, falling away either side.
            const float shoulder = std::max(0.f, across - 7);
            const float ridge = road.y - 0.004f * shoulder * shoulder * (1 + noise(x / 40, z / 40));
            h = std::max(h, ridge);
            if (across < 7) h = road.y - 0.05f;
            // Mountains round the edge, low where the sun sets.
            const float r = std::hypot(x, z);
            const float edge = std::clamp((r - 180) / 160, 0.f, 1.f);
            const float sunward =
                std::max(0.f, rh::dot(Vec3{x, 0, z} / std::max(r, 1.f), towardsSun));
            h += edge * edge * (70 + 50 * noise(x / 60 + 3, z / 60)) * (1 - 0.85f * sunward);
            f.heights[static_cast<std::size_t>(iz * f.size + ix)] = h;
        }
    return f;
}

void mesh(SceneObject& o, rh::MeshRef m, const std::string& texture = {}) {
    auto& r = o.add<rh::MeshRenderer>();
    r.mesh = std::move(m);
    r.materials[0].texture = texture;
}

SceneObject& part(rh::World& w, const char* name, SceneObject& parent, rh::MeshRef m, Vec3 at,
                  float yaw = 0) {
    SceneObject& o = w.createObject(name, &parent);
    o.setWorldPosition(at);
    o.setWorldRotation(rh::Quat::fromEuler({0, yaw, 0}));
    mesh(o, std::move(m));
    return o;
}

void truckOnRoad(rh::World& w, SceneObject& root, const rh::content::HeightField& field) {
    const rh::content::GameContent* content = rh::content::gameContent(w, nullptr);
    if (!content || content->trucks.empty()) return;
    const rh::content::TruckData& t = content->trucks.front();
    const TruckMeshes m = buildTruckMeshes(
        t, rh::content::truckLook(w, t.number, {t.paint.x, t.paint.y, t.paint.z, 1}));
    // Heading west along the road, into the sunset, standing on it.
    const Vec3 at = roadPoint(kTruckAt.x), ahead = roadPoint(kTruckAt.x - 5);
    // Turned a little towards the camera, which then sees its front.
    const float yaw = std::atan2(ahead.x - at.x, ahead.z - at.z) / rh::kDegToRad - 10;
    const float drop = wheelDrop(t);
    const float lift =
        t.wheelRadius + drop - (t.wheels.empty() ? 0 : t.wheels.front().connection.y);
    SceneObject& truck = w.createObject("MenuTruck", &root);
    truck.setWorldPosition({at.x, field.heightAt(at.x, at.z) + 0.05f + lift, at.z});
    truck.setWorldRotation(rh::Quat::fromEuler({0, yaw, 0}));
    mesh(truck, m.body);
    for (const auto& wheel : t.wheels) {
        SceneObject& o = w.createObject("Wheel", &truck);
        o.setLocalPosition(wheel.connection - Vec3{0, drop, 0});
        mesh(o, m.wheel);
    }
    SceneObject& trailer = w.createObject("Trailer", &truck);
    trailer.setLocalPosition(t.trailer.hitch - t.trailer.trailerHitch);
    mesh(trailer, m.trailer);
    for (const auto& wheel : t.trailer.wheels) {
        SceneObject& o = w.createObject("Wheel", &trailer);
        o.setLocalPosition(wheel.connection - Vec3{0, drop, 0});
        mesh(o, m.trailerWheel);
    }
}

// Pines and rocks on the slopes below the road, more of them further down.
void slopes(rh::World& w, SceneObject& root, const rh::content::HeightField& field) {
    for (int i = 0; i < 70; ++i) {
        const float x = -260 + 520 * hash01(i, 1);
        const float side = hash01(i, 2) < 0.5f ? -1.f : 1.f;
        const float out = 14 + 90 * hash01(i, 3) * hash01(i, 3);
        const float z = roadPoint(x).z + side * out;
        const bool rock = hash01(i, 4) < 0.25f;
        const float s = 0.8f + 0.6f * hash01(i, 5);
        const Vec3 size = rock ? Vec3{2.4f, 1.6f, 2} * s : Vec3{3.5f, 9, 3.5f} * s;
        part(w, rock ? "Rock" : "Pine", root,
             sceneryModel(rock ? "rock" : "pine", size, static_cast<std::uint32_t>(i) * 977u),
             {x, field.heightAt(x, z) - 0.2f, z}, 360 * hash01(i, 6));
    }
}

}  // namespace

void buildMenuBackdrop(rh::World& world, MenuPageHandler& menu) {
    SceneObject& root = world.createObject("MenuBackdrop");

    // Dusk: a low orange sun, a deep blue sky overhead, haze the colour of the sunset.
    auto& sun = world.createObject("Sun", &root);
    sun.setWorldEuler({7, 150, 0});
    auto& light = sun.add<rh::DirectionalLight>();
    light.colour = {1, 0.66f, 0.42f, 1};
    light.intensity = 1.15f;
    light.ambient = 0.5f;
    light.fogColour = {0.93f, 0.6f, 0.46f, 1};
    light.fogDensity = 0.0035f;
    light.skyColour = {0.2f, 0.24f, 0.46f, 1};

    const rh::content::HeightField field = ridgeTerrain(-sun.forward());
    SceneObject& ground = world.createObject("Ground", &root);
    mesh(ground, makeTerrainMesh(field, 1));
    rh::content::Road road;
    road.width = 8;
    for (float x = field.originX + 8; x < -field.originX - 8; x += 10)
        road.points.push_back(roadPoint(x));
    SceneObject& ribbon = world.createObject("Road", &root);
    mesh(ribbon, makeRoadMesh(road, 0.03f), "road");
    truckOnRoad(world, root, field);
    slopes(world, root, field);

    // The camera: the main menu's animator sets its height, the drift the rest.
    auto& camera = world.createObject("MenuCamera", &root);
    const Vec3 truck = roadPoint(kTruckAt.x);
    camera.setWorldPosition({truck.x, 28.43f, truck.z + kCameraRadius});
    auto& cam = camera.add<rh::Camera>();
    cam.fieldOfView = 50;
    cam.farClipPlane = 900;
    cam.background = light.fogColour;
    // Seen from ahead of the truck and off to one side, looking past it into the sunset, the
    // truck low on the left of the view, clear of the menu's buttons.
    auto& drift = camera.add<MenuCameraDrift>();
    // The view turned a little left of the sun, so the sun sets to the right of the title.
    const Vec3 sunward = rh::normalize(Vec3{-sun.forward().x, 0, -sun.forward().z});
    const Vec3 view = rh::Quat::axisAngle({0, 1, 0}, 24).rotate(sunward);
    drift.centre = truck;
    drift.lookAt = truck + view * 300 + Vec3{0, 28.43f - truck.y - 300 * 0.17f, 0};
    const Vec3 right{-view.z, 0, view.x};
    const Vec3 from = view * -19.f + right * 6.f;
    // Swung round this far the truck would slide behind the Play button: the drift keeps to
    // the side that shows it whole.
    drift.baseAngle = std::atan2(from.x, from.z) / rh::kDegToRad + kSwingDegrees;
    if (SceneObject* page = menu.obj_Menu.get())
        if (auto* animator = page->get<MenuAnimationHandler>()) animator->obj_Camera = &camera;

    // The scene shows where the menu's flat backdrop was.
    if (SceneObject* flat = world.find("MenuCanvas/Backdrop", true)) flat->setActive(false);
}
