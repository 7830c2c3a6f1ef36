// The truck page: the unlocked-trucks string, browsing, the three ways of unlocking, the stored
// selection, the entry animation, and stored values that are out of range.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/ui/ui_pointer.hpp"
#include "game/frontend/menu_page_handler.hpp"
#include "game/frontend/truck_selection_handler.hpp"
#include "game/frontend/truck_selection_unlocks.hpp"
#include "scenes/services_bootstrap.hpp"
#include "tests/support/game_fixture.hpp"

namespace {

using S = eGAMESTATE;
// One simulated frame. Waits in these tests count frames of this length and not wall-clock time,
// so a slow machine gives the same result.
constexpr float kFrame = 1.0f / 60;
// The log line that stands for a successful unlock. Tests count it: 0 while browsing, 1 after a
// single unlock.
constexpr const char* kToast =
    "SHOW TOAST SUCCESS :: Congratulations, Selected Truck is Unlocked..!!";

// Truck n is read from character n - 1, and '1' means unlocked. A truck without a character of its
// own, past the end or numbered 0, reads as locked.
TEST(TruckSelectionUnlocks, TheStringHasOneCharacterPerTruck) {
    EXPECT_TRUE(IsTruckUnlocked("10000", 1));
    EXPECT_FALSE(IsTruckUnlocked("10000", 2));
    EXPECT_TRUE(IsTruckUnlocked("11111", 5));
    EXPECT_FALSE(IsTruckUnlocked("1", 4)) << "too short reads as locked";
    EXPECT_FALSE(IsTruckUnlocked("11111", 0));
    // Writing pads a short string with '0' before setting the mark, so "1" with truck 4 becomes
    // "1000", then "10010". Unlocking twice changes nothing, and a string longer than five keeps
    // its tail: "100001" with truck 2 gives "110001".
    struct Case {
        const char* stored;
        int truck;
        const char* written;
    } cases[] = {{"10000", 3, "10100"}, {"10100", 3, "10100"}, {"11110", 5, "11111"},
                 {"1", 4, "10010"},     {"", 1, "10000"},      {"100001", 2, "110001"}};
    for (const Case& c : cases)
        EXPECT_EQ(WithTruckUnlocked(c.stored, c.truck), c.written) << c.stored << " " << c.truck;
    EXPECT_EQ(VideoCountKey(2), "Video_2");
    EXPECT_EQ(UnlockKindOf(2), TruckUnlockKind::Videos);
    EXPECT_EQ(UnlockKindOf(3), TruckUnlockKind::Share);
    EXPECT_EQ(UnlockKindOf(4), TruckUnlockKind::Coins);
    EXPECT_EQ(UnlockKindOf(5), TruckUnlockKind::Coins);
}

// The menu opening on the truck page, as after a retry.
class TruckSelectionPage : public GameFixture {
  protected:
    // Brings up the menu on the truck page with an empty save. `store` runs after the save is
    // cleared, or its values would be wiped, and before the first frames, so that the page opens
    // on them.
    TruckSelectionHandler& openTruckPage(const std::function<void()>& store = {}) {
        startGame("MenuScene");
        game->prefs().removeAll();  // a new save for every case
        ensureSurvivingServices(world());
        MenuPageHandler::Instance()->dailyBonusOffer = nullptr;
        StaticVariables::b_isShowCharacterSelection = true;
        // The default argument is an empty std::function, which tests false and must not be
        // called.
        if (store) store();
        settleIn(S::VehicleSelection);
        return *MenuPageHandler::Instance()->obj_TruckSelection->get<TruckSelectionHandler>();
    }
    rh::World& world() { return game->world(); }
    // Advances by whole frames. The 1e-6 absorbs rounding in the summed float, so 0.3 s is 18
    // frames and not sometimes 19.
    void runFor(float seconds) {
        for (float t = 0; t < seconds - 1e-6f; t += kFrame) world().frame(kFrame);
    }
    // Runs frames until the game is in `state`, giving up after 10 simulated seconds. The further
    // 0.3 s run even if the state was reached before the call.
    void settleIn(S state) {
        for (float t = 0; StaticVariables::mGameState != state; t += kFrame) {
            // A fatal gtest assertion returns from the function it stands in, which must return
            // void. That is why this helper and press() have no result.
            ASSERT_LT(t, 10.0f) << "never reached " << gameStateName(state);
            world().frame(kFrame);
        }
        runFor(0.3f);
    }
    // Looks the button up by name, as a player's click would need it: one that can't be pressed
    // fails here with the reason in the message. Tests call the handler's own methods instead
    // where the button is hidden.
    void press(const std::string& name) {
        rh::PressResult r = rh::pressButtonByName(world(), name);
        ASSERT_TRUE(r.pressed) << name << ": " << r.message;
    }
    // An empty reference counts as not shown, so a page item that was never assigned gives a
    // missing letter and not a crash.
    static bool shown(const page_animation::ObjectRef& o) { return o && o->activeSelf(); }
    // Which of play, lock, buy, video, share, prev and next are shown, as a word of letters.
    static std::string panels(const TruckSelectionHandler& t) {
        // Letters come out in table order, P L B V S < >, whatever order the page showed the items
        // in. Expected words must follow it: a locked video truck with both arrows is "LV<>".
        std::string out;
        // The table holds pointers to the page's own references, so each call reads the current
        // state.
        const std::pair<char, const page_animation::ObjectRef*> items[] = {
            {'P', &t.obj_Play},          {'L', &t.obj_lock},    {'B', &t.obj_Buy},
            {'V', &t.obj_VideoToUnlock}, {'S', &t.obj_FbShare}, {'<', &t.obj_Prev},
            {'>', &t.obj_Next}};
        for (auto& [letter, ref] : items)
            if (shown(*ref)) out += letter;
        return out;
    }
    static int modelShown(const TruckSelectionHandler& t) {
        // Gives the truck number, counted from 1, of the one model on show. No model gives 0, and
        // two or more give -1, so that a model left standing behind another can't pass for a
        // correct page.
        int found = 0;
        for (std::size_t i = 0; i < t.Trucks.size(); ++i)
            if (shown(t.Trucks[i])) found = found ? -1 : static_cast<int>(i) + 1;
        return found;
    }
};

// Walks from truck 1 to truck 5 and back, and checks that looking at a truck is separate from
// selecting it: iSelectedTruck follows the view, while iSelectedVehicle stays at 1 because trucks
// 2 to 5 are locked.
TEST_F(TruckSelectionPage, BrowsingShowsEachTrucksDetailsAndWayToUnlock) {
    rh::LogCapture log;
    TruckSelectionHandler& t = openTruckPage();
    // Texts are compared even when their panel is hidden. The video prompt therefore reads the
    // same on trucks 2 to 5, though the letter V appears for truck 2 alone, and the cost is empty
    // for trucks that aren't sold for coins.
    struct Case {
        const char* panels;
        const char* speed;
        const char* cost;
        const char* videos;
    } cases[] = {{"P>", "60 kmph", "", ""},
                 {"LV<>", "70 kmph", "", "Watch 3 Videos\nto unlock"},
                 {"LS<>", "80 kmph", "", "Watch 3 Videos\nto unlock"},
                 {"LB<>", "90 kmph", "5000", "Watch 3 Videos\nto unlock"},
                 {"LB<", "100 kmph", "12000", "Watch 3 Videos\nto unlock"}};
    for (int truck = 1; truck <= 5; ++truck) {
        SCOPED_TRACE(truck);
        const Case& c = cases[truck - 1];
        // Truck 1 is on view when the page opens, so the first press comes before the check of
        // truck 2.
        if (truck > 1) press("Next");
        EXPECT_EQ(t.iSelectedTruck, truck);
        EXPECT_EQ(modelShown(t), truck);
        EXPECT_EQ(panels(t), c.panels);
        EXPECT_EQ(t.txt_TruckSpeed->text, c.speed);
        EXPECT_EQ(t.txt_TruckCost->text, c.cost);
        EXPECT_EQ(t.txt_VideoCount->text, c.videos);
        EXPECT_EQ(StaticVariables::iSelectedVehicle, 1) << "only an unlocked truck is selected";
    }
    EXPECT_EQ(t.txt_TruckCapacity->text, "180 gallons");
    // Next is hidden on the last truck ("LB<" has no '>'), so press() could not reach it. The
    // direct call checks that the handler itself stops at 5, and the OnPrevClick below does the
    // same for truck 1.
    t.OnNextClick();
    EXPECT_EQ(t.iSelectedTruck, 5) << "no wrap-around";
    for (int i = 0; i < 4; ++i) press("Prev");
    t.OnPrevClick();
    EXPECT_EQ(t.iSelectedTruck, 1);
    // The save was emptied before the page opened, so the key could be there only if browsing had
    // written it.
    EXPECT_FALSE(game->prefs().has("GRVL_SelectedVehicles")) << "nothing changed, nothing stored";

    // Browsing to a locked truck and leaving keeps the selection.
    press("Next");
    press("Back");
    settleIn(S::LevelSelection);
    EXPECT_EQ(StaticVariables::iSelectedVehicle, 1);
    EXPECT_EQ(log.count(kToast), 0u);
}

// Truck 2 costs three videos. The prompt shows what is left, 3 minus the stored count, so two
// payments read 2 and 1, and the third turns "10000" into "11000" and selects the truck.
TEST_F(TruckSelectionPage, PaidVideosCountDownAndTheLastOneUnlocksTruckTwo) {
    rh::LogCapture log;
    TruckSelectionHandler& t = openTruckPage();
    press("Next");
    for (const char* prompt : {"Watch 2 Videos\nto unlock", "Watch 1 Videos\nto unlock"}) {
        press("VideoPurchase");  // the fallback services pay at once
        EXPECT_EQ(t.txt_VideoCount->text, prompt);
        EXPECT_EQ(panels(t), "LV<>");
    }
    // Partial payments must not announce an unlock. Checked before the third press, since the
    // total of 1 afterwards would not show when the line was written.
    EXPECT_EQ(log.count(kToast), 0u);
    press("VideoPurchase");
    EXPECT_EQ(StaticVariables::strUnlockedVehicles.get(), "11000");
    EXPECT_EQ(StaticVariables::iSelectedVehicle, 2);
    EXPECT_EQ(panels(t), "P<>");
    EXPECT_EQ(log.count(kToast), 1u);
    EXPECT_EQ(game->prefs().getInt("Video_2", -1), 3) << "the count stays after the unlock";
    EXPECT_EQ(log.count("************* Show Achievement Success:1"), 1u)
        << "the achievements see truck 2 when it is shown";
}

// The unlock belongs to truck 3 and not to the truck on view. With truck 5 showing, "10000"
// becomes "10100", and the page neither moves nor changes its panels.
TEST_F(TruckSelectionPage, AShareUnlocksTruckThreeWhateverIsOnView) {
    rh::LogCapture log;
    TruckSelectionHandler& t = openTruckPage();
    for (int i = 0; i < 4; ++i) press("Next");
    // Called directly because the share button is not shown on truck 5.
    t.onShareSuccess();  // a share that reports back after the player browsed on
    EXPECT_EQ(StaticVariables::strUnlockedVehicles.get(), "10100");
    EXPECT_EQ(t.iSelectedTruck, 5);
    EXPECT_EQ(panels(t), "LB<");
    EXPECT_EQ(log.count(kToast), 1u);
    // Two steps back from 5 reach truck 3. It now shows Play, and coming into view unlocked makes
    // it the selected truck.
    press("Prev");
    press("Prev");
    EXPECT_EQ(panels(t), "P<>");
    EXPECT_EQ(StaticVariables::iSelectedVehicle, 3);
}

// Truck 4 costs 5000. Exactly 5000 coins buy it and leave 0; 4999, one short, take nothing, unlock
// nothing and lead to the shop.
TEST_F(TruckSelectionPage, BuyingTakesTheWholePriceOrOpensTheCoinShop) {
    struct Case {
        int coins;
        bool buys;
    } cases[] = {{5000, true}, {4999, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        rh::LogCapture log;
        // Each case starts a new game, and the coins go in through the store step because clearing
        // the save comes before it.
        TruckSelectionHandler& t = openTruckPage([&] { StaticVariables::iTotalCoins = c.coins; });
        for (int i = 0; i < 3; ++i) press("Next");
        press("BuyTruck");
        if (c.buys) {
            EXPECT_EQ(StaticVariables::iTotalCoins, 0);
            EXPECT_EQ(StaticVariables::strUnlockedVehicles.get(), "10010");
            EXPECT_EQ(StaticVariables::iSelectedVehicle, 4);
            EXPECT_EQ(log.count(kToast), 1u);
            // Gives a wrong change of page time to happen: after a purchase the game must still be
            // on the truck page a second later.
            runFor(1.0f);
            EXPECT_EQ(StaticVariables::mGameState, S::VehicleSelection);
            continue;
        }
        EXPECT_EQ(StaticVariables::iTotalCoins, 4999);
        EXPECT_EQ(StaticVariables::strUnlockedVehicles.get(), "10000");
        settleIn(S::Shop);
        // The state the shop returns to. The Back press below relies on it to land on the truck
        // page.
        EXPECT_EQ(MenuPageHandler::Instance()->mPrevState, S::VehicleSelection);
        press("Back");
        settleIn(S::VehicleSelection);
        // Truck 4 was on view when the shop opened, but it is still locked, so the page goes back
        // to the selected truck 1.
        EXPECT_EQ(t.iSelectedTruck, 1) << "the page opens again on the selected truck";
    }
}

// Sets the page up by hand, since openTruckPage() runs until the entry animation is over and the
// starting positions would be gone.
TEST_F(TruckSelectionPage, EntryBringsEveryItemToRestAndTakesTheInputLast) {
    startGame("MenuScene");
    ensureSurvivingServices(world());
    MenuPageHandler::Instance()->dailyBonusOffer = nullptr;
    StaticVariables::b_isShowCharacterSelection = true;
    world().frame(kFrame);  // the first frame begins the page's open sequence with delay 0,
    world().frame(kFrame);  // which opens it on the next
    TruckSelectionHandler& t =
        *MenuPageHandler::Instance()->obj_TruckSelection->get<TruckSelectionHandler>();
    auto x = [](const page_animation::ObjectRef& o) { return o->ui().anchoredPosition.x; };
    // The starting pose: background transparent, four items at x -275, the free-cash button at 350
    // on the other side, and the arrows scaled to nothing.
    EXPECT_FLOAT_EQ(t.canvas_BG->alpha, 0.0f);
    for (auto* item : {&t.obj_Title, &t.obj_TruckDetailsUI, &t.obj_BackBtn, &t.obj_MoreGames})
        EXPECT_FLOAT_EQ(x(*item), -275.0f);
    EXPECT_FLOAT_EQ(x(t.obj_FreeCashBtn), 350.0f);
    EXPECT_FLOAT_EQ(t.obj_Prev->localScale().x, 0.0f);

    // 0.15 + 0.25, two pop-ins at 0.15, 0.35 + 0.35 + 3 x 0.15: 1.85 s after the page opened.
    float t0 = 0;
    // Times the sequence by the state change that ends it. The 5 s limit keeps a stuck sequence
    // from looping for ever; the upper bound below then fails.
    while (StaticVariables::mGameState != S::VehicleSelection && t0 < 5) {
        world().frame(kFrame);
        t0 += kFrame;
    }
    // The parts add up to 0.4 + 0.3 + 1.15 = 1.85 s. The lower bound gives 1 ms for float
    // rounding. The upper one gives ten frames, about 0.17 s, because a wait that ends between two
    // frames is noticed on the next.
    EXPECT_GE(t0, 1.85f - 0.001f);
    EXPECT_LE(t0, 1.85f + 10 * kFrame);
    // Half a second more, so the values below are where the items stay and not a point they pass
    // through.
    runFor(0.5f);
    EXPECT_FLOAT_EQ(t.canvas_BG->alpha, 1.0f);
    EXPECT_NEAR(x(t.obj_Title), 108, 0.01f);
    EXPECT_NEAR(x(t.obj_TruckDetailsUI), 120, 0.01f);
    EXPECT_NEAR(x(t.obj_BackBtn), 178, 0.01f);
    EXPECT_NEAR(x(t.obj_MoreGames), 205, 0.01f);
    EXPECT_NEAR(x(t.obj_FreeCashBtn), 38, 0.01f);
    EXPECT_NEAR(t.obj_Next->localScale().x, 1, 0.001f);
}

// A stored truck number of 9 falls back to truck 1, with a log line. The short string "1" still
// works as a base for buying: truck 4 makes it "10010", and 6000 coins less 5000 leave 1000.
TEST_F(TruckSelectionPage, StoredValuesOutOfRangeFallBackToTheFreeTruck) {
    rh::LogCapture log;
    TruckSelectionHandler& t = openTruckPage([] {
        StaticVariables::iSelectedVehicle = 9;
        StaticVariables::strUnlockedVehicles = std::string("1");
        StaticVariables::iTotalCoins = 6000;
    });
    EXPECT_TRUE(log.contains("truck page: stored truck 9 is not a truck, selecting truck 1"));
    EXPECT_EQ(t.iSelectedTruck, 1);
    EXPECT_EQ(StaticVariables::iSelectedVehicle, 1);
    for (int i = 0; i < 3; ++i) press("Next");
    EXPECT_EQ(panels(t), "LB<>");
    press("BuyTruck");
    EXPECT_EQ(StaticVariables::strUnlockedVehicles.get(), "10010");
    EXPECT_EQ(StaticVariables::iTotalCoins, 1000);
}

// Damaged saves: whatever the string holds, truck 1 shows Play, and the video count is held
// between 0 and 3 before it is taken from 3. So 2147483647 reads as 0 left, 1 as 2 left, and
// negative counts as 3 left.
TEST_F(TruckSelectionPage, TruckOneStaysFreeAndVideoCountsStayInRangeWhateverIsStored) {
    const struct {
        const char* trucks;
        int videos;
        const char* videoText;
    } cases[] = {{"", 2147483647, "Watch 0 Videos\nto unlock"},
                 {"0", -2147483647 - 1, "Watch 3 Videos\nto unlock"},
                 {"00000", 1, "Watch 2 Videos\nto unlock"},
                 {"abcde", -1, "Watch 3 Videos\nto unlock"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trucks);
        rh::LogCapture log;
        // Writes the raw preference keys and not the static variables, so the values reach the
        // page through the game's own reading of the save.
        TruckSelectionHandler& t = openTruckPage([&] {
            game->prefs().setString("GRVL_VehiclesUnlocked", c.trucks);
            game->prefs().setInt("Video_2", c.videos);
        });
        EXPECT_EQ(panels(t), "P>");
        press("Next");
        EXPECT_EQ(t.txt_VideoCount->text, c.videoText);
        press("Prev");
        // One warning for each game, though the page is drawn several times while browsing away
        // and back.
        EXPECT_EQ(log.count("stored value 'GRVL_VehiclesUnlocked' is \"" + std::string(c.trucks) +
                            "\"; using truck 1 and the trucks marked 1 until the game writes it "
                            "again"),
                  1u);
        // Reading must not repair the save: both values are still as stored after browsing, since
        // nothing was unlocked.
        EXPECT_EQ(game->prefs().getString("GRVL_VehiclesUnlocked"), c.trucks) << "left as stored";
        EXPECT_EQ(game->prefs().getInt("Video_2"), c.videos);
    }
}

}  // namespace
