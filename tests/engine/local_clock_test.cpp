// The local clock: strict ISO dates, the QA date override, the frozen test time, the local time
// zone, and the world's clock service.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "engine/app/local_clock.hpp"
#include "engine/scene/world.hpp"

using namespace std::chrono;
using rh::LocalClock;
using rh::LocalTime;

namespace {

// Builds a time in local_days, which carries no time zone, so the expected values don't depend on
// the machine's settings.
LocalTime at(int y, unsigned m, unsigned d, int hh, int mm, int ss, int ms = 0) {
    return LocalTime{local_days{year{y} / m / d} + hours{hh} + minutes{mm} + seconds{ss} +
                     milliseconds{ms}};
}

TEST(LocalClock, ParsesOnlyStrictIsoCalendarDays) {
    struct Case {
        const char* text;
        bool ok;
    };
    // The leap day passes in 2024 and fails in 2023. "+024-03-05" has the right length but a sign
    // where a digit belongs, and the last case has bytes outside ASCII in place of the year.
    for (Case c : {Case{"2024-03-05", true}, Case{"2024-02-29", true}, Case{"0987-01-02", true},
                   Case{"2023-02-29", false}, Case{"2024-04-31", false}, Case{"2024-13-01", false},
                   Case{"2024-00-10", false}, Case{"2024-3-5", false}, Case{"2024/03/05", false},
                   Case{" 2024-03-05", false}, Case{"2024-03-05 ", false},
                   Case{"2024-03-05T00:00:00", false}, Case{"+024-03-05", false}, Case{"", false},
                   Case{"\xd9\xa2\xd9\xa0\xd9\xa2\xd9\xa4-03-05", false}}) {
        auto date = LocalClock::parseIsoDate(c.text);
        EXPECT_EQ(date.has_value(), c.ok) << '"' << c.text << '"';
        if (date) {
            // Formatting must give back the exact text, so year 987 keeps its leading zero.
            EXPECT_EQ(LocalClock::formatIsoDate(*date), c.text);
        }
    }
    // Milliseconds are cut off, not rounded: 09.999 stays 09.
    EXPECT_EQ(LocalClock::formatIsoDateTime(at(2024, 3, 5, 7, 8, 9, 999)), "2024-03-05T07:08:09");
}

TEST(LocalClock, SetTodayMovesTheDateWhileTheTimeOfDayKeepsRunning) {
    LocalTime real = at(2024, 3, 5, 15, 30, 10);
    // The source captures `real` by reference, so changing that variable moves the clock under
    // test.
    LocalClock clock([&real] { return real; });
    EXPECT_FALSE(clock.overridden());
    EXPECT_EQ(clock.now(), real);

    ASSERT_TRUE(clock.setToday(2023, 12, 31));
    EXPECT_EQ(clock.now(), at(2023, 12, 31, 15, 30, 10));
    // 15:30:10 plus nine hours is 00:30:10 on 6 March. The override shifts by whole days, so 31
    // December becomes 1 January in the same step.
    real += hours{9};  // past real midnight: the moved date rolls over with it
    EXPECT_EQ(clock.now(), at(2024, 1, 1, 0, 30, 10));
    EXPECT_EQ(clock.today(), year{2024} / 1 / 1);

    // Rejected dates leave the override as it was.
    EXPECT_FALSE(clock.setToday(2023, 2, 29));
    EXPECT_FALSE(clock.setToday("2024-13-01"));
    EXPECT_FALSE(clock.setToday("2024-3-1"));
    EXPECT_EQ(clock.today(), year{2024} / 1 / 1);

    ASSERT_TRUE(clock.setToday("2024-02-29"));
    EXPECT_EQ(clock.now(), at(2024, 2, 29, 0, 30, 10));
    clock.clearOverride();
    EXPECT_FALSE(clock.overridden());
    EXPECT_EQ(clock.now(), real);
}

TEST(LocalClock, SetNowFreezesTheClock) {
    LocalTime real = at(2024, 3, 5, 15, 30, 10);
    LocalClock clock([&real] { return real; });
    ASSERT_TRUE(clock.setNow(2024, 2, 29, 23, 59, 59));
    real += hours{50};
    EXPECT_EQ(clock.now(), at(2024, 2, 29, 23, 59, 59));
    // Hour 24 is refused, not carried into the next day, and a refused call leaves the frozen time
    // in place.
    EXPECT_FALSE(clock.setNow(2024, 2, 29, 24, 0, 0));
    EXPECT_FALSE(clock.setNow(2024, 2, 30));
    EXPECT_EQ(clock.now(), at(2024, 2, 29, 23, 59, 59));
    ASSERT_TRUE(clock.setToday(2024, 1, 1));  // a date override replaces the frozen time
    // The time of day comes from the source again: 50 hours after 5 March 15:30:10 is 7 March
    // 17:30:10, and just the date is replaced.
    EXPECT_EQ(clock.now(), at(2024, 1, 1, 17, 30, 10));
}

TEST(LocalClock, ConvertsSystemTimeInTheProcessTimeZone) {
    const char* old = std::getenv("TZ");
    // Copied into a string because the setenv calls below may invalidate the pointer that getenv
    // returned.
    const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    const auto t = sys_days{year{2024} / 3 / 1} + hours{22} + minutes{30} + milliseconds{250};
    struct Case {
        const char* tz;  // POSIX form: no zone database needed
        LocalTime expected;
    };
    // POSIX offsets count westwards, so "EET-3" is three hours ahead of UTC and "EST+5" five
    // behind. From 22:30 UTC the first gives 01:30 on the next day and the second 17:30 on the
    // same day.
    for (Case c : {Case{"UTC0", at(2024, 3, 1, 22, 30, 0, 250)},
                   Case{"EET-3", at(2024, 3, 2, 1, 30, 0, 250)},
                   Case{"EST+5", at(2024, 3, 1, 17, 30, 0, 250)}}) {
        setenv("TZ", c.tz, 1);
        // Makes the C library read TZ again after the change.
        tzset();
        EXPECT_EQ(LocalClock::toLocal(system_clock::time_point{t}), c.expected) << c.tz;
    }
    // The variable belongs to the whole process, so later tests would inherit the last zone. If it
    // was unset before, it is removed again, not set to an empty text.
    if (saved)
        setenv("TZ", saved->c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST(LocalClock, ClockOfGivesTheWorldServiceOrInstallsARealOne) {
    rh::World world;
    // The first call installs a clock as the world's service; the second must return that same
    // object, not make another.
    LocalClock& installed = rh::clockOf(world);
    EXPECT_EQ(&rh::clockOf(world), &installed);
    EXPECT_EQ(world.service<LocalClock>(), &installed);
    EXPECT_FALSE(installed.overridden());

    LocalClock mine;
    mine.setNow(2024, 3, 5);
    world.setService<LocalClock>(&mine);
    EXPECT_EQ(&rh::clockOf(world), &mine);
    EXPECT_EQ(rh::clockOf(world).today(), year{2024} / 3 / 5);
}

}  // namespace
