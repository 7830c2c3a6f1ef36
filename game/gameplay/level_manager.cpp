/*
 * Takes a run from the chosen level and truck numbers to its first timed leg.
 * LevelManager::onCreate reads both numbers from StaticVariables, takes the start pose from the
 * level's LevelDataHandler and ends by calling SetTimeVal. That call hands the current leg's time
 * budget to the GameTimerHandler and its end point to the InGameUIHandler, then moves reachPoint
 * on, so that another call starts the following leg.
 */
#include "game/gameplay/level_manager.hpp"

#include "engine/core/json.hpp"
#include "engine/core/log.hpp"
#include "game/gameplay/game_timer_handler.hpp"
#include "game/gameplay/in_game_ui_handler.hpp"
#include "game/state/static_variables.hpp"

void LevelDataHandler::onCreate() {
    for (auto& o : obj_HideObjects)
        if (o) o->setActive(false);
}

std::string LevelDataHandler::inspectJson() const {
    std::string budgets = "[";
    for (std::size_t i = 0; i < i_TimeArrarForLevels.size(); ++i)
        budgets += (i ? "," : "") + std::to_string(i_TimeArrarForLevels[i]);
    budgets += "]";
    rh::JsonWriter j;
    j.field("i_TotalEndPoints", i_TotalEndPoints)
        .raw("i_TimeArrarForLevels", budgets)
        .field("truckReq", truckReq)
        .field("TimeToComplete", TimeToComplete)
        .field("truckReqString", truckReqString);
    return j.str();
}

void LevelManager::onActivate() {
    _instance = rh::Ref<LevelManager>(this);
}

// Clears the shared reference only if it still points here, so a manager that has been replaced
// doesn't unregister its successor.
void LevelManager::onDeactivate() {
    if (_instance.get() == this) _instance.reset();
}

void LevelManager::onCreate() {
    levelNo = StaticVariables::iSelectedLevel;
    // Level 3 gives index 2. For level 0 the cast wraps to a huge index, but the test for numbers
    // below 1 comes first.
    auto levelIndex = static_cast<std::size_t>(levelNo - 1);
    if (levelNo < 1 || levelIndex >= obj_Levels.size() || !obj_Levels[levelIndex]) {
        rh::Log::error("LevelManager: no level " + std::to_string(levelNo));
        return;
    }
    rh::SceneObject& level = *obj_Levels[levelIndex];
    level.setActive(true);
    scr_LevelData = rh::Ref<LevelDataHandler>(level.get<LevelDataHandler>());

    int truckNo = StaticVariables::iSelectedVehicle;
    auto truckIndex = static_cast<std::size_t>(truckNo - 1);
    if (truckNo < 1 || truckIndex >= obj_Trucks.size() || !obj_Trucks[truckIndex]) {
        rh::Log::error("LevelManager: no truck " + std::to_string(truckNo));
        return;
    }
    trans_TruckSelected = obj_Trucks[truckIndex];
    rh::SceneObject& truck = *trans_TruckSelected;

    // Place before activating, so the truck's bodies are made at the start pose.
    if (LevelDataHandler* data = scr_LevelData.get(); data && data->obj_StPoint) {
        rh::SceneObject& start = *data->obj_StPoint;
        // A start at (10, 0, 20) with forward (0, 0, 1) puts the truck at (10, 0, 23).
        truck.setWorldPosition(start.worldPosition() + start.forward() * 3.f);
        truck.setWorldRotation(start.worldRotation());
    }
    truck.setActive(true);

    if (rh::FollowCamera* cam = scr_Camera.get()) {
        cam->target = trans_TruckSelected;
        cam->snap();
    }
    SetTimeVal();
    StaticVariables::mGameState = eGAMESTATE::GamePlay;
}

// Without a timer or level data this returns early and reachPoint stays. With two budgets, 60 and
// 90, and two end points, the first call sets 60 and the second 90; a third sets no budget and
// passes a null end point.
void LevelManager::SetTimeVal() {
    GameTimerHandler* timer = GameTimerHandler::Instance();
    LevelDataHandler* data = scr_LevelData.get();
    if (!timer || !data) return;
    auto leg = static_cast<std::size_t>(reachPoint);
    if (leg < data->i_TimeArrarForLevels.size()) timer->UpdateTime(data->i_TimeArrarForLevels[leg]);
    if (InGameUIHandler* ui = InGameUIHandler::Instance())
        ui->SetEndPoint(leg < data->trans_endPoint.size() ? data->trans_endPoint[leg].get()
                                                          : nullptr);
    reachPoint = reachPoint + 1;
    timer->SetTimerUpdateValues(true);
}

std::string LevelManager::inspectJson() const {
    rh::JsonWriter j;
    j.field("levelNo", levelNo)
        .field("reachPoint", reachPoint)
        .field("truck", trans_TruckSelected ? trans_TruckSelected->name() : std::string())
        .field("level", scr_LevelData ? scr_LevelData->object().name() : std::string());
    return j.str();
}
