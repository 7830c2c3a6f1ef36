// The daily bonus over a real preferences file and a small menu scene: the streak across days,
// the reward table, the one-time claim, the countdown, and stored values that are damaged or were
// written under another locale.
#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/local_clock.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/ui_pointer.hpp"
#include "engine/ui/widgets.hpp"
#include "game/economy/daily_bonus_script.hpp"
#include "game/state/static_variables.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

// Stands in for the menu page controller: records the button names handed to it.
struct FakeMenuPageHandler : rh::Component {
    RH_COMPONENT(MenuPageHandler)
    std::vector<std::string> buttons;
    // Copies the name, because a string_view may not outlive the call.
    void onButton(std::string_view name) override { buttons.emplace_back(name); }
};

// Keys under which the script keeps its state. The tests read and write the store directly, so
// these must match the script's keys exactly.
constexpr const char* kDate = "CheckDailyBonus";
constexpr const char* kDays = "CheckDailyBonusDays";
constexpr const char* kClaimed = "IsDailyBonusClaimed";

// Gives each test its own preferences file, clock and world. openOn rebuilds the scene, and
// buildMenu then points menu and page at the new components, so a pointer or reference taken from
// them before a reload must not be used after it.
class DailyBonusTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Static fields outlive a test, so what the previous one left has to be cleared here.
        StaticVariables::resetPlainFields();
        DailyBonusScript::isDailyBonusAvaliable = false;
        world.setService<rh::Prefs>(prefs.get());
        world.setService<rh::LocalClock>(&clock);
        world.registerScene("MenuScene", [this](rh::World& w) { buildMenu(w); });
    }

    // Loads the menu scene at this local time, as a launch or a return to the menu does, and runs
    // the page's first frame.
    void openOn(const char* isoDate, int hour = 10, int minute = 0, int second = 0) {
        auto d = rh::LocalClock::parseIsoDate(isoDate);
        // A failed assertion in a helper leaves only the helper; the calling test carries on.
        ASSERT_TRUE(d) << isoDate;
        // A chrono month or day converts only to unsigned, hence the double conversion.
        ASSERT_TRUE(clock.setNow(int(d->year()), int(unsigned(d->month())), int(unsigned(d->day())),
                                 hour, minute, second));
        ASSERT_TRUE(world.loadSceneNow("MenuScene"));
        world.frame(0.1f);
    }
    // Tells whether the button took the press, not whether coins were paid: a second press also
    // returns true.
    bool claim() { return rh::pressButtonByName(world, "DailyBonusClaim").pressed; }
    bool open() const { return DailyBonusScript::isDailyBonusAvaliable; }
    // The fallback is a value that no test expects as a streak day, so a missing key cannot pass
    // for a real one.
    int storedDay() const { return prefs->getInt(kDays, -999); }
    int coins() const { return StaticVariables::iTotalCoins; }
    const std::string& countdown() const { return page->_ClaimBonusTimer->text; }

    // Index of the one highlighted marker (image enabled and first child shown), or -1.
    int highlightedMarker() const {
        int found = -1;
        for (std::size_t i = 0; i < page->_TodayButton.size(); ++i) {
            rh::UiImage* img = page->_TodayButton[i].get();
            // The first child is the object named Today that buildMenu puts under each marker.
            // Image and child must be switched together.
            bool glow = img->object().children().front()->activeSelf();
            EXPECT_EQ(img->enabled(), glow) << "marker " << i;
            if (img->enabled()) {
                EXPECT_EQ(found, -1) << "two markers highlighted";
                found = static_cast<int>(i);
            }
        }
        return found;
    }

    // Runs on each load of the scene, not once per test.
    void buildMenu(rh::World& w) {
        auto& controller = w.createObject("Menu");
        menu = &controller.add<FakeMenuPageHandler>();
        controller.add<DailyBonusScript>();

        auto& canvas = w.createUiObject("Canvas");
        canvas.add<rh::UiCanvas>();
        auto& pageObj = w.createUiObject("DailyBonus", &canvas);
        page = &pageObj.add<DailyBonusUIHandler>();
        for (int i = 0; i < 7; ++i) {
            auto& marker = w.createUiObject("Day" + std::to_string(i + 1), &pageObj);
            // Markers are 100 apart and 90 wide, from -300 to 300, so they do not overlap. The two
            // buttons below are 300 apart and 200 wide.
            marker.ui().anchoredPosition = {-300.f + 100.f * i, 150};
            marker.ui().size = {90, 90};
            page->_TodayButton.push_back(&marker.add<rh::UiImage>());
            w.createUiObject("Today", &marker);
        }
        auto& timer = w.createUiObject("Timer", &pageObj);
        page->_ClaimBonusTimer = &timer.add<rh::UiLabel>();
        auto button = [&](const char* name, float x) {
            auto& b = w.createUiObject(name, &pageObj);
            b.ui().anchoredPosition = {x, -200};
            b.ui().size = {200, 80};
            b.add<rh::UiImage>();
            return &b.add<rh::UiButton>();
        };
        page->btn_Claim = button("DailyBonusClaim", -150);
        page->btn_Close = button("DailyBonusClose", 150);
    }

    // Members are destroyed from the bottom up: the world goes before the clock and the store it
    // points to, and the store closes before its directory is removed. Keep this order.
    TempDir tmp;
    std::unique_ptr<rh::Prefs> prefs = rh::Prefs::open(tmp.path() / "p.db");
    rh::LocalClock clock;
    rh::World world;
    FakeMenuPageHandler* menu = nullptr;
    DailyBonusUIHandler* page = nullptr;
};

