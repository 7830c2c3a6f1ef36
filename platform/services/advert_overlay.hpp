// Full-screen adverts of the desktop networks, drawn by the game on the device layer: a picture
// of one of the maker's games with its title centred under it, a labelled countdown ("Skip in
// 3", "Reward in 5") at the top, a close (or skip) button in the top right corner after a few
// seconds, and, once a video that pays something has been watched, a card saying what the screen
// that asked for it will do (AdvertPages, which the game installs, gives the card and the texts;
// an advert that pays nothing has no reward wording at all). While one is up the application is
// paused and game time stands still (as behind a full-screen activity); the overlay's countdown
// runs on its own clock and it takes all pointer, key and gamepad input. One advert at a time:
// one asked for while another is up waits for it to close.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/picture.hpp"
#include "engine/scene/ref.hpp"
#include "game/ads/advert_pages.hpp"

namespace rh {
class SceneObject;
class World;
}  // namespace rh

// What an advert does when nobody presses anything: waits for the player, closes itself once
// watched to the end, or is skipped as soon as it can be.
enum class AdvertEnding { Player, Watch, Skip };

struct AdvertCreative {
    std::string title;
    std::string sprite;      // bundled art, when there is no picture
    rh::PicturePtr picture;  // a picture from the configuration's more-games list
    std::string packageId;   // the advertised game's store id ("Get it"); may be empty
};

struct AdvertRequest {
    std::string network;  // "first", "second", "third"
    std::string kind;     // "interstitial", "rewarded video", "video"
    bool rewarded = false;
    float duration = 6;    // seconds of advert
    float closeAfter = 3;  // seconds before it can be closed or skipped
    AdvertEnding ending = AdvertEnding::Player;
    AdvertCreative creative;
    std::function<void()> onWatched;             // the countdown reached its end, still on screen
    std::function<void(bool watched)> onClosed;  // gone, and the application resumed
};

class AdvertOverlay {
  public:
    explicit AdvertOverlay(rh::World& world) : world_(world) {}

    void enqueue(AdvertRequest request);
    void update(float dt);  // every frame, held frames included

    bool showing() const { return current_.has_value(); }
    std::size_t waiting() const { return queue_.size(); }
    // The console's hands: run the countdown to its end; close at once, whatever the countdown
    // says (before the end: skipped); press the close or skip button. False when no advert is up
    // or (close) its button is not there yet.
    bool finish();
    bool skip();
    bool close();
    std::string json() const;

  private:
    struct Shown {
        explicit Shown(AdvertRequest r) : request(std::move(r)) {}
        AdvertRequest request;
        rh::Ref<rh::SceneObject> root;
        float elapsed = 0;
        bool watched = false;
        std::optional<RewardCard> card;  // what watching it to the end brings; none: nothing
        std::string countdown;           // the countdown's text as shown
        bool thanked = false;            // the note thanks for watching
    };
    void open(AdvertRequest request);
    void buildCard(rh::SceneObject& root, const RewardCard& card);
    void refresh();
    std::string countdownText() const;
    std::string text(std::string_view key, const std::vector<std::string>& args = {}) const;
    void end();
    void onButton(std::string_view name);
    bool closable() const { return current_ && current_->elapsed >= current_->request.closeAfter; }

    rh::World& world_;
    std::optional<Shown> current_;
    std::deque<AdvertRequest> queue_;
};
