// The vocabulary between the screens and the external interface: call codes, ad page reports,
// rewarded-video kinds, achievement ids and the callback that answers a request. The numbers are
// fixed (screens send them); numbers without a name carry no code.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

enum class eBUTTON_CALL_STATE : std::int32_t {
    None = 0,
    SignIn = 1,
    ShowLeaderboard = 2,
    ShowAchievement = 3,
    SubmitScore = 4,
    SubmitAchievement = 5,
    ShowGPlus = 7,
    HideGPlus = 8,
    RewardVideoAds = 9,
    CoinVideoAds = 10,
    ResumeVideoAds = 11,
    CharacterUnlockVideoAds = 12,
    ShopVideoAds = 13,
    MoreGames = 25,
    FBShare = 26,
    FBLike = 27,
    Share_Normal = 28,
    Rate = 29,
    WhatsAppShare = 30,
    FreeCash_GPlus = 31,
    FreeCash_FB = 32,
    FreeCash_twitter = 33,
    FreeCash_Youtube = 34,
    FreeCash_Insta = 35,
    FB_Share_NEWSDK = 40,
};

enum class eADS_STATE : std::int32_t {
    None = 0,
    Menu = 1,
    GamePlay = 2,
    LevelComplete = 3,
    LevelFailed = 4,
    StartAdLoading = 5,  // reserved: nothing sends or acts on it
};

enum class eVIDEO_ADS_STATE : std::int32_t {
    None = 0,
    Coin = 1,
    ResumeGame = 2,
    CharacterUnlock = 3,
    DoubleReward = 4,
    FreeCashVideo = 5,
};

// Achievement ids as they travel through OnPGSRelatedCalls: Achievement_1 is 0.
enum class eACHIEVEMENTS_STATE : std::int32_t {
    Achievement_1 = 0,
    Achievement_2,
    Achievement_3,
    Achievement_4,
    Achievement_5,
    Achievement_6,
    Achievement_7,
    Achievement_8,
    Achievement_9,
    Achievement_10,
    Achievement_11,
    Achievement_12,
    Achievement_13,
    Achievement_14,
    Achievement_15,
    Achievement_16,
    Achievement_17,
    Achievement_18,
    Achievement_19,
    Achievement_20,
    Achievement_21,
    Achievement_22,
    Achievement_23,
    Achievement_24,
    Achievement_25,
};

// Answers one request with a call code. Empty means "no callback".
using ExternalInterfaceCallBack = std::function<void(eBUTTON_CALL_STATE)>;

// Enumeration names as the log lines print them; a number without a name prints as the number.
std::string buttonCallStateName(eBUTTON_CALL_STATE code);
std::string adsStateName(eADS_STATE state);
std::string videoAdsStateName(eVIDEO_ADS_STATE kind);