TEST_F(DailyBonusTest, StreakFollowsTheDaysOpenedAndClaimed) {
    struct Step {
        const char* date;
        bool claim;
        bool open;  // expected after the scene load
        int day;    // expected stored streak day
        int paid;   // expected coins from pressing claim
    };
    struct Scenario {
        const char* name;
        std::vector<Step> steps;
    };
    // Each step opens the menu on its date and then may claim. In the scenario with the unclaimed
    // day, 7 March stores day 3 without a claim, so 8 March goes back to day 1 and pays 500 rather
    // than moving on to day 4.
    const std::vector<Scenario> scenarios = {
        {"first run, then daily across a year end",
         {{"2023-12-31", true, true, 1, 500},
          {"2024-01-01", true, true, 2, 1000},
          {"2024-01-02", true, true, 3, 1500}}},
        {"leap day",
         {{"2024-02-28", true, true, 1, 500},
          {"2024-02-29", true, true, 2, 1000},
          {"2024-03-01", true, true, 3, 1500}}},
        {"same day again after claiming: closed, and a press pays nothing",
         {{"2024-03-05", true, true, 1, 500},
          {"2024-03-05", false, false, 1, 0},
          {"2024-03-05", true, false, 1, 0}}},
        {"a skipped day restarts the streak",
         {{"2024-03-05", true, true, 1, 500},
          {"2024-03-06", true, true, 2, 1000},
          {"2024-03-07", true, true, 3, 1500},
          {"2024-03-09", true, true, 1, 500}}},
        {"an unclaimed day breaks the streak",
         {{"2024-03-05", true, true, 1, 500},
          {"2024-03-06", true, true, 2, 1000},
          {"2024-03-07", false, true, 3, 0},
          {"2024-03-08", true, true, 1, 500}}},
        {"opened unclaimed twice on one day stays open",
         {{"2024-03-05", false, true, 1, 0}, {"2024-03-05", true, true, 1, 500}}},
        // The earlier date is stored, so the day after it reads as the next streak day.
        {"the clock set back a day after claiming does not reopen",
         {{"2024-03-05", true, true, 1, 500},
          {"2024-03-04", true, false, 1, 0},
          {"2024-03-05", true, true, 2, 1000}}},
    };
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.name);
        // An empty store makes each scenario begin as a first run.
        prefs->removeAll();
        for (const Step& step : s.steps) {
            SCOPED_TRACE(step.date);
            openOn(step.date);
            EXPECT_EQ(open(), step.open);
            EXPECT_EQ(storedDay(), step.day);
            // The date is stored on each opening, even when the bonus is closed or the clock has
            // gone backwards.
            EXPECT_EQ(prefs->getString(kDate), step.date);
            // Coins carry over between steps, so the payment is measured as a difference.
            const int before = coins();
            if (step.claim) {
                ASSERT_TRUE(claim());
                // Holds for a closed bonus too, where the flag is still set from the earlier
                // claim.
                EXPECT_EQ(prefs->getInt(kClaimed), 1);
            }
            EXPECT_EQ(coins() - before, step.paid);
        }
    }
}

