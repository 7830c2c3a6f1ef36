/*
 * Refreshes three labels late in every tick from the selected truck and the current level's data.
 * The static helpers turn plain numbers into text and keep no state, while lateTick gathers their
 * inputs from the level manager and the game content. Without a selected truck nothing is written,
 * so the labels keep their last text.
 */
#include "game/gameplay/hud_display.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/json.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/simulation/vehicle.hpp"
#include "game/gameplay/content/game_content.hpp"
#include "game/gameplay/level_manager.hpp"
#include "game/localisation/language_handler.hpp"
#include "game/localisation/text_format.hpp"

namespace {

void setText(const rh::Ref<rh::UiLabel>& label, const std::string& text) {
    if (label && label->text != text) label->text = text;
}

}  // namespace

// The sign is dropped, so reversing at -12.6 km/h reads "13".
std::string HudDisplay::SpeedText(float kmh) {
    return std::to_string(static_cast<int>(std::lround(std::fabs(kmh))));
}

std::string HudDisplay::LegText(int leg, int legs) {
    // At least one leg keeps the clamp's bounds in order: leg 0 of 0 reads "1/1".
    legs = std::max(legs, 1);
    return std::to_string(std::clamp(leg, 1, legs)) + "/" + std::to_string(legs);
}

std::string HudDisplay::DistanceText(float metres) {
    // Rounding comes before the unit is chosen, so 999.6 m becomes 1000 and reads as 1.0 km, not
    // 1000 m.
    const int m = static_cast<int>(std::lround(std::max(0.f, metres)));
    if (m < 1000)
        return Localization::FormatText(LanguageHandler::GetCurrentLanguageText("HUD_METRES"),
                                        {std::to_string(m)});
    // Tenths of a kilometre beyond a kilometre.
    const int tenths = (m + 50) / 100;
    return Localization::FormatText(
        LanguageHandler::GetCurrentLanguageText("HUD_KILOMETRES"),
        {std::to_string(tenths / 10) + "." + std::to_string(tenths % 10)});
}

float HudDisplay::RoadDistanceToStation(const rh::content::LevelData& level, int legIndex,
                                        rh::Vec3 truck) {
    const auto& pts = level.road.points;
    if (legIndex < 0 || legIndex >= static_cast<int>(level.legs.size()) || pts.empty()) return 0;
    const int last = static_cast<int>(pts.size()) - 1;
    const int to = std::clamp(level.legs[static_cast<std::size_t>(legIndex)].roadPoint, 0, last);
    // The leg starts at the previous station's point, held at or below `to` so the search below
    // has at least one point to visit.
    const int from =
        legIndex == 0
            ? 0
            : std::clamp(level.legs[static_cast<std::size_t>(legIndex - 1)].roadPoint, 0, to);
    int nearest = from;
    float best = 1e30f;
    // Only this leg's points are searched, so a nearby stretch of another leg cannot be picked.
    // Height is ignored.
    for (int i = from; i <= to; ++i) {
        const float d = std::hypot(pts[static_cast<std::size_t>(i)].x - truck.x,
                                   pts[static_cast<std::size_t>(i)].z - truck.z);
        if (d < best) best = d, nearest = i;
    }
    return rh::content::roadLength(level.road, nearest, to) + best;
}

void HudDisplay::lateTick() {
    LevelManager* lm = LevelManager::Instance();
    rh::SceneObject* truck = lm ? lm->trans_TruckSelected.get() : nullptr;
    if (!truck) return;
    if (auto* car = truck->get<rh::CarController>()) setText(txt_Speed, SpeedText(car->speedKmh()));
    const auto* content = rh::content::gameContent(world(), nullptr);
    if (content && lm->levelNo >= 1 && lm->levelNo <= static_cast<int>(content->levels.size())) {
        const auto& level = content->levels[static_cast<std::size_t>(lm->levelNo - 1)];
        // The level's own count: the level data's i_TotalEndPoints counts the stations still
        // to reach, which falls at every station.
        setText(txt_Leg, LegText(lm->reachPoint, static_cast<int>(level.legs.size())));
        // reachPoint counts from 1, the leg index from 0. Past the last leg the distance is 0,
        // while the leg label stays at the last one.
        setText(txt_Distance, DistanceText(RoadDistanceToStation(level, lm->reachPoint - 1,
                                                                 truck->worldPosition())));
    }
}

std::string HudDisplay::inspectJson() const {
    rh::JsonWriter j;
    auto text = [](const rh::Ref<rh::UiLabel>& l) { return l ? l->text : std::string(); };
    j.field("speed", text(txt_Speed))
        .field("leg", text(txt_Leg))
        .field("distance", text(txt_Distance));
    return j.str();
}
