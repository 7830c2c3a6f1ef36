// The end card of a rewarded video: what the screen that asked for it does once it is watched,
// by the reward type the ads manager holds and by that screen.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/ads/advert_pages.hpp"

enum class RewardType : int;

// The screens that ask for rewarded videos.
enum class VideoAsker {
    Unknown,        // none that will pay (or no pending answer to one)
    FreeCoins,      // the "Free Coins" button of any page: the coin video
    CoinShop,       // the coin shop's free video
    FreeCashPage,   // the free cash page's video
    TruckPage,      // one of the videos that unlock a truck
    LevelComplete,  // the level complete page's "2X"
    ResumeOffer,    // the resume offer after a crash or a time-out
};

// What the video will bring, as the asking screen will pay it.
struct VideoPromise {
    RewardType type{};
    VideoAsker asker = VideoAsker::Unknown;
    int coins = 0;              // coins paid; for the doubled level reward the new total
    int video = 0, videos = 0;  // the truck's videos: this one's number, and how many it takes
    bool extraTime = false;     // the resume follows a time-out (else a crash)
};

using TextOfKey = std::function<std::string(std::string_view key, const std::vector<std::string>&)>;

// The card for the promise, its texts from `text`; none for a video that pays nothing.
std::optional<RewardCard> rewardCardFor(const VideoPromise& promise, const TextOfKey& text);
