#include "game/ads/reward_card.hpp"

#include <string>

#include "game/ads/ads_manager.hpp"

namespace {

// What the figure of a card shows.
enum class Figure { None, PlusCoins, Coins, VideoOfVideos };
// A case that depends on more than the type and the screen.
enum class When { Always, MoreVideosToGo, LastVideo, AfterTimeOut, AfterCrash };

struct Case {
    RewardType type;
    VideoAsker asker;  // Unknown: whichever screen asked
    When when;
    const char* heading;
    Figure figure;
    const char* line;
    const char* icon;
};

// Reward type x asking screen -> card. A coin video pays its coins itself, whoever asked; every
// other reward is paid by the screen that is waiting for the answer. A reward type with no case
// for the screen (or None) pays nothing, and the card is left out.
constexpr Case kCases[] = {
    {RewardType::Coins, VideoAsker::Unknown, When::Always, "CARD_REWARD_EARNED", Figure::PlusCoins,
     "CARD_COINS_ADDED", "coin"},
    {RewardType::DoubleReward, VideoAsker::CoinShop, When::Always, "CARD_REWARD_EARNED",
     Figure::PlusCoins, "CARD_COINS_ADDED", "coin"},
    {RewardType::FreeCashVideo, VideoAsker::FreeCashPage, When::Always, "CARD_REWARD_EARNED",
     Figure::PlusCoins, "CARD_COINS_ADDED", "coin"},
    {RewardType::DoubleReward, VideoAsker::LevelComplete, When::Always, "CARD_REWARD_DOUBLED",
     Figure::Coins, "CARD_LEVEL_REWARD_TWICE", "coin"},
    {RewardType::Unlock, VideoAsker::TruckPage, When::MoreVideosToGo, "CARD_TRUCK_VIDEO",
     Figure::VideoOfVideos, "CARD_CLOSER_TO_TRUCK", "video"},
    {RewardType::Unlock, VideoAsker::TruckPage, When::LastVideo, "CARD_TRUCK_VIDEO",
     Figure::VideoOfVideos, "CARD_TRUCK_UNLOCKED", "unlock"},
    {RewardType::WatchToResume, VideoAsker::ResumeOffer, When::AfterTimeOut, "CARD_DRIVE_ON",
     Figure::None, "CARD_EXTRA_TIME", "clock"},
    {RewardType::WatchToResume, VideoAsker::ResumeOffer, When::AfterCrash, "CARD_DRIVE_ON",
     Figure::None, "CARD_BACK_ON_ROAD", "play"},
};

bool holds(When when, const VideoPromise& p) {
    switch (when) {
        case When::Always:
            return true;
        case When::MoreVideosToGo:
            return p.video < p.videos;
        case When::LastVideo:
            return p.video >= p.videos;
        case When::AfterTimeOut:
            return p.extraTime;
        case When::AfterCrash:
            return !p.extraTime;
    }
    return false;
}

}  // namespace

std::optional<RewardCard> rewardCardFor(const VideoPromise& p, const TextOfKey& text) {
    for (const Case& c : kCases) {
        if (c.type != p.type || (c.asker != VideoAsker::Unknown && c.asker != p.asker) ||
            !holds(c.when, p))
            continue;
        RewardCard card{text(c.heading, {}), {}, text(c.line, {}), c.icon};
        switch (c.figure) {
            case Figure::None:
                break;
            case Figure::PlusCoins:
                card.figure = "+" + std::to_string(p.coins);
                break;
            case Figure::Coins:
                card.figure = std::to_string(p.coins);
                break;
            case Figure::VideoOfVideos:
                card.figure =
                    text("CARD_VIDEO_OF", {std::to_string(p.video), std::to_string(p.videos)});
                break;
        }
        return card;
    }
    return std::nullopt;
}
