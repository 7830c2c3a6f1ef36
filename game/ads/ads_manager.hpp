// The one long-lived advertising service: which advert a reached page shows and from which
// network, the pacing between adverts, rewarded videos over the three networks, coin top-ups from
// outside play (rate, share, installing the maker's games), the native alerts, store links and
// toasts. Screens reach it only through the dispatcher and the ad facade.
//
// It lives on the surviving object "AdsManager" (the receiver of "AlertCallback") made by the
// services bootstrap, and carries the configuration and the launch flow of its bases.
#pragma once

#include <string>

#include "engine/core/event.hpp"
#include "engine/scene/ref.hpp"
#include "game/remoteconfig/read_xml.hpp"

enum class ReachedPage : int {
    None = 0,
    Menu = 1,
    InGame = 2,
    LevelComplete = 3,
    LevelFail = 4,
    Others = 5
};
enum class RewardType : int {
    None = 0,
    Coins = 1,
    Unlock = 2,
    WatchToResume = 3,
    DoubleReward = 4,
    FreeCashVideo = 5
};
enum class AlertType : int { None = 0, Quit = 1, Rate = 2, Share = 3 };

class AdsManager : public ReadXML {
  public:
    RH_COMPONENT(AdsManager)

    // The remembered instance, else the first live one in the loaded scenes.
    static AdsManager* Instance();

    // Raised after every coin top-up with the new balance.
    static inline rh::Event<int> CoinsAddedEvent;

    std::string alternativeAdsString;  // "", "admob" or "others": whose turn it is
    bool canRequestAd = true;
    ReachedPage currentPage = ReachedPage::None;
    RewardType currentRewardType = RewardType::None;
    AlertType alertType = AlertType::None;
    // What the latest page report asked for: "first network", "video networks" or "none" (for
    // the console and the maker's simulate-ads).
    std::string lastPageAdRequest = "none";

    void SetStatus(ReachedPage page, int levelNum);
    void SetStatusWithDelay(ReachedPage page, float delay, int levelNum);
    void ShowRewardedVideo(RewardType type);
    void VideoRewardSuccess();
    void AdmobVideoHandler(bool loaded);
    // The ad-to-ad delay; also started by the first network each time it shows an interstitial.
    rh::Sequence AdToAdDelay();
    // The first network's interstitial failed to load: the request is no longer outstanding, so
    // requests may start again unless an ad-to-ad delay is still running (which will allow them).
    void InterstitialLoadFailed();

    void AddCoins(int addCoins, bool showToast);
    void ShowToast(const std::string& msg);
    void ShowAlertDialog(const std::string& msg, const std::string& yesButtonName,
                         const std::string& noButtonName, AlertType currentAlert);
    void AlertCallback(const std::string& input);  // the native side's answer

    void RateGame();
    void ShowRateDialog();
    void ShowRateDialog(int currentLevel);
    void ShowShareDialog();
    void ShowShareDialog(int currentLevel);
    void ShareCallback();
    bool IsRated() const;
    bool IsShared() const;

    // Cross-promotion: the maker's store listing, paying for an offered game once installed.
    void ShowMoreGames();
    void HandleMoreGamesDownload();
    bool isGameInstalled(const std::string& packageName);
    // On application resume: pays for the offered game if the player left to install it.
    void CheckMoreGamesOnResume();

    void onCreate() override;
    void onFirstFrame() override;
    void onAppPause(bool paused) override;
    void onDestroy() override;
    std::string inspectJson() const override;

  private:
    void ShowAdsForPage(ReachedPage page);
    void RequestInterstitial();
    rh::Sequence IncreaseInstallCount();

    static inline rh::Ref<AdsManager> _instance;
    int adToAdDelaysRunning_ = 0;
    rh::Event<bool>::Id videoLoadSubscription_ = 0;
};
