// The in-game UI controller. The level set-up and the truck controller call into it: the current
// leg's end point, the resume pose, the resume offer or fail page, and the level complete page.
#pragma once

#include "engine/scene/component.hpp"
#include "engine/scene/scene_object.hpp"

class InGameUIHandler : public rh::Component {
  public:
    RH_COMPONENT(InGameUIHandler)

    static InGameUIHandler* Instance() { return _instance.get(); }

    rh::Ref<rh::SceneObject> _edPt;                  // end point of the current leg
    rh::Ref<rh::SceneObject> trans_RecreationPoint;  // pose of a crash resume

    void SetEndPoint(rh::SceneObject* endPoint);
    // Opens the resume offer or the level fail page after a crash or a time-out.
    void CheckForResumePoint(bool isTimer);
    // Unlocks the next level and opens the level complete page after `delay` seconds.
    rh::Sequence ShowLevelComplete(float delay);

    void onActivate() override;
    void onDeactivate() override;
    void onFirstFrame() override;
    std::string inspectJson() const override;

    // Observed by tests until the pages exist.
    int resumeChecks = 0;
    bool lastCheckWasTimer = false;
    bool levelCompleteShown = false;

  private:
    static inline rh::Ref<InGameUIHandler> _instance;
};
