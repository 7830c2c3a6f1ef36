// The ad facade between the dispatcher and the ads manager: each screen moment becomes an ads
// manager call with its delay, the master switch (IsTurnOffAdSetup) turns the screens' advert
// moments off, rewarded videos start here and a paid one becomes its reward or the answer to the
// waiting screen. Also the toasts, the rate and share prompts, the social page and the store.
// Game-services calls go on to the world's GamesService (game/bridge/games_service.hpp); without
// one they end here without effect.
//
// Lives on a surviving object of the services build; PopUpType, Profile and the page "Like"
// opens (facebookLikeUrl) come from the settings group "facade".
#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/scene/sequence.hpp"
#include "game/economy/social_button_events.hpp"

enum class RewardType : int;
class GamesService;

// How the delayed rate and share prompts show: the native alerts, or nothing (a designed page).
enum class PopUpTypes : int { Native = 0, Design = 1 };

class MyAdsManager : public rh::Component {
  public:
    RH_COMPONENT(MyAdsManager)

    // The instance set when the component was created, else the first live one.
    static MyAdsManager* Instance();

    static constexpr int kCoinVideoReward = 500;  // what a coin video pays (VIDEO_500_COINS)

    PopUpTypes PopUpType = PopUpTypes::Native;
    eProfile Profile = eProfile::Brindle;  // the publisher whose social pages open

    // Page moments. The first three need the services build, the switch off and the ads manager;
    // the level-fail moment needs only the ads manager.
    void MenuAd(int CurrentLevel);
    void IngameAd(int CurrentLevel);
    void LevelCompAd(int CurrentLevel);
    void LevelFailAd(int CurrentLevel);

    void Call_RewardVideo(RewardType type);
    // 0 coins, 1 unlock, 2 resume, 3 double reward, 4 free cash; other numbers do nothing.
    void Call_RewardVideo(int type);

    // A rewarded video has paid (from the ads manager).
    void VideoSucces_WatchandEarn();  // 500 coins and their toast; answers no screen
    void VideoSucces_UpgradeUnlock();
    void VideoSucces_ResumeGame();
    void VideoSucces_DoubleReward();
    void VideoSucces_FreeCashVideo();

    // The stored balance, without toast or coins-added event.
    void Add_Coins(int coins);
    int Get_Coins() const;

    void ShowToastMsg(const std::string& text);
    void ShowToastMsg(const std::string& text, float delay);
    rh::Sequence ShowToastMessage(std::string text, float delay);

    // A delayed prompt for every configured rate (share) level equal to CurrentLevel.
    void CheckRate(int CurrentLevel, float Delay);
    void CheckShare(int CurrentLevel, float Delay);
    void CallRateAfterDelay();
    void CallShareAfterDelay();
    void Native_Rate();
    void Native_Share();
    void Native_Share(int level);

    void Call_FBLike();  // opens the setting facade.facebookLikeUrl
    void Call_FbShare();
    void Check_MoreGamesLink();

    // Game services, through the GamesService when the world has one. The service answers a
    // sign-in through AuthenticationResponse. Push_LB also hands on the driving time of the
    // level complete page on screen, if any (the leaderboard's best times).
    void Call_GPAuthenticate() {}
    void Call_Authenticate();
    void ShowGPlusBtn() {}
    void HideGPlusBtn() {}
    void Call_AchShow();
    void Call_LbShow();
    void AchievementSubmit(int id);
    void Push_LB(int score) { Push_LB(static_cast<std::int64_t>(score)); }
    void Push_LB(std::int64_t score);
    void AuthenticationResponse(bool isLogIn);

    void onCreate() override;
    std::string inspectJson() const override;

  private:
    // The master switch; true when the ads manager is missing too.
    bool switchedOff() const;
    // The moments that run only in the services build with the switch off.
    bool pageMomentAllowed() const;
    GamesService* games() const;

    static inline rh::Ref<MyAdsManager> myScript;
};
