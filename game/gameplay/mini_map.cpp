/*
 * Draws the level's road once and then moves two markers over it. onFirstFrame fits the level's
 * map rectangle into the panel, keeps that projection in map_, and builds the road lines and
 * markers from it. lateTick uses the same projection to place the truck and the station, so
 * markers and road stay in register. Until map_ has a positive scale, lateTick does nothing.
 */
#include "game/gameplay/mini_map.hpp"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/core/json.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/ui_layout.hpp"
#include "engine/ui/widgets.hpp"
#include "game/gameplay/content/game_content.hpp"
#include "game/gameplay/in_game_ui_handler.hpp"
#include "game/gameplay/level_manager.hpp"

namespace {

constexpr float kMargin = 18;
constexpr int kRoadPoints = 160;
constexpr rh::Colour kRoadCasing{0.02f, 0.03f, 0.05f, 0.85f};
constexpr rh::Colour kRoad{0.93f, 0.95f, 0.98f, 1};
constexpr rh::Colour kStation{0.969f, 0.580f, 0.141f, 1};

}  // namespace

// The tighter axis sets the scale, so the whole rectangle fits undistorted. A 236 x 136 panel with
// margin 18 leaves 200 x 100; a map of 400 x 100 metres then gets min(0.5, 1) = 0.5. Spans under a
// metre count as one, which avoids dividing by zero, and a panel smaller than its margins gives
// scale 0.
MapProjection MapProjection::fit(const rh::content::LevelData& level, rh::Vec2 panel,
                                 float margin) {
    const auto& m = level.map;
    float dx = std::max(1.f, m.maxX - m.minX);
    float dz = std::max(1.f, m.maxZ - m.minZ);
    MapProjection p;
    p.scale = std::max(0.f, std::min((panel.x - 2 * margin) / dx, (panel.y - 2 * margin) / dz));
    p.centre = {(m.minX + m.maxX) * 0.5f, (m.minZ + m.maxZ) * 0.5f};
    return p;
}

// centre.y holds a world z. With centre (100, 50) and scale 0.5, the world point x 120, z 90 lands
// at (-10, 20).
rh::Vec2 MapProjection::toPanel(rh::Vec3 w) const {
    return {-(w.x - centre.x) * scale, (w.z - centre.y) * scale};
}

std::vector<rh::Vec2> RouteLine(const rh::content::LevelData& level, const MapProjection& map,
                                rh::Vec2 panel, int maxPoints) {
    std::vector<rh::Vec2> out;
    const auto& pts = level.road.points;
    if (pts.empty() || panel.x <= 0 || panel.y <= 0) return out;
    // The division rounds down, so the result can exceed maxPoints: 500 points with a limit of 160
    // give stride 3, hence 167 points plus the road's end, which the stride misses.
    const std::size_t stride =
        std::max<std::size_t>(1, pts.size() / static_cast<std::size_t>(std::max(2, maxPoints)));
    auto add = [&](rh::Vec3 p) {
        rh::Vec2 q = map.toPanel(p);
        out.push_back({q.x / panel.x + 0.5f, q.y / panel.y + 0.5f});
    };
    for (std::size_t i = 0; i < pts.size(); i += stride) add(pts[i]);
    if ((pts.size() - 1) % stride != 0) add(pts.back());  // the road's end is always on the map
    return out;
}

rh::SceneObject& MiniMap::marker(const char* name, const char* sprite, rh::Vec2 size,
                                 rh::Vec2 pivot) {
    auto& o = world().createUiObject(name, &object());
    o.ui().size = size;
    o.ui().pivot = pivot;
    auto& img = o.add<rh::UiImage>();
    img.sprite = sprite;
    img.raycastTarget = false;
    return o;
}

void MiniMap::onFirstFrame() {
    LevelManager* lm = LevelManager::Instance();
    const auto* content = rh::content::gameContent(world(), nullptr);
    // Returning here leaves the scale at 0, which also keeps lateTick idle.
    if (!lm || !content || lm->levelNo < 1 ||
        lm->levelNo > static_cast<int>(content->levels.size()))
        return;
    const auto& level = content->levels[static_cast<std::size_t>(lm->levelNo - 1)];
    const rh::Vec2 panel = rh::uiSize(object());
    map_ = MapProjection::fit(level, panel, kMargin);

    // A dark casing under a light line reads over any ground.
    const std::vector<rh::Vec2> route = RouteLine(level, map_, panel, kRoadPoints);
    // The casing is 7 wide and the road 3.5, so 1.75 units of dark show on either side.
    for (auto [name, width, colour] :
         {std::tuple{"RoadCasing", 7.f, kRoadCasing}, std::tuple{"Road", 3.5f, kRoad}}) {
        auto& o = world().createUiObject(name, &object());
        // Stretched over the whole panel, because the route's points are fractions of the panel's
        // size.
        o.ui().anchorMin = {0, 0};
        o.ui().anchorMax = {1, 1};
        o.ui().size = {0, 0};
        auto& line = o.add<rh::UiPolyline>();
        line.points = route;
        line.width = width;
        line.colour = colour;
    }
    // The pin's pivot lies close to its edge, so that edge marks the spot; the truck's arrow has a
    // central pivot and turns in place.
    auto& station = marker("Station", "pin", {30, 30}, {0.5f, 0.04f});
    station.get<rh::UiImage>()->colour = kStation;
    stationMarker_ = rh::Ref<rh::SceneObject>(&station);
    truckMarker_ = rh::Ref<rh::SceneObject>(&marker("Truck", "marker", {32, 32}, {0.5f, 0.5f}));
    // Places both markers at once instead of leaving them at their default position until the next
    // tick.
    lateTick();
}

void MiniMap::lateTick() {
    if (map_.scale <= 0) return;
    LevelManager* lm = LevelManager::Instance();
    rh::SceneObject* truck = lm ? lm->trans_TruckSelected.get() : nullptr;
    if (rh::SceneObject* m = truckMarker_.get()) {
        m->setActive(truck != nullptr);
        if (truck) {
            m->ui().anchoredPosition = map_.toPanel(truck->worldPosition());
            // The arrow points up the panel; the truck's heading turns it (panel x is -world x).
            rh::Vec3 f = truck->forward();
            // Facing +z gives 0 degrees, facing +x gives 90.
            m->setLocalEuler({0, 0, std::atan2(f.x, f.z) * rh::kRadToDeg});
        }
    }
    InGameUIHandler* ui = InGameUIHandler::Instance();
    rh::SceneObject* station = ui ? ui->_edPt.get() : nullptr;
    if (rh::SceneObject* m = stationMarker_.get()) {
        // The pin shows only while the station exists and is active along with its parents.
        m->setActive(station && station->activeInHierarchy());
        if (station) m->ui().anchoredPosition = map_.toPanel(station->worldPosition());
    }
}

std::string MiniMap::inspectJson() const {
    rh::JsonWriter j;
    rh::Vec2 t = truckMarker_ ? truckMarker_->ui().anchoredPosition : rh::Vec2{};
    rh::JsonWriter truck;
    truck.field("x", t.x).field("y", t.y);
    j.field("scale", map_.scale).raw("truck", truck.str());
    return j.str();
}
