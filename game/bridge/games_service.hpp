// The device side of the game services: the player's sign-in, achievements, the score and the
// leaderboard pages. The ad facade (MyAdsManager) is its only caller and reaches it as a world
// service; without one the facade's game-services calls end without effect.
//
// The services build supplies one that keeps a local player profile and draws its pages in the
// game's own UI (platform/services/games_service.hpp); runs of the stand-alone dispatcher get
// NullGamesService, which does nothing (that dispatcher never reaches the facade anyway).
#pragma once

#include <cstdint>
#include <functional>

class GamesService {
  public:
    virtual ~GamesService() = default;

    // How the service tells the game the player's sign-in state (the facade's
    // AuthenticationResponse): after each authenticate(), and again whenever a new scene may show
    // a sign-in button, so the button always says what is true.
    using SignInAnswer = std::function<void(bool signedIn)>;
    virtual void setSignInAnswer(SignInAnswer answer) = 0;

    // Signs the player in, or out when signed in, and answers the new state.
    virtual void authenticate() = 0;
    virtual bool signedIn() const = 0;

    virtual void showAchievements() = 0;
    virtual void showLeaderboard() = 0;
    // An achievement id (eACHIEVEMENTS_STATE); one earned already is dropped.
    virtual void submitAchievement(int id) = 0;
    virtual void submitScore(std::int64_t score) = 0;
    // The driving time of a completed level, as its result page shows it.
    virtual void submitLevelTime(int level, float seconds) = 0;
};

class NullGamesService final : public GamesService {
  public:
    void setSignInAnswer(SignInAnswer) override {}
    void authenticate() override {}
    bool signedIn() const override { return false; }
    void showAchievements() override {}
    void showLeaderboard() override {}
    void submitAchievement(int) override {}
    void submitScore(std::int64_t) override {}
    void submitLevelTime(int, float) override {}
};
