// Level set-up: activates the chosen level and truck, places the truck at the start, points the
// follow camera at it and starts the legs one by one.
#pragma once

#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/simulation/vehicle.hpp"

// The per-level data on a level's own object.
class LevelDataHandler : public rh::Component {
  public:
    RH_COMPONENT(LevelDataHandler)
    rh::Ref<rh::SceneObject> obj_StPoint;
    std::vector<rh::Ref<rh::SceneObject>> obj_HideObjects;
    std::vector<int> i_TimeArrarForLevels;
    int i_TotalEndPoints = 0;
    std::vector<rh::Ref<rh::SceneObject>> trans_endPoint;

    // Shown by the level page of the menu.
    int truckReq = 1;
    std::string TimeToComplete;
    std::string truckReqString;

    void onCreate() override;  // hides obj_HideObjects when the level first becomes active
    std::string inspectJson() const override;
};

class LevelManager : public rh::Component {
  public:
    RH_COMPONENT(LevelManager)
    static LevelManager* Instance() { return _instance.get(); }

    std::vector<rh::Ref<rh::SceneObject>> obj_Levels;  // 15, index = level number - 1
    int levelNo = 0;
    rh::Ref<LevelDataHandler> scr_LevelData;
    std::vector<rh::Ref<rh::SceneObject>> obj_Trucks;  // 5, index = truck number - 1
    rh::Ref<rh::FollowCamera> scr_Camera;
    rh::Ref<rh::SceneObject> trans_TruckSelected;
    int reachPoint = 0;

    void SetTimeVal();

    void onCreate() override;
    void onActivate() override;
    void onDeactivate() override;
    std::string inspectJson() const override;

  private:
    static inline rh::Ref<LevelManager> _instance;
};
