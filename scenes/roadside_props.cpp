#include "scenes/roadside_props.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "engine/render/render_components.hpp"
#include "game/gameplay/level_terrain.hpp"
#include "game/gameplay/scenery_models.hpp"

namespace {

using rh::SceneObject;
using rh::Vec3;
using namespace rh::content;

// Cull layers (the level's camera fades them out over the last tenth of their distance).
constexpr int kRailLayer = 30;  // 75 m by default
constexpr int kSignLayer = 31;  // 100 m
// Bends tighter than this get rails and chevrons on their outside.
constexpr float kSharpBendRadius = 90;

float headingOf(Vec3 forward) {
    return std::atan2(forward.x, forward.z) / rh::kDegToRad;
}
Vec3 leftOf(Vec3 forward) {
    return rh::normalize(Vec3{forward.z, 0, -forward.x});
}
// The road's direction of travel at point i (horizontal, unit).
Vec3 directionAt(const Road& road, std::size_t i) {
    const auto& p = road.points;
    Vec3 d = p[std::min(i + 1, p.size() - 1)] - p[i == 0 ? 0 : i - 1];
    d.y = 0;
    return rh::normalize(d);
}
// Signed turn radius at point i: positive turning left, 0 on a straight.
float bendAt(const Road& road, std::size_t i) {
    const auto& p = road.points;
    if (i == 0 || i + 1 >= p.size()) return 0;
    Vec3 a = p[i] - p[i - 1], b = p[i + 1] - p[i];
    a.y = b.y = 0;
    float la = rh::length(a), lb = rh::length(b);
    if (la < 1e-3f || lb < 1e-3f) return 0;
    float turn = std::asin(std::clamp((a.z * b.x - a.x * b.z) / (la * lb), -1.f, 1.f));
    if (std::fabs(turn) < 1e-4f) return 0;
    return 0.5f * (la + lb) / turn;
}

bool nearWater(const LevelData& level, Vec3 p, float clearance) {
    for (const WaterArea& w : level.water) {
        const float yaw = w.trigger.yaw * rh::kDegToRad, c = std::cos(yaw), s = std::sin(yaw);
        const float dx = p.x - w.trigger.center.x, dz = p.z - w.trigger.center.z;
        if (std::fabs(dx * c - dz * s) < w.trigger.size.x / 2 + clearance &&
            std::fabs(dx * s + dz * c) < w.trigger.size.z / 2 + clearance)
            return true;
    }
    return false;
}

using Model = std::function<rh::MeshRef()>;

// One model shared by every prop that shows it, made for the first of them.
Model shared(Model make) {
    auto made = std::make_shared<rh::MeshRef>();
    return [made, make = std::move(make)] {
        if (!*made) *made = make();
        return *made;
    };
}

class Placer {
  public:
    Placer(rh::World& world, SceneObject& root, LevelTerrain& terrain)
        : world_(world), root_(root), terrain_(terrain) {}

    // A prop standing on the terrain at p (its y is found when the terrain is built). Its model
    // is made when the level is first played.
    SceneObject& stand(const char* name, Model model, Vec3 p, float yaw, int layer = 0) {
        SceneObject& o = place(name, std::move(model), {p.x, 0, p.z}, yaw, layer);
        terrain_.groundProps.push_back({rh::Ref<SceneObject>(&o), 0});
        return o;
    }
    // A prop at a fixed height (on the road surface).
    SceneObject& place(const char* name, Model model, Vec3 p, float yaw, int layer = 0) {
        SceneObject& o = world_.createObject(name, &root_);
        o.setLayer(layer);
        o.setWorldPosition(p);
        o.setWorldRotation(rh::Quat::fromEuler({0, yaw, 0}));
        o.add<rh::MeshRenderer>().makeMesh = std::move(model);
        return o;
    }

