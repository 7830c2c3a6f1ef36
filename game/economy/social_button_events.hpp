// Free coins for four social actions: liking the publisher's page, subscribing to the maker's
// channel, following the publisher on two networks. Each action opens the account page of the
// publisher profile (setting facade.Profile), records the action as done and pays its bonus half
// a second later. Nothing checks that the player really followed: opening the page counts.
//
// A done-flag is a stored text "True" under the action's key; any stored value counts as done,
// also one that is not a boolean (the game never writes one, a hand-edited store might).
#pragma once

#include <array>
#include <string>

#include "engine/core/event.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"

namespace rh {
class SceneObject;
}

enum class SocialEnumType : int { Like = 0, Subscribe = 1, Follow = 2, Insta = 3 };
enum class eProfile : int { Harbor = 0, Meridian = 1, Brindle = 2 };

class SocialButtonEvents : public rh::Component {
  public:
    RH_COMPONENT(SocialButtonEvents)

    static constexpr std::array<const char*, 4> socialButtonStatus = {"liked", "subscribed",
                                                                      "followed", "instafollow"};
    static constexpr std::array<int, 4> socialBonus = {1000, 1000, 1000, 1000};

    static SocialButtonEvents* Instance();

    // This component's own buttons, in action order (Like, Subscribe, Follow, Insta).
    std::array<rh::Ref<rh::SceneObject>, 4> socialButtons;
    // The label pattern and the actions' names; the language table's words are shown instead
    // when the current language has them.
    std::string socailText = "{0} for {1} coins";
    std::array<std::string, 4> targetTexts = {"Like", "Subscribe", "Follow", "Insta"};

    void LikeGame();
    void Subscribe();
    void Follow();
    void InstaGame();
    // True once the action's key is stored (its value does not matter). Needs no instance.
    static bool getSocialButtonsStatus(SocialEnumType mState);
    void SetStatus(const std::string& str, bool status);
    void SetBtnEnableStatus();
    rh::Sequence BonusCash(int coins);

    // The account address an action opens for a profile (settings group "social").
    static std::string AccountUrl(SocialEnumType action, eProfile profile);
    // The profile of the build: setting facade.Profile (Harbor, Meridian or Brindle; or 0..2).
    static eProfile BuildProfile();

    void onCreate() override;
    void onActivate() override;
    void onDeactivate() override;
    std::string inspectJson() const override;

  private:
    void RunAction(SocialEnumType action);
    // "{0} for {1} coins" on each button, in the current language's words.
    void showLabels();
    rh::Event<>::Id languageChanged_ = 0;
    static inline rh::Ref<SocialButtonEvents> _instance;
};
