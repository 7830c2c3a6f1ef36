/*
 * Reacts to the truck's contacts and switches it between driving, stopped and parked. onFirstFrame
 * gathers the rigid bodies and looks up the car controller, camera and map that the other methods
 * use, so it has to run before them. Contacts count only while StaticVariables::mGameState is
 * GamePlay; park() sets it to None, and CheckForNextPoint, scheduled one second later, either sets
 * it back or starts the level-complete sequence. Pauses and fails go through freeze() instead,
 * which release() undoes from CallForResume or OnVideoResetPos.
 */
#include "game/gameplay/truck_controller.hpp"

#include <functional>

#include "engine/core/json.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/world.hpp"
#include "game/gameplay/in_game_ui_handler.hpp"
#include "game/gameplay/level_manager.hpp"
#include "game/state/static_variables.hpp"

namespace {

bool isCrashSurface(const std::string& name) {
    return name == "WaterProDaytime" || name == "Hills";
}

// Depth first, an object's own bodies before its children's, so the truck's own body, if it has
// one, comes first in the list. An inactive child is skipped with everything below it.
void collectBodies(rh::SceneObject& o, std::vector<rh::Ref<rh::RigidBody>>& out) {
    for (auto& c : o.components())
        if (auto* rb = dynamic_cast<rh::RigidBody*>(c.get())) out.emplace_back(rb);
    for (rh::SceneObject* ch : o.children())
        if (ch->activeSelf()) collectBodies(*ch, out);
}

}  // namespace

void TruckController::onFirstFrame() {
    _truckControllerScript = rh::Ref<rh::CarController>(object().get<rh::CarController>());
    // The list is filled once, so a body in a child switched on later is not frozen or released
    // with the rest.
    _truckRigidBody.clear();
    collectBodies(object(), _truckRigidBody);
    obj_VehicleCamera = rh::Ref<rh::SceneObject>(world().find(kVehicleCameraName));
    obj_MapObj = rh::Ref<rh::SceneObject>(world().find("MapCanvas"));
}

void TruckController::onTriggerEnter(const rh::ContactInfo& other) {
    if (StaticVariables::mGameState != eGAMESTATE::GamePlay) return;
    rh::Log::info("Trigger ::" + other.otherName);
    if (other.otherTag == "EndPoint") {
        objToDisable = rh::Ref<rh::SceneObject>(other.other);
        if (auto* end = other.other ? other.other->get<EndTriggerScript>() : nullptr)
            scr_EndPoint = rh::Ref<EndTriggerScript>(end);
        park();
        return;
    }
    if (isCrashSurface(other.otherName)) {
        CallForLevelFail(false);
        return;
    }
    // A substring match, so a numbered copy such as "ResetPoint (2)" counts too. The first child,
    // not the trigger itself, gives the pose that OnVideoResetPos later uses; a trigger without
    // children is ignored.
    if (other.otherName.find("ResetPoint") != std::string::npos && other.other &&
        !other.other->children().empty()) {
        if (InGameUIHandler* ui = InGameUIHandler::Instance())
            ui->trans_RecreationPoint = rh::Ref<rh::SceneObject>(other.other->children().front());
    }
}

void TruckController::onCollisionEnter(const rh::ContactInfo& other) {
    if (StaticVariables::mGameState != eGAMESTATE::GamePlay) return;
    if (isCrashSurface(other.otherName)) CallForLevelFail(false);
}

void TruckController::park() {
    setKinematic(true);
    setCanControl(false);
    rh::Log::info("PARKED::");
    if (rh::SceneObject* station = objToDisable.get()) station->setActive(false);

    if (obj_VehicleCamera) {
        EndTriggerScript* end = scr_EndPoint.get();
        rh::SceneObject* pose = end ? end->t_EndpointResetter.get() : nullptr;
        if (pose) {
            object().setWorldPosition(pose->worldPosition());
            object().setWorldRotation(pose->worldRotation());
        }
        setFollowCamera(false);
        if (rh::SceneObject* view = t_CameraPoint.get()) {
            obj_VehicleCamera->setWorldPosition(view->worldPosition());
            obj_VehicleCamera->setWorldRotation(view->worldRotation());
        }
        if (rh::SceneObject* trailer = _trailor.get()) {
            // Only the local yaw is cleared, which turns the trailer to its parent's heading;
            // pitch and roll stay as they were.
            rh::Vec3 e = trailer->localEuler();
            trailer->setLocalEuler({e.x, 0, e.z});
        }
    }

    showMap(false);
    rh::Log::info("Call Level Complete");
    if (obj_PetrolPipe) obj_PetrolPipe->setActive(true);
    // With the state at None, further contacts are ignored during the stop, so they cannot count a
    // second station or fail the level.
    StaticVariables::mGameState = eGAMESTATE::None;
    if (LevelManager* lm = LevelManager::Instance())
        if (lm->scr_LevelData) lm->scr_LevelData->i_TotalEndPoints -= 1;
    schedule(&TruckController::CheckForNextPoint, 1.0);
}

