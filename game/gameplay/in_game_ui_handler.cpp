#include "game/gameplay/in_game_ui_handler.hpp"

#include "engine/core/json.hpp"
#include "engine/core/log.hpp"

void InGameUIHandler::onActivate() {
    _instance = rh::Ref<InGameUIHandler>(this);
}

void InGameUIHandler::onDeactivate() {
    if (_instance.get() == this) _instance.reset();
}

void InGameUIHandler::onFirstFrame() {
    trans_RecreationPoint.reset();
}

void InGameUIHandler::SetEndPoint(rh::SceneObject* endPoint) {
    _edPt = rh::Ref<rh::SceneObject>(endPoint);
}

void InGameUIHandler::CheckForResumePoint(bool isTimer) {
    ++resumeChecks;
    lastCheckWasTimer = isTimer;
    rh::Log::info(std::string("InGameUIHandler: CheckForResumePoint isTimer=") +
                  (isTimer ? "true" : "false"));
}

rh::Sequence InGameUIHandler::ShowLevelComplete(float delay) {
    co_await rh::Wait(delay);
    levelCompleteShown = true;
    rh::Log::info("InGameUIHandler: ShowLevelComplete");
}

std::string InGameUIHandler::inspectJson() const {
    rh::JsonWriter j;
    j.field("endPoint", _edPt ? _edPt->path() : std::string())
        .field("recreationPoint",
               trans_RecreationPoint ? trans_RecreationPoint->path() : std::string())
        .field("resumeChecks", resumeChecks)
        .field("levelCompleteShown", levelCompleteShown);
    return j.str();
}
