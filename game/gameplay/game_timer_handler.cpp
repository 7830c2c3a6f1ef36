/*
 * Counts a level's time down in fractional seconds and keeps the label, its colour and the driven
 * time in step with it. UpdateTime sets the time without starting the clock; SetTimerUpdateValues
 * starts and stops it. While it runs, tick subtracts the frame time, reports a time-out, flashes
 * the label near the end and rewrites the text. The text comes from min and sec, so
 * splitSecondsLeft has to run before writeLabel.
 */
#include "game/gameplay/game_timer_handler.hpp"

#include <cmath>
#include <cstdio>

#include "engine/core/json.hpp"
#include "engine/scene/world.hpp"
#include "game/gameplay/truck_controller.hpp"
#include "game/state/static_variables.hpp"

GameTimerHandler* GameTimerHandler::Instance() {
    if (!_instance) {
        rh::World* w = rh::World::current();
        _instance =
            rh::Ref<GameTimerHandler>(w ? w->findComponent<GameTimerHandler>(true) : nullptr);
    }
    return _instance.get();
}

void GameTimerHandler::splitSecondsLeft() {
    // Whole seconds rounded up; slightly below zero at time-out still reads 00:00.
    int whole = static_cast<int>(std::ceil(mf_LevelCompleteTimer));
    if (whole < 0) whole = 0;
    // 61.2 seconds round up to 62, which gives 1 and 2 and reads 01:02.
    min = whole / 60;
    sec = whole % 60;
}

void GameTimerHandler::writeLabel() {
    if (rh::UiLabel* label = txt_TimerText.get()) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%02d:%02d", min, sec);
        label->text = buf;
    }
}

void GameTimerHandler::setLabelColour(rh::Colour c) {
    if (rh::UiLabel* label = txt_TimerText.get()) label->colour = c;
}

void GameTimerHandler::UpdateTime(int seconds) {
    mf_LevelCompleteTimer = static_cast<float>(seconds);
    splitSecondsLeft();
    writeLabel();
    setLabelColour(BaseColor);
}

void GameTimerHandler::SetTimerUpdateValues(bool running) {
    isTimerUpdate = running;
}

void GameTimerHandler::CallLevelFailed() {
    if (TruckController* truck = world().findComponent<TruckController>())
        truck->CallForLevelFail(true);
}

void GameTimerHandler::onFirstFrame() {
    writeLabel();
}

void GameTimerHandler::flashStep(float dt) {
    _fColorChnageTimeCu += dt;
    // The small tolerance lets frame times that add up to just under the period still count as a
    // full one. The counter starts out full, so the first step of the last five seconds turns the
    // label to the alert colour without a wait.
    if (_fColorChnageTimeCu + 1e-6f >= _fColorChnageTime) {
        setLabelColour(colorVal == 0 ? AlertColor : BaseColor);
        // Alternates 0, 1, 0: at 0 the next change is to the alert colour, at 1 back to the base
        // colour.
        colorVal = colorVal + 1 > 1 ? 0 : colorVal + 1;
        _fColorChnageTimeCu = 0;
    }
}

void GameTimerHandler::tick() {
    if (!isTimerUpdate || StaticVariables::mGameState != eGAMESTATE::GamePlay) return;
    float dt = world().time().deltaTime;
    iLevelTime += dt;
    mf_LevelCompleteTimer -= dt;
    if (mf_LevelCompleteTimer < 0) {
        CallLevelFailed();
        // The next tick then returns at its first line, so the failure is not reported again until
        // the clock is restarted. The rest of this tick still runs and writes 00:00.
        isTimerUpdate = false;
    }
    if (mf_LevelCompleteTimer <= 5) {
        if (!isColorChange) isColorChange = true;
        flashStep(dt);
    } else if (isColorChange) {
        // Reached when time was added during the flashing; the label may have been left in the
        // alert colour.
        isColorChange = false;
        setLabelColour(BaseColor);
    }
    splitSecondsLeft();
    writeLabel();
}

std::string GameTimerHandler::inspectJson() const {
    rh::JsonWriter j;
    const rh::UiLabel* label = txt_TimerText.get();
    j.field("mf_LevelCompleteTimer", mf_LevelCompleteTimer)
        .field("isTimerUpdate", isTimerUpdate)
        .field("isColorChange", isColorChange)
        .field("colorVal", colorVal)
        .field("iLevelTime", iLevelTime)
        .field("min", min)
        .field("sec", sec)
        .field("label", label ? label->text : std::string())
        .field("labelIsAlert", label ? label->colour == AlertColor : false);
    return j.str();
}