  private:
    rh::World& world_;
    SceneObject& root_;
    LevelTerrain& terrain_;
};

void stations(Placer& at, const LevelData& level) {
    const float halfRoad = level.road.width / 2;
    const Model fuelStand = shared(fuelStandModel), shop = shared(stationShopModel),
                fuelSign = shared([] { return roadSignModel(RoadSign::Fuel); });
    const float bayWidth = level.road.width - 0.6f;
    const Model bay = shared([bayWidth] { return parkingBayModel(bayWidth, 16); });
    for (const Leg& leg : level.legs) {
        const Pose& park = leg.station.park;
        const Vec3 forward{std::sin(park.yaw * rh::kDegToRad), 0,
                           std::cos(park.yaw * rh::kDegToRad)};
        const Vec3 left = leftOf(forward);
        at.place("StationBay", bay, park.position + Vec3{0, 0.045f, 0}, park.yaw);
        // The parked truck's fuel pipe points to its left: the pumps stand where it ends.
        at.stand("FuelStand", fuelStand, park.position + left * 4.6f - forward * 0.6f, park.yaw);
        // The shop further out and a little ahead, facing the road; across the road if a pond
        // is in the way.
        float side = 1;
        Vec3 spot = park.position + left * (halfRoad + 10) + forward * 14;
        if (nearWater(level, spot, 8)) {
            side = -1;
            spot = park.position - left * (halfRoad + 10) + forward * 14;
        }
        if (!nearWater(level, spot, 8)) at.stand("StationShop", shop, spot, park.yaw + 90 * side);

        // "Fuel ahead" six road points (60 m) before the station, on the right.
        if (leg.roadPoint >= 6) {
            const auto i = static_cast<std::size_t>(leg.roadPoint - 6);
            const Vec3 dir = directionAt(level.road, i);
            at.stand("FuelAheadSign", fuelSign,
                     level.road.points[i] - leftOf(dir) * (halfRoad + 1.5f), headingOf(dir),
                     kSignLayer);
        }
    }
}

void bends(Placer& at, const LevelData& level) {
    const Road& road = level.road;
    const Model leftSign = shared([] { return roadSignModel(RoadSign::BendLeft); }),
                rightSign = shared([] { return roadSignModel(RoadSign::BendRight); });
    const float offset = road.width / 2 + 1.2f;
    std::size_t i = 1;
    while (i + 1 < road.points.size()) {
        const float r = bendAt(road, i);
        if (r == 0 || std::fabs(r) > kSharpBendRadius) {
            ++i;
            continue;
        }
        // A run of points bending the same way.
        const float turn = r > 0 ? 1.f : -1.f;
        std::size_t end = i;
        while (end + 1 < road.points.size()) {
            float next = bendAt(road, end + 1);
            if (next == 0 || next * turn < 0 || std::fabs(next) > kSharpBendRadius) break;
            ++end;
        }
        // The outside is the right of a left bend. Rails in pieces of up to six points, so
        // each fades with its own distance.
        for (std::size_t from = i; from <= end; from += 6) {
            const std::size_t to = std::min(end + 1, from + 6);
            std::vector<Vec3> pts;
            for (std::size_t k = from; k <= to && k < road.points.size(); ++k)
                pts.push_back(road.points[k] - leftOf(directionAt(road, k)) * (offset * turn));
            Vec3 centre = pts[pts.size() / 2];
            for (Vec3& p : pts) p = p - centre;
            at.place(
                "GuardRail", [pts] { return guardRailModel(pts.data(), pts.size()); }, centre, 0,
                kRailLayer);
        }
        for (std::size_t k = i; k <= end; k += 3) {
            const Vec3 dir = directionAt(road, k);
            at.stand("BendSign", turn > 0 ? leftSign : rightSign,
                     road.points[k] - leftOf(dir) * ((offset + 1.2f) * turn), headingOf(dir),
                     kSignLayer);
        }
        i = end + 1;
    }
}

// Trees, bushes and rocks in loose groups on both sides of the road, beyond its off-road
// margin: the level's own scenery stands far out, and like it they fade out with the level's
// cull distances for their layers.
void groves(Placer& at, const LevelData& level, const std::shared_ptr<SceneryShapes>& shapes) {
    struct Kind {
        const char* name;
        int layer;
        Vec3 size;
    };
    static const Kind kinds[] = {{"pine", 28, {3, 7, 3}},       {"pine", 29, {4, 11, 4}},
                                 {"tree", 30, {7, 12, 7}},      {"bush", 26, {2.5f, 1.6f, 2.5f}},
                                 {"rock", 25, {1.2f, 0.8f, 1}}, {"rock", 27, {2.6f, 1.6f, 2.2f}}};
    const Road& road = level.road;
    std::uint32_t state = seedOf(level.title) | 1;
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state & 0xffffff) / 16777216.f;
    };
    const float margin = road.width / 2 + 9;
    for (std::size_t i = 2; i + 2 < road.points.size(); i += 2) {
        bool nearStation = false;
        for (const Leg& leg : level.legs)
            nearStation = nearStation || std::abs(leg.roadPoint - static_cast<int>(i)) < 4;
        if (nearStation) continue;
        const Vec3 dir = directionAt(road, i), left = leftOf(dir);
        for (float side : {1.f, -1.f}) {
            if (next() < 0.45f) continue;
            const int count = 1 + static_cast<int>(next() * 3);
            const float out = margin + next() * 16;
            for (int k = 0; k < count; ++k) {
                const Kind& kind = kinds[static_cast<std::size_t>(next() * 6) % 6];
                const Vec3 p = road.points[i] + left * (side * (out + next() * 6)) +
                               dir * ((next() - 0.5f) * 14);
                if (nearWater(level, p, 4)) continue;
                const float scale = 0.8f + next() * 0.45f;
                const auto seed = static_cast<std::uint32_t>(next() * 4e9f);
                SceneObject& prop = at.stand(
                    kind.name,
                    [shapes, name = kind.name, seed] { return shapes->unitModel(name, seed); }, p,
                    next() * 360, kind.layer);
                prop.setLocalScale(kind.size * scale);
            }
        }
    }
}

}  // namespace

void buildRoadsideProps(rh::World& world, rh::SceneObject& levelRoot, LevelTerrain& terrain,
                        const LevelData& level, const std::shared_ptr<SceneryShapes>& shapes) {
    if (level.road.points.size() < 2) return;
    Placer at(world, levelRoot, terrain);
    stations(at, level);
    bends(at, level);
    groves(at, level, shapes);
}