// park() has already taken its station off the count: with two stations the first stop leaves 1
// and play goes on, the second leaves 0 and ends the level.
void TruckController::CheckForNextPoint() {
    LevelManager* lm = LevelManager::Instance();
    LevelDataHandler* data = lm ? lm->scr_LevelData.get() : nullptr;
    if (!data) return;
    if (data->i_TotalEndPoints < 1) {
        if (InGameUIHandler* ui = InGameUIHandler::Instance())
            ui->startSequence(ui->ShowLevelComplete(1.0f));
        return;
    }
    if (obj_PetrolPipe) obj_PetrolPipe->setActive(false);
    StaticVariables::mGameState = eGAMESTATE::GamePlay;
    setFollowCamera(true);
    setKinematic(false);
    setCanControl(true);
    showMap(true);
    lm->SetTimeVal();
}

void TruckController::CallForLevelFail(bool isTimer) {
    setCanControl(false);
    if (InGameUIHandler* ui = InGameUIHandler::Instance()) ui->CheckForResumePoint(isTimer);
    showMap(false);
    freeze();
}

void TruckController::CallForPause() {
    setCanControl(false);
    showMap(false);
    freeze();
}

void TruckController::CallForResume() {
    setCanControl(true);
    showMap(true);
    release();
}

// When the truck was frozen before, the new pose is written while its bodies are still kinematic,
// and release() comes after it. Without a recorded resume point the truck is released where it
// stands.
void TruckController::OnVideoResetPos() {
    InGameUIHandler* ui = InGameUIHandler::Instance();
    if (rh::SceneObject* p = ui ? ui->trans_RecreationPoint.get() : nullptr) {
        object().setWorldPosition(p->worldPosition());
        object().setWorldEuler(p->worldEuler());
    }
    setCanControl(true);
    showMap(true);
    release();
    if (rh::SceneObject* trailer = _trailor.get()) trailer->setLocalEuler({0, 0, 0});
}

// Velocities are cleared before the switch, while the bodies can still take them; release() clears
// them again after its own switch, so the truck sets off from rest.
void TruckController::freeze() {
    for (auto& rb : _truckRigidBody)
        if (rb) {
            rb->setVelocity({});
            rb->setAngularVelocity({});
            rb->setKinematic(true);
        }
}

void TruckController::release() {
    // Dynamic first: a kinematic body takes no velocity.
    for (auto& rb : _truckRigidBody)
        if (rb) {
            rb->setKinematic(false);
            rb->setVelocity({});
            rb->setAngularVelocity({});
        }
}

void TruckController::setKinematic(bool on) {
    for (auto& rb : _truckRigidBody)
        if (rb) rb->setKinematic(on);
}

void TruckController::setCanControl(bool on) {
    if (auto* car = _truckControllerScript.get()) car->canControl = on;
}

void TruckController::showMap(bool on) {
    if (obj_MapObj) obj_MapObj->setActive(on);
}

void TruckController::setFollowCamera(bool on) {
    if (!obj_VehicleCamera) return;
    if (auto* follow = obj_VehicleCamera->get<rh::FollowCamera>()) follow->setEnabled(on);
}

std::string TruckController::inspectJson() const {
    // Only the first body is asked, standing for the whole list, since freeze(), release() and
    // setKinematic() switch them together.
    bool kinematic = !_truckRigidBody.empty() && _truckRigidBody.front() &&
                     _truckRigidBody.front()->isKinematic();
    rh::Vec3 p = object().worldPosition();
    rh::JsonWriter pos;
    pos.field("x", p.x).field("y", p.y).field("z", p.z);
    rh::JsonWriter j;
    j.field("canControl", _truckControllerScript ? _truckControllerScript->canControl : false)
        .field("kinematic", kinematic)
        .field("bodies", static_cast<int>(_truckRigidBody.size()))
        .field("speedKmh", _truckControllerScript ? _truckControllerScript->speedKmh() : 0.f)
        .raw("position", pos.str())
        .field("lastStation", objToDisable ? objToDisable->name() : std::string())
        .field("fuelPipeShown", obj_PetrolPipe ? obj_PetrolPipe->activeSelf() : false);
    return j.str();
}
