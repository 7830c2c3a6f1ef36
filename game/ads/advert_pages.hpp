// What the device's advert pages ask of the game as an advert opens: their own texts in the
// player's language, and the card shown once a rewarded video has been watched, which says what
// the screen that asked for the video will do. A world service the game installs where adverts
// are drawn (the desktop build); pages without it speak English and show no card.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The end card of a watched rewarded video: a heading, a figure (a sum of coins, "2 of 3"; may
// be empty), a line under it, and the glyph beside the figure (a sprite name).
struct RewardCard {
    std::string heading, figure, line, icon;
    friend bool operator==(const RewardCard&, const RewardCard&) = default;
};

class AdvertPages {
  public:
    virtual ~AdvertPages() = default;
    // The text of a language table key in the player's language, its numbered places filled.
    virtual std::string text(std::string_view key,
                             const std::vector<std::string>& args = {}) const = 0;
    // The card of the video that is opening, read as it opens; none when watching it to the end
    // pays nothing (a video-network advert of the pacing, or a screen that can no longer pay).
    virtual std::optional<RewardCard> rewardCard() const = 0;
};
