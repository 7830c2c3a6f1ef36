// The games service of the desktop build: a local player profile to sign in and out of (for
// the run; every start begins signed out), achievements recorded once each with a toast the
// first time, the scores and each level's best time, and the two pages, drawn on the games
// layer. Everything lives in the preferences store; nothing leaves the machine.
//
// On the first run that has it, an existing save's progress is taken in silently: the
// achievements it has already earned are recorded without toasts.
//
// Installed as the GamesService world service in the services build (headless too); install()
// also runs its per-frame update as an overlay service, where an open page takes the back and
// accept keys before the game sees them.
#pragma once

#include <memory>
#include <string>

#include "engine/core/event.hpp"
#include "engine/scene/ref.hpp"
#include "game/bridge/games_service.hpp"

namespace rh {
class Prefs;
class SceneObject;
class World;
}  // namespace rh

class DesktopGamesService final : public GamesService {
  public:
    enum class Page { None, Achievements, Leaderboard };

    // `playerName`: the profile's name; empty takes the desktop user's own.
    DesktopGamesService(rh::World& world, std::string playerName = {});
    ~DesktopGamesService() override;

    void install();
    void update();

    void setSignInAnswer(SignInAnswer answer) override { answer_ = std::move(answer); }
    void authenticate() override;
    bool signedIn() const override { return signedIn_; }
    void showAchievements() override { open(Page::Achievements); }
    void showLeaderboard() override { open(Page::Leaderboard); }
    void submitAchievement(int id) override;
    void submitScore(std::int64_t score) override;
    void submitLevelTime(int level, float seconds) override;

    void open(Page page);
    void close();
    Page page() const;
    const std::string& playerName() const { return player_; }
    // The console's view: sign-in, the earned achievements, the bests, the page on screen.
    std::string json() const;

  private:
    rh::Prefs* prefs() const;
    std::string today() const;
    // Records what an earlier save has already earned, once, without toasts.
    void takeInEarlierProgress();
    void toast(const std::string& text);
    void build();

    rh::World& world_;
    std::string player_;
    SignInAnswer answer_;
    bool signedIn_ = false;
    bool takenIn_ = false;
    bool announce_ = false;  // a scene was loaded: tell its sign-in button the state
    Page page_ = Page::None;
    rh::Ref<rh::SceneObject> root_;
    // What the world's callbacks reach this through; empty once it is destroyed.
    std::shared_ptr<DesktopGamesService*> self_ = std::make_shared<DesktopGamesService*>(this);
    rh::Event<>::Id language_ = 0;
};

// The desktop user's display name (the account's full name, else its login), else "Player".
std::string desktopPlayerName();