TEST_F(DailyBonusTest, RewardAndMarkerFollowTheStreakDay) {
    struct Case {
        int day;
        int marker;
        int coins;
    };
    // The stored date equals the opening date and is unclaimed, so the day number stays as stored
    // and only the table is tested. Zero and below mark the first day and pay nothing; from day 6
    // on the reward stays at 7500. The extreme values catch an index worked out as day - 1, which
    // would overflow for INT_MIN.
    for (Case c : {Case{INT_MIN, 0, 0}, Case{-3, 0, 0}, Case{0, 0, 0}, Case{1, 0, 500},
                   Case{2, 1, 1000}, Case{3, 2, 1500}, Case{4, 3, 3000}, Case{5, 4, 5000},
                   Case{6, 5, 7500}, Case{9, 5, 7500}, Case{INT_MAX, 5, 7500}}) {
        SCOPED_TRACE(c.day);
        prefs->setString(kDate, "2024-03-05");
        prefs->setInt(kDays, c.day);
        prefs->setInt(kClaimed, 0);
        openOn("2024-03-05");
        ASSERT_TRUE(open());
        EXPECT_EQ(highlightedMarker(), c.marker);
        const int before = coins();
        // Leaves only what the press below adds.
        menu->buttons.clear();
        ASSERT_TRUE(claim());
        EXPECT_EQ(coins() - before, c.coins);
        EXPECT_EQ(prefs->getInt(kClaimed), 1) << "claimed even when nothing is paid";
        EXPECT_EQ(menu->buttons, std::vector<std::string>{"DailyBonusClose"});
    }
}

TEST_F(DailyBonusTest, ClaimReadsTheBalanceThenPaysOnceAndClosesThroughTheMenu) {
    StaticVariables::iTotalCoins = 250;
    openOn("2024-03-05");
    // The payment must go on top of this balance: 1000 + 500 = 1500. A script that kept the
    // balance from the opening would end at 750.
    StaticVariables::iTotalCoins = 1000;  // changed elsewhere while the page was open
    ASSERT_TRUE(claim());
    EXPECT_EQ(coins(), 1500);
    ASSERT_TRUE(claim());  // pressed again before the page has gone
    EXPECT_EQ(coins(), 1500);
    // The second press pays nothing but still asks the menu to close the page.
    EXPECT_EQ(menu->buttons, (std::vector<std::string>{"DailyBonusClose", "DailyBonusClose"}));
    ASSERT_TRUE(rh::pressButtonByName(world, "DailyBonusClose").pressed);
    EXPECT_EQ(menu->buttons.size(), 3u);

    // A coin balance at the top of the range saturates instead of wrapping.
    prefs->removeAll();
    // The emptied store makes this day 1, worth 500, which would pass the limit by 400.
    StaticVariables::iTotalCoins = INT_MAX - 100;
    openOn("2024-03-06");
    ASSERT_TRUE(claim());
    EXPECT_EQ(coins(), INT_MAX);
}

TEST_F(DailyBonusTest, CountdownShowsTheTimeToMidnightWhileTheBonusIsOpen) {
    struct Case {
        int h, m, s;
        const char* label;
    };
    // The label shows the rest of the local day. At 18:56:51, 68211 of 86400 seconds are gone, and
    // the 18189 left read 05:03:09. Midnight itself has the full 24 hours ahead, not zero.
    for (Case c :
         {Case{18, 56, 51, "Bonus Ends in\n05:03:09"}, Case{0, 0, 0, "Bonus Ends in\n24:00:00"},
          Case{0, 0, 1, "Bonus Ends in\n23:59:59"}, Case{23, 59, 59, "Bonus Ends in\n00:00:01"}}) {
        prefs->removeAll();
        openOn("2024-03-05", c.h, c.m, c.s);
        EXPECT_EQ(countdown(), c.label);
    }
    // The page stays open past midnight: the count stops at zero.
    clock.setNow(2024, 3, 6, 0, 10, 0);
    world.frame(0.1f);
    EXPECT_EQ(countdown(), "Bonus Ends in\n00:00:00");

    ASSERT_TRUE(claim());
    // The label is refreshed by a frame, so the cleared text is checked after one.
    world.frame(0.1f);
    EXPECT_EQ(countdown(), "");
    openOn("2024-03-05", 12);  // claimed today: not open
    EXPECT_EQ(countdown(), "");
}

