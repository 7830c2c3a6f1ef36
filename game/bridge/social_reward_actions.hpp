// The free cash page's four social actions, as the services dispatcher reaches them: the social
// rewards component implements this beside rh::Component, and the dispatcher looks it up among
// the active components at the moment of the call (none: the action is skipped, the status reads
// false).
#pragma once

class SocialRewardActions {
  public:
    virtual ~SocialRewardActions() = default;
    virtual void LikeGame() = 0;
    virtual void Follow() = 0;
    virtual void Subscribe() = 0;
    virtual void InstaGame() = 0;
    // Whether the action is done: 0 like, 1 subscribe, 2 follow, 3 insta.
    virtual bool getSocialButtonsStatus(int socialIndex) const = 0;
};
