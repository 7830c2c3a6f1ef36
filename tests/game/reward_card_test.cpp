// The card at the end of a watched rewarded video: by reward type and asking screen, what that
// screen does with the video, and no card for a video that pays nothing.
#include <gtest/gtest.h>

#include "game/ads/ads_manager.hpp"
#include "game/ads/reward_card.hpp"
#include "game/localisation/built_in_texts.hpp"
#include "game/localisation/text_format.hpp"

namespace {

std::string english(std::string_view key, const std::vector<std::string>& args) {
    return Localization::FormatText(Localization::BuiltInEnglishText(key), args);
}

TEST(RewardCardTest, EachRewardTypeAndAskingScreenSaysWhatTheScreenDoes) {
    using R = RewardType;
    using A = VideoAsker;
    struct Case {
        VideoPromise promise;
        std::optional<RewardCard> card;
    };
    const Case cases[] = {
        // The coin video pays its coins itself, whoever asked.
        {{R::Coins, A::FreeCoins, 500},
         RewardCard{"Reward earned!", "+500", "Added to your coins", "coin"}},
        {{R::Coins, A::Unknown, 500},
         RewardCard{"Reward earned!", "+500", "Added to your coins", "coin"}},
        {{R::DoubleReward, A::CoinShop, 1000},
         RewardCard{"Reward earned!", "+1000", "Added to your coins", "coin"}},
        {{R::FreeCashVideo, A::FreeCashPage, 1000},
         RewardCard{"Reward earned!", "+1000", "Added to your coins", "coin"}},
        {{R::DoubleReward, A::LevelComplete, 1660},
         RewardCard{"Reward doubled!", "1660", "Your level reward, paid twice", "coin"}},
        {{R::Unlock, A::TruckPage, 0, 2, 3},
         RewardCard{"Truck video watched", "2 of 3", "One step closer to this truck", "video"}},
        {{R::Unlock, A::TruckPage, 0, 3, 3},
         RewardCard{"Truck video watched", "3 of 3", "The truck is yours", "unlock"}},
        {{R::WatchToResume, A::ResumeOffer, 0, 0, 0, true},
         RewardCard{"Drive on!", "", "Extra time on the clock", "clock"}},
        {{R::WatchToResume, A::ResumeOffer, 0, 0, 0, false},
         RewardCard{"Drive on!", "", "Your truck is back on the road", "play"}},
        // Nothing to pay: an advert of the pacing, or a screen that no longer waits to pay.
        {{R::None, A::Unknown}, std::nullopt},
        {{R::None, A::LevelComplete, 1660}, std::nullopt},
        {{R::DoubleReward, A::Unknown}, std::nullopt},
        {{R::Unlock, A::LevelComplete}, std::nullopt},
        {{R::WatchToResume, A::Unknown}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "type " << static_cast<int>(c.promise.type)
                                          << ", asker " << static_cast<int>(c.promise.asker));
        EXPECT_EQ(rewardCardFor(c.promise, english), c.card);
    }
}

}  // namespace