// Accepted forms put the year first, and a time, if present, must be midnight, which includes
// 12:00:00 AM. Noon, 13:00 and trailing characters are refused. So are forms that end in the year,
// since 03/04 could be either of two days, and dates that do not exist, such as 30 February.
TEST_F(DailyBonusTest, StoredDateIsReadOnlyWhenItNamesOneDay) {
    struct Case {
        const char* stored;
        bool readable;
    };
    // Yesterday was day 4 and claimed: a readable date continues to day 5, an unreadable one
    // counts as a first run.
    for (Case c : {Case{"2024-03-04", true}, Case{"2024-03-04 00:00:00", true},
                   Case{"2024-03-04T00:00:00", true}, Case{"2024-03-04T00:00:00.0000000", true},
                   Case{"2024/3/4 0:00:00", true}, Case{"2024/03/04 12:00:00 AM", true},
                   Case{"2024.03.04.", true}, Case{"", false}, Case{"garbage", false},
                   Case{"03/04/2024 00:00:00", false}, Case{"4.3.2024 0:00:00", false},
                   Case{"2024-02-30", false}, Case{"2024-03-04 13:00:00", false},
                   Case{"2024-03-04 12:00:00 PM", false}, Case{"2024-03-04x", false},
                   Case{"\xd9\xa2\xd9\xa0\xd9\xa2\xd9\xa4-03-04", false}}) {
        SCOPED_TRACE(c.stored);
        prefs->setString(kDate, c.stored);
        prefs->setInt(kDays, 4);
        prefs->setInt(kClaimed, 1);
        // Created anew for each case and before the opening, so it holds only this case's
        // messages.
        rh::LogCapture log;
        openOn("2024-03-05");
        EXPECT_TRUE(open());
        EXPECT_EQ(storedDay(), c.readable ? 5 : 1);
        // Whatever form was stored, the opening replaces it with the plain ISO form.
        EXPECT_EQ(prefs->getString(kDate), "2024-03-05");
        // Tests both directions: the message must appear for an unreadable date and must be absent
        // for a readable one.
        EXPECT_EQ(log.contains("DailyBonusScript: stored date '" + std::string(c.stored) +
                               "' is unreadable, starting a new streak"),
                  !c.readable);
    }
}

TEST_F(DailyBonusTest, DamagedStoredValuesFallBack) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; the keys are
        // constants at namespace scope.
        void (*store)(rh::Prefs&);
        const char* today;
        bool open;
        int day;
    };
    // Yesterday's -7 does not continue to -6 but restarts at 1, and INT_MAX stays where it is
    // instead of overflowing. A claimed value of 7 closes the bonus on the same day, yet on the
    // next day it does not count as a claim, so day 3 is followed by 1 and not 4.
    for (Case c : {
             Case{"date stored as a number", [](rh::Prefs& p) { p.setInt(kDate, 20240304); },
                  "2024-03-05", true, 1},
             Case{"negative streak continued",
                  [](rh::Prefs& p) {
                      p.setString(kDate, "2024-03-04");
                      p.setInt(kDays, -7);
                      p.setInt(kClaimed, 1);
                  },
                  "2024-03-05", true, 1},
             Case{"streak at the top of the range",
                  [](rh::Prefs& p) {
                      p.setString(kDate, "2024-03-04");
                      p.setInt(kDays, INT_MAX);
                      p.setInt(kClaimed, 1);
                  },
                  "2024-03-05", true, INT_MAX},
             Case{"streak stored as text",
                  [](rh::Prefs& p) {
                      p.setString(kDate, "2024-03-04");
                      p.setString(kDays, "lots");
                      p.setInt(kClaimed, 1);
                  },
                  "2024-03-05", true, 1},
             Case{"claimed state neither 0 nor 1, same day",
                  [](rh::Prefs& p) {
                      p.setString(kDate, "2024-03-05");
                      p.setInt(kDays, 3);
                      p.setInt(kClaimed, 7);
                  },
                  "2024-03-05", false, 3},
             Case{"claimed state neither 0 nor 1, next day",
                  [](rh::Prefs& p) {
                      p.setString(kDate, "2024-03-04");
                      p.setInt(kDays, 3);
                      p.setInt(kClaimed, 7);
                  },
                  "2024-03-05", true, 1},
         }) {
        SCOPED_TRACE(c.name);
        prefs->removeAll();
        c.store(*prefs);
        openOn(c.today);
        EXPECT_EQ(open(), c.open);
        EXPECT_EQ(storedDay(), c.day);
    }
}

