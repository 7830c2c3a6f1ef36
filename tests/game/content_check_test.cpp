// Every level is playable with every truck it allows: the autopilot reaches each station inside
// its leg's budget with time to spare and never touches water or hills. Prints the content table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "app/autoplay.hpp"
#include "game/gameplay/content/game_content.hpp"
#include "tests/support/game_fixture.hpp"

namespace {

// Fraction of a leg's budget that must be left at its station: a 60 second leg has to end by about
// 51 seconds.
constexpr float kRequiredSpare = 0.15f;

// The tightest leg decides: 40 of 50 seconds and 30 of 60 leave 0.2 and 0.5, so the result is 0.2.
// Without any legs it returns 1, a perfect score, so callers must check the drive itself as well.
float minimumSpare(const AutoplayResult& r) {
    float spare = 1;
    for (auto& leg : r.legs) spare = std::min(spare, 1 - leg.used / static_cast<float>(leg.budget));
    return spare;
}

class ContentCheck : public GameFixture, public ::testing::WithParamInterface<int> {
  protected:
    AutoplayResult drive(int level, int truck) {
        startGame();
        return autoplayLevel(game->world(), level, truck, 1.f / 60.f);
    }
};

TEST_P(ContentCheck, EveryAllowedTruckFinishesEveryLegWithTimeToSpare) {
    const int level = GetParam();
    startGame();
    const auto* content = rh::content::gameContent(game->world(), nullptr);
    ASSERT_NE(content, nullptr);
    // Copied: every drive starts a fresh game, which reloads the content.
    const int truckReq = content->levels[static_cast<std::size_t>(level - 1)].page.truckReq;
    const std::size_t legs = content->levels[static_cast<std::size_t>(level - 1)].legs.size();
    // Levels and trucks count from 1, and truck 5 is included.
    for (int truck = truckReq; truck <= 5; ++truck) {
        AutoplayResult r = drive(level, truck);
        std::printf("level %2d  legs %zu  truck %d  %s  spare %.0f%%\n", level, legs, truck,
                    r.summary().c_str(), minimumSpare(r) * 100);
        EXPECT_TRUE(r.complete) << "level " << level << " truck " << truck << ": " << r.summary();
        EXPECT_FALSE(r.failed) << "touched water or hills, or ran out of time";
        // Stops here on a mismatch, because minimumSpare rates just the legs that were recorded.
        ASSERT_EQ(r.legs.size(), legs);
        EXPECT_GE(minimumSpare(r), kRequiredSpare) << "level " << level << " truck " << truck;
    }
}

// Range leaves out its end, so this runs levels 1 to 15.
INSTANTIATE_TEST_SUITE_P(Levels, ContentCheck, ::testing::Range(1, 16));

TEST_F(GameFixture, LaterLevelsLeaveLessTimeToSpare) {
    startGame();
    // Both drives use truck 5 and the same frame step, so the level is the one difference.
    AutoplayResult first = autoplayLevel(game->world(), 1, 5, 1.f / 60.f);
    startGame();
    AutoplayResult last = autoplayLevel(game->world(), 15, 5, 1.f / 60.f);
    ASSERT_TRUE(first.complete && last.complete);
    EXPECT_LT(minimumSpare(last), minimumSpare(first));
}

}  // namespace

namespace {

TEST_F(GameFixture, AFixedFrameStepReplaysTheSameDrive) {
    auto run = [this] {
        startGame();
        AutoplayResult r = autoplayLevel(game->world(), 2, 1, 1.f / 60.f);
        rh::Vec3 p = game->world().find("Truck_1")->worldPosition();
        return std::pair{r.drivingSeconds, p};
    };
    auto [timeA, posA] = run();
    auto [timeB, posB] = run();
    // Compared without a tolerance: the smallest drift between two runs has to fail.
    EXPECT_EQ(timeA, timeB);
    EXPECT_EQ(posA, posB);
}

}  // namespace
