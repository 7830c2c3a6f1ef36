#include "game/gameplay/mini_map.hpp"

#include <algorithm>

#include "engine/core/json.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/ui_layout.hpp"
#include "engine/ui/widgets.hpp"
#include "game/gameplay/content/game_content.hpp"
#include "game/gameplay/in_game_ui_handler.hpp"
#include "game/gameplay/level_manager.hpp"

namespace {
constexpr int kRoadDots = 90;
constexpr float kMargin = 12;
}  // namespace

rh::SceneObject& MiniMap::marker(const char* name, rh::Vec2 size, float r, float g, float b) {
    auto& o = world().createUiObject(name, &object());
    o.ui().size = size;
    auto& img = o.add<rh::UiImage>();
    img.colour = {r, g, b, 1};
    img.raycastTarget = false;
    return o;
}

rh::Vec2 MiniMap::toPanel(rh::Vec3 p) const {
    // Seen from above with +z up the panel, the world's +x runs to the panel's left.
    return {-(p.x - centre_.x) * scale_, (p.z - centre_.y) * scale_};
}

void MiniMap::onFirstFrame() {
    LevelManager* lm = LevelManager::Instance();
    const auto* content = rh::content::gameContent(world(), nullptr);
    if (!lm || !content || lm->levelNo < 1 ||
        lm->levelNo > static_cast<int>(content->levels.size()))
        return;
    const auto& level = content->levels[static_cast<std::size_t>(lm->levelNo - 1)];
    rh::Vec2 panel = rh::uiSize(object());
    float dx = std::max(1.f, level.map.maxX - level.map.minX);
    float dz = std::max(1.f, level.map.maxZ - level.map.minZ);
    scale_ = std::min((panel.x - 2 * kMargin) / dx, (panel.y - 2 * kMargin) / dz);
    centre_ = {(level.map.minX + level.map.maxX) * 0.5f, (level.map.minZ + level.map.maxZ) * 0.5f};

    const auto& pts = level.road.points;
    std::size_t stride = std::max<std::size_t>(1, pts.size() / kRoadDots);
    for (std::size_t i = 0; i < pts.size(); i += stride) {
        auto& dot = marker("Road", {5, 5}, 0.85f, 0.85f, 0.85f);
        dot.ui().anchoredPosition = toPanel({pts[i].x, pts[i].y, pts[i].z});
    }
    stationMarker_ = rh::Ref<rh::SceneObject>(&marker("Station", {12, 12}, 0.95f, 0.6f, 0.15f));
    truckMarker_ = rh::Ref<rh::SceneObject>(&marker("Truck", {10, 10}, 0.9f, 0.2f, 0.15f));
    lateTick();
}

void MiniMap::lateTick() {
    if (scale_ <= 0) return;
    if (LevelManager* lm = LevelManager::Instance(); lm && lm->trans_TruckSelected && truckMarker_)
        truckMarker_->ui().anchoredPosition = toPanel(lm->trans_TruckSelected->worldPosition());
    InGameUIHandler* ui = InGameUIHandler::Instance();
    rh::SceneObject* station = ui ? ui->_edPt.get() : nullptr;
    if (stationMarker_) {
        stationMarker_->setActive(station && station->activeInHierarchy());
        if (station) stationMarker_->ui().anchoredPosition = toPanel(station->worldPosition());
    }
}

std::string MiniMap::inspectJson() const {
    rh::JsonWriter j;
    rh::Vec2 t = truckMarker_ ? truckMarker_->ui().anchoredPosition : rh::Vec2{};
    rh::JsonWriter truck;
    truck.field("x", t.x).field("y", t.y);
    j.field("scale", scale_).raw("truck", truck.str());
    return j.str();
}