TEST_F(DailyBonusTest, WithoutAPreferencesStoreTheBonusStaysClosed) {
    world.setService<rh::Prefs>(nullptr);
    // Set to true first, so the false below must come from the scene load and not from SetUp.
    DailyBonusScript::isDailyBonusAvaliable = true;
    rh::LogCapture log;
    openOn("2024-03-05");
    EXPECT_FALSE(open());
    EXPECT_TRUE(
        log.contains("DailyBonusScript: no preferences store, the daily bonus stays closed"));
}

// Switches the C and C++ global locales to ones that write numbers differently, and back.
class ForeignLocale {
  public:
    // setlocale returns a pointer to storage that a later call may overwrite, so the name is
    // copied. The default constructed locale is a copy of the current C++ global one.
    ForeignLocale() : savedC_(std::setlocale(LC_ALL, nullptr)), savedCpp_() {
        // Takes the first locale the machine has. If none is installed the C locale stays as it
        // was.
        for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "ar_EG.UTF-8", "C.UTF-8"})
            if (std::setlocale(LC_ALL, name)) break;
        // Grouped digits and a decimal comma for streams, whatever locales the machine has.
        std::locale::global(std::locale(std::locale::classic(), new Punct));
    }
    ~ForeignLocale() {
        // The C++ locale goes back first: if it has a name, this call also sets the C locale,
        // which the next line then puts right.
        std::locale::global(savedCpp_);
        std::setlocale(LC_ALL, savedC_.c_str());
    }

  private:
    struct Punct : std::numpunct<char> {
        char do_thousands_sep() const override { return '.'; }
        char do_decimal_point() const override { return ','; }
        // Groups of three digits, which turns 2024 into 2.024.
        std::string do_grouping() const override { return "\3"; }
    };
    std::string savedC_;
    std::locale savedCpp_;
};

TEST_F(DailyBonusTest, StoredDateReadsBackAcrossLocales) {
    // One round writes the date under the foreign locale and reads it under the normal one, the
    // other does the reverse.
    for (bool writeForeign : {true, false}) {
        SCOPED_TRACE(writeForeign ? "written under a foreign locale"
                                  : "read under a foreign locale");
        prefs->removeAll();
        {
            // An optional lets the switch depend on the round and still be undone at the end of
            // this block, before the date is read back.
            std::optional<ForeignLocale> foreign;
            if (writeForeign) {
                foreign.emplace();
                // Built after the switch, because a stream takes the global locale at the moment
                // it is constructed.
                std::ostringstream probe;
                probe << 2024;
                ASSERT_EQ(probe.str(), "2.024") << "the foreign locale is in effect";
            }
            openOn("2024-03-05");
            ASSERT_TRUE(claim());
        }
        // Grouped digits would have stored the year as 2.024.
        EXPECT_EQ(prefs->getString(kDate), "2024-03-05");
        std::optional<ForeignLocale> foreign;
        if (!writeForeign) foreign.emplace();
        openOn("2024-03-06");
        EXPECT_TRUE(open());
        // Day 2 proves the stored date was understood; an unreadable one would have restarted at
        // 1.
        EXPECT_EQ(storedDay(), 2);
    }
}

}  // namespace
