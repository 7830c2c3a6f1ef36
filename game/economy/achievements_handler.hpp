// Derives achievements from the stored progress (unlocked levels and unlocked trucks) and submits
// each one that holds through the dispatcher's game-services call. Nothing remembers earlier
// submissions: every check submits every achievement that holds again.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.hpp"
#include "game/bridge/external_interface_types.hpp"

class AchievementsHandler : public rh::Component {
  public:
    RH_COMPONENT(AchievementsHandler)

    // The latest created handler; null when none is alive.
    static AchievementsHandler* Instance() { return _instance.get(); }

    // Submits, in a fixed order, every achievement the stored progress has earned.
    void ChekForAchievements();

    // The achievements that `unlockedLevels` and the unlocked-trucks string earn, in submission
    // order. A trucks string shorter than five characters counts its missing trucks as locked.
    static std::vector<eACHIEVEMENTS_STATE> EarnedAchievements(int unlockedLevels,
                                                               const std::string& trucks);

    void onCreate() override;
    std::string inspectJson() const override;

  private:
    static inline rh::Ref<AchievementsHandler> _instance;
    std::vector<eACHIEVEMENTS_STATE> lastSubmitted_;
    int checks_ = 0;
};
