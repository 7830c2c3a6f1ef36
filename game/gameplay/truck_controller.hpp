// Turns what the truck touches into level events: stations, crashes into water or hills, resume
// points. Freezes and releases the truck for pauses, fails and resumes, and runs the one-second
// stop at each station.
#pragma once

#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/simulation/vehicle.hpp"

// The parking pose of a station's end-point trigger.
class EndTriggerScript : public rh::Component {
  public:
    RH_COMPONENT(EndTriggerScript)
    rh::Ref<rh::SceneObject> t_EndpointResetter;
};

// A marker some scene objects carry; nothing looks it up.
class ColliderForParking : public rh::Component {
  public:
    RH_COMPONENT(ColliderForParking)
};

class TruckController : public rh::Component {
  public:
    RH_COMPONENT(TruckController)

    rh::Ref<rh::CarController> _truckControllerScript;
    rh::Ref<rh::SceneObject> obj_VehicleCamera;
    std::vector<rh::Ref<rh::RigidBody>> _truckRigidBody;
    rh::Ref<rh::SceneObject> obj_MapObj;
    rh::Ref<rh::SceneObject> _trailor;
    rh::Ref<rh::SceneObject> objToDisable;
    rh::Ref<rh::SceneObject> t_CameraPoint;
    rh::Ref<EndTriggerScript> scr_EndPoint;
    rh::Ref<rh::SceneObject> obj_PetrolPipe;

    // The follow camera's scene object name.
    static constexpr const char* kVehicleCameraName = "VehicleCamera";

    void CallForLevelFail(bool isTimer);
    void CallForPause();
    void CallForResume();
    void OnVideoResetPos();
    void CheckForNextPoint();

    void onFirstFrame() override;
    void onTriggerEnter(const rh::ContactInfo& other) override;
    void onCollisionEnter(const rh::ContactInfo& other) override;
    std::string inspectJson() const override;

  private:
    void park();
    void freeze();
    void release();
    void setKinematic(bool on);
    void setCanControl(bool on);
    void showMap(bool on);
    void setFollowCamera(bool on);
};
