// Stored values as a store might hold them after a crash, an older version or a hand edit: the
// daily bonus date and counters, the unlocked levels and trucks, coins and video counts. The game
// reads them (the daily bonus decides the day; the stored values are read and added to) and must
// neither crash nor overflow.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/app/local_clock.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/scene/world.hpp"
#include "game/economy/daily_bonus_script.hpp"
#include "game/frontend/truck_selection_unlocks.hpp"
#include "game/state/static_variables.hpp"
#include "game/state/stored_checks.hpp"

namespace {

rh::Prefs& store() {
    static rh::Prefs* prefs = [] {
        rh::Log::setStderrLevel(rh::LogLevel::Error);
        // A full log journal from the start: the lines each input logs then free older ones, so
        // the fuzzer's leak check sees every input give back what it took.
        for (int i = 0; i < 20000; ++i) rh::Log::debug(std::string(64, '.'));
        return rh::Prefs::open("/dev/null/ridgehaul-fuzz/prefs.sqlite3").release();  // in memory
    }();
    return *prefs;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    rh::Prefs& p = store();
    rh::LocalClock clock;
    rh::World world;
    world.setService<rh::Prefs>(&p);
    world.setService<rh::LocalClock>(&clock);
    world.registerScene("Bonus",
                        [](rh::World& w) { w.createObject("Bonus").add<DailyBonusScript>(); });
    StaticVariables::resetPlainFields();
    const std::string date = in.ConsumeRandomLengthString(40);
    if (in.ConsumeBool()) p.setString(DailyBonusScript::_dailyBonusStrin, date);
    p.setInt(DailyBonusScript::_dailyBonusDaysCount, in.ConsumeIntegral<int>());
    p.setInt(DailyBonusScript::_dailyBonusClaimed, in.ConsumeIntegral<int>());
    p.setInt(StaticVariables::iUnlockedLevels.key(), in.ConsumeIntegral<int>());
    p.setInt(StaticVariables::iTotalCoins.key(), in.ConsumeIntegral<int>());
    p.setInt(VideoCountKey(2), in.ConsumeIntegral<int>());
    const std::string trucks = in.ConsumeRandomLengthString(12);
    p.setString(StaticVariables::strUnlockedVehicles.key(), trucks);
    clock.setToday(in.ConsumeIntegralInRange(1, 9999), in.ConsumeIntegralInRange(-1, 14),
                   in.ConsumeIntegralInRange(-1, 33));
    (void)rh::LocalClock::parseIsoDate(date);

    world.loadSceneNow("Bonus");  // the daily bonus reads and rewrites its values
    const int level = StaticVariables::iUnlockedLevels;
    if (level < 1 || level > StaticVariables::kLevelsThatExist) __builtin_trap();
    StaticVariables::iTotalCoins =
        saturatingAdd(StaticVariables::iTotalCoins,
                      DailyBonusScript::RewardForDay(DailyBonusScript::iDailyBonusDays));
    const std::string unlocked = StaticVariables::strUnlockedVehicles.get();
    if (!IsTruckUnlocked(unlocked, 1)) __builtin_trap();
    for (int t = 0; t <= kTruckCount + 1; ++t) (void)WithTruckUnlocked(unlocked, t);
    (void)clampStored(VideoCountKey(2), p.getInt(VideoCountKey(2)), 0, 3);
    // Gives back what this input stored and warned about, so each input frees what it took.
    p.removeAll();
    StaticVariables::resetPlainFields();
    return 0;
}
