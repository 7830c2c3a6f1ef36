// The daily bonus: coins once per local calendar day, growing over a streak of days on which the
// player claimed. DailyBonusScript decides at scene load whether today's bonus is open and which
// streak day today is; DailyBonusUIHandler is the page that shows the streak, counts down to
// midnight and pays the claim.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/app/local_clock.hpp"
#include "engine/scene/component.hpp"
#include "engine/ui/widgets.hpp"
#include "game/state/stored_value.hpp"

class DailyBonusScript : public rh::Component {
  public:
    RH_COMPONENT(DailyBonusScript)

    // Preference keys. The date is stored as "YYYY-MM-DD" (local calendar day).
    static constexpr const char* _dailyBonusStrin = "CheckDailyBonus";
    static constexpr const char* _dailyBonusDaysCount = "CheckDailyBonusDays";
    static constexpr const char* _dailyBonusClaimed = "IsDailyBonusClaimed";

    // Today's bonus is open; set each time the component is created.
    static inline bool isDailyBonusAvaliable = false;
    // 1 once today's bonus has been claimed, else 0.
    static constexpr StoredInt i_DailyBonusClaimedState{_dailyBonusClaimed, 0};
    // The streak day that today is (1 on the first day); 0 or less pays nothing.
    static constexpr StoredInt iDailyBonusDays{_dailyBonusDaysCount, 0};

    // Coins for a streak day: 500, 1000, 1500, 3000, 5000, then 7500 from day 6 on; 0 below day 1.
    static int RewardForDay(int dayCount);

    // Decides today's state from the stored values and stores today's date and streak day.
    void EvaluateDay();

    void onCreate() override;
    std::string inspectJson() const override;
};

// The daily bonus page. The scene builder sets `_TodayButton`, `_ClaimBonusTimer`, `btn_Claim`
// and `btn_Close` (and may set `_MenuPageHandler`); the buttons must send kClaimButton and
// kCloseButton.
class DailyBonusUIHandler : public rh::Component {
  public:
    RH_COMPONENT(DailyBonusUIHandler)

    static constexpr std::string_view kClaimButton = "DailyBonusClaim";
    static constexpr std::string_view kCloseButton = "DailyBonusClose";

    // Day markers in day order; each one's first child is shown on today's marker.
    std::vector<rh::Ref<rh::UiImage>> _TodayButton;
    rh::Ref<rh::UiLabel> _ClaimBonusTimer;  // countdown to midnight
    rh::Ref<rh::UiButton> btn_Claim;        // its handler is set to this page
    rh::Ref<rh::UiButton> btn_Close;        // its handler is set to this page
    // Receives kCloseButton through onButton; when unset, the scene's "MenuPageHandler".
    rh::Ref<rh::Component> _MenuPageHandler;

    rh::LocalTime _today{};         // local midnight of the day the page first showed
    rh::LocalTime _NextClaimDay{};  // `_today` + 24 h: the coming midnight

    // Highlights the marker of today's streak day.
    void setDataBasedOnSelected();
    void OnClaimClick();
    // Pays today's reward once, marks the day claimed and closes the page.
    void CheckDailyBonus();
    void OnCloseClick();

    void onCreate() override;
    void onFirstFrame() override;
    void tick() override;
    void onButton(std::string_view name) override;
    std::string inspectJson() const override;

  private:
    bool started_ = false;
};
