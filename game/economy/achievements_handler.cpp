/*
 * Compares the stored level count and unlocked-trucks string with two fixed tables and submits the
 * matching ids through the dispatcher. The comparison is a static function of its two inputs, so
 * it can be run without a scene; the check feeds it the stored progress and keeps the result for
 * inspection.
 */
#include "game/economy/achievements_handler.hpp"

#include <array>

#include "engine/core/json.hpp"
#include "game/bridge/external_interface_handler.hpp"
#include "game/state/static_variables.hpp"

namespace {

using A = eACHIEVEMENTS_STATE;

// Level achievements: earned when more levels than `above` are unlocked.
struct LevelAchievement {
    // The bound is exclusive: 1 means that two unlocked levels are needed.
    int above;
    A id;
};
constexpr std::array<LevelAchievement, 6> kLevelAchievements = {{
    {1, A::Achievement_1},
    {6, A::Achievement_3},
    {8, A::Achievement_5},
    {10, A::Achievement_6},
    {13, A::Achievement_8},
    {14, A::Achievement_10},
}};

// Truck achievements: earned when the truck's character of the unlocked-trucks string is "1".
struct TruckAchievement {
    std::size_t index;  // character index: truck number - 1
    A id;
};
constexpr std::array<TruckAchievement, 4> kTruckAchievements = {{
    {1, A::Achievement_2},
    {2, A::Achievement_4},
    {3, A::Achievement_7},
    {4, A::Achievement_9},
}};

}  // namespace

void AchievementsHandler::onCreate() {
    // A later handler replaces an earlier one here.
    _instance = rh::Ref<AchievementsHandler>(this);
}

// Level ids come before truck ids. For 9 levels and "11000" the result is Achievement_1, _3, _5,
// then _2.
std::vector<eACHIEVEMENTS_STATE> AchievementsHandler::EarnedAchievements(
    int unlockedLevels, const std::string& trucks) {
    std::vector<eACHIEVEMENTS_STATE> out;
    for (const LevelAchievement& a : kLevelAchievements)
        if (unlockedLevels > a.above) out.push_back(a.id);
    // The size test comes first because compare throws when the index lies beyond the string's
    // end.
    for (const TruckAchievement& a : kTruckAchievements)
        if (a.index < trucks.size() && trucks.compare(a.index, 1, "1") == 0) out.push_back(a.id);
    return out;
}

void AchievementsHandler::ChekForAchievements() {
    ++checks_;
    lastSubmitted_ =
        EarnedAchievements(StaticVariables::iUnlockedLevels, StaticVariables::strUnlockedVehicles);
    ExternalInterfaceHandler* ext = ExternalInterfaceHandler::Instance();
    // The count and the list are already updated, so inspection shows what was earned even without
    // a dispatcher.
    if (!ext) return;
    for (eACHIEVEMENTS_STATE id : lastSubmitted_)
        ext->OnPGSRelatedCalls(eBUTTON_CALL_STATE::SubmitAchievement, static_cast<int>(id));
}

std::string AchievementsHandler::inspectJson() const {
    std::string ids = "[";
    for (std::size_t i = 0; i < lastSubmitted_.size(); ++i) {
        if (i) ids += ",";
        ids += std::to_string(static_cast<int>(lastSubmitted_[i]));
    }
    ids += "]";
    rh::JsonWriter j;
    j.field("checks", checks_).raw("lastSubmitted", ids);
    return j.str();
}
