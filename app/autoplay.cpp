/*
 * Plays one level without a player and measures how it went. autoplayLevel writes the chosen level
 * and truck into StaticVariables, loads the scene, has attachAutopilot give the truck a route and
 * a speed, then steps frames and reads the game's shared state after each one to notice stops,
 * failures and completion. The order matters, because attachAutopilot needs the level manager and
 * the vehicle choice already in place. What was seen ends up in an AutoplayResult, which summary()
 * turns into one line of text.
 */
#include "app/autoplay.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/stop_signals.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/ui_pointer.hpp"
#include "game/gameplay/autopilot.hpp"
#include "game/gameplay/content/game_content.hpp"
#include "game/gameplay/game_timer_handler.hpp"
#include "game/gameplay/in_game_ui_handler.hpp"
#include "game/gameplay/level_manager.hpp"
#include "game/state/static_variables.hpp"

// Completion takes precedence over an earlier failure. Legs print as used/budget, as in "complete
// in 93.4 s driving; reward 500, coins 1500; legs 41.2/60 52.2/70".
std::string AutoplayResult::summary() const {
    std::string s = complete ? "complete"
                    : failed ? (timedOut ? "failed (time out)" : "failed (crash)")
                             : "unfinished";
    char buf[96];
    std::snprintf(buf, sizeof buf, " in %.1f s driving; reward %d, coins %d; legs", drivingSeconds,
                  reward, coins);
    s += buf;
    for (auto& l : legs) {
        std::snprintf(buf, sizeof buf, " %.1f/%d", l.used, l.budget);
        s += buf;
    }
    return s;
}

namespace {

// One steady driver for every level: the same cruising speed (within what the truck can do), so
// the time to spare shows how tight each level's budgets are.
constexpr float kCruiseKmh = 48;

// A truck with topSpeed 50 cruises at 40; one with topSpeed 80 gets the full 48, since 80 * 0.8 =
// 64 is over the cap.
float cruiseFor(const rh::content::TruckData& truck) {
    return std::min(kCruiseKmh, truck.topSpeed * 0.8f);
}

}  // namespace

bool attachAutopilot(rh::World& world) {
    LevelManager* lm = LevelManager::Instance();
    const rh::content::GameContent* content = rh::content::gameContent(world, nullptr);
    if (!lm || !lm->trans_TruckSelected || !lm->scr_LevelData || !content) return false;
    // levelNo and iSelectedVehicle count from 1. A 0 turns into a huge value in the cast, so the
    // bounds check below refuses it as well.
    auto levelIndex = static_cast<std::size_t>(lm->levelNo - 1);
    auto truckIndex = static_cast<std::size_t>(StaticVariables::iSelectedVehicle - 1);
    if (levelIndex >= content->levels.size() || truckIndex >= content->trucks.size()) return false;
    rh::SceneObject& truck = *lm->trans_TruckSelected;
    Autopilot* pilot = truck.get<Autopilot>();
    // An autopilot already on the truck is reused and its route refilled, so a second call adds
    // neither another component nor doubled points.
    if (!pilot) pilot = &truck.add<Autopilot>();
    pilot->route.clear();
    for (auto& p : content->levels[levelIndex].road.points) pilot->route.push_back({p.x, p.y, p.z});
    pilot->cruiseKmh = cruiseFor(content->trucks[truckIndex]);
    return true;
}

AutoplayResult autoplayLevel(rh::World& world, int level, int truck, float step, float maxSeconds) {
    AutoplayResult result;
    StaticVariables::iSelectedLevel = level;
    StaticVariables::iSelectedVehicle = truck;
    const int coinsBefore = StaticVariables::iTotalCoins;
    if (!world.loadSceneNow("RidgeTheme")) return result;
    LevelManager* lm = LevelManager::Instance();
    if (!attachAutopilot(world)) return result;
    result.started = true;

    GameTimerHandler* timer = GameTimerHandler::Instance();
    InGameUIHandler* ui = InGameUIHandler::Instance();
    // lm needs no check here: attachAutopilot returns true only when the level manager and its
    // level data are present.
    rh::Ref<LevelDataHandler> data = lm->scr_LevelData;
    float legStart = 0;
    bool parked = false;
    // Computed in double and capped: maxSeconds / step overflows a float for a tiny step.
    const double wanted = step > 0 ? std::ceil(static_cast<double>(maxSeconds) / step) : 0.0;
    // 1200 s at a step of 0.5 gives 2400 frames. A zero, negative or NaN step gives 0, and the
    // loop body never runs.
    const auto frames = static_cast<std::uint64_t>(std::clamp(wanted, 0.0, 1e8));
    for (std::uint64_t f = 0; f < frames && !stopSignal(); ++f) {
        world.frame(step);
        if (!data || !timer || !ui) break;
        bool nowParked = StaticVariables::mGameState == eGAMESTATE::None;
        // A leg is closed on the frame where the state turns to None, not on the later frames
        // spent in it. With stops at iLevelTime 40 and 70 the legs are 40 and 30 s; driving after
        // the last stop belongs to no leg.
        if (nowParked && !parked) {
            std::size_t leg = result.legs.size();
            int budget =
                leg < data->i_TimeArrarForLevels.size() ? data->i_TimeArrarForLevels[leg] : 0;
            result.legs.push_back({budget, timer->iLevelTime - legStart});
            legStart = timer->iLevelTime;
        }
        parked = nowParked;
        // The first failure is the one recorded, so a later check cannot change timedOut.
        if (ui->resumeChecks > 0 && !result.failed) {
            result.failed = true;
            result.timedOut = ui->lastCheckWasTimer;
        }
        if (ui->levelCompleteShown) result.complete = true;
        // A resume offer is declined; the run ends when a result page has the input.
        eGAMESTATE state = StaticVariables::mGameState;
        if (state == eGAMESTATE::RetriveLevel) rh::pressButtonByName(world, "ResumeCancel");
        if (state == eGAMESTATE::LevelComplete || state == eGAMESTATE::LevelFail) break;
    }
    if (timer) result.drivingSeconds = timer->iLevelTime;
    result.coins = StaticVariables::iTotalCoins;
    result.reward = result.coins - coinsBefore;
    return result;
}
