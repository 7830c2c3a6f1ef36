// The game's side of the device's advert pages (see advert_pages.hpp): the player's language,
// and what the screen that asked for the video opening now will pay once it is watched, read
// from the ads manager's pending reward, the dispatcher's pending answer and that screen.
#pragma once

#include "game/ads/advert_pages.hpp"
#include "game/ads/reward_card.hpp"

namespace rh {
class World;
}

class GameAdvertPages final : public AdvertPages {
  public:
    explicit GameAdvertPages(rh::World& world) : world_(world) {}

    std::string text(std::string_view key, const std::vector<std::string>& args) const override;
    std::optional<RewardCard> rewardCard() const override;
    // What the video opening now will bring.
    VideoPromise promise() const;

  private:
    rh::World& world_;
};
