// Achievements derived from the stored progress and submitted through the dispatcher's
// game-services call (the fallback logs each submission with its id).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/scene/world.hpp"
#include "game/bridge/external_interface_handler.hpp"
#include "game/economy/achievements_handler.hpp"
#include "game/state/static_variables.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

class AchievementsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticVariables::resetPlainFields();
        ExternalInterfaceHandler::SetVariantFactory(nullptr);
        world.setService<rh::Prefs>(prefs.get());
    }

    // The ids submitted by one check, in order, as the fallback dispatcher logged them.
    std::vector<int> submitted() {
        rh::LogCapture log;
        handler.ChekForAchievements();
        const std::string prefix = "************* Show Achievement Success:";
        std::vector<int> ids;
        for (const std::string& line : log.texts())
            if (line.rfind(prefix, 0) == 0) ids.push_back(std::stoi(line.substr(prefix.size())));
        return ids;
    }

    TempDir dir;
    std::unique_ptr<rh::Prefs> prefs = rh::Prefs::open(dir.path() / "prefs.sqlite3");
    rh::World world;
    AchievementsHandler& handler = world.createObject("Achievements").add<AchievementsHandler>();
};

TEST_F(AchievementsTest, SubmitsEveryEarnedAchievementInTableOrderOnEveryCheck) {
    struct Case {
        int levels;          // stored unlocked levels; 0 leaves the store empty
        const char* trucks;  // stored unlocked-trucks string; nullptr leaves it absent
        std::vector<int> ids;
    };
    const Case cases[] = {
        {0, nullptr, {}},  // a fresh store: one level, truck 1
        {15, "11111", {0, 2, 4, 5, 7, 9, 1, 3, 6, 8}},
        {7, "10100", {0, 2, 3}},
        {6, "10000", {0}},  // "above 6" needs 7
        {14, "10001", {0, 2, 4, 5, 7, 8}},
        {2, "1", {0}},  // a damaged, short trucks string counts the missing trucks as locked
    };
    for (const Case& c : cases) {
        prefs->removeAll();
        if (c.levels) StaticVariables::iUnlockedLevels = c.levels;
        if (c.trucks) StaticVariables::strUnlockedVehicles = std::string(c.trucks);
        EXPECT_EQ(submitted(), c.ids) << c.levels << " " << (c.trucks ? c.trucks : "(absent)");
        EXPECT_EQ(submitted(), c.ids) << "nothing remembers the earlier submissions";
    }
    EXPECT_EQ(AchievementsHandler::Instance(), &handler);
}

}  // namespace
