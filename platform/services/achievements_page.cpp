/*
 * Builds the achievements page as scene objects from the player's records. build makes the page
 * and its header with the earned count, then calls card once per id; card asks the records for the
 * earning date and lays out a medal and three lines of text. The id ties everything together: it
 * gives the card's place, the name's text key and the row of kConditions that description puts
 * into words. The page shows the records as they were when it was built.
 */
#include "platform/services/achievements_page.hpp"

#include <array>

#include "engine/scene/world.hpp"
#include "platform/services/games_records.hpp"

namespace ui = services_ui;

namespace achievements_page {
namespace {

// What earns each id: a level or a truck unlocked (the achievements handler's conditions).
struct Condition {
    bool truck;
    int number;
};
// The position in the table is the achievement id, so reordering rows would pair names with the
// wrong conditions. A row left out at the end would still compile and read as level 0.
constexpr std::array<Condition, GamesRecords::kAchievements> kConditions = {{
    {false, 2},
    {true, 2},
    {false, 7},
    {true, 3},
    {false, 9},
    {false, 11},
    {true, 4},
    {false, 14},
    {true, 5},
    {false, 15},
}};

constexpr rh::Vec2 kWidePanel{1140, 656}, kTallPanel{656, 1216};
// Shared by both layouts: row steps of 104 (wide) and 106 (tall) leave 4 and 6 units between
// cards, so a taller card needs larger steps.
constexpr float kCardHeight = 100;

void card(rh::World& world, rh::SceneObject& panel, int id, const GamesRecords& records) {
    // Wide: two columns of five; tall: one column of ten.
    const int column = id / 5, row = id % 5;
    // Id 7 is column 1, row 2, at (274, -56). An id of 10 would also land at x 274 and cover card
    // 5.
    rh::SceneObject& c =
        ui::box(world, "Achievement" + std::to_string(id), panel,
                {column == 0 ? -274.f : 274.f, 152.f - 104.f * row}, {528, kCardHeight});
    games_ui::tallAt(c, {0, 416.f - 106.f * id}, {600, kCardHeight});
    ui::image(c, games_ui::kCard, "panel");

    // Whether a date is present decides the medal's colour, its icon and the status line together.
    const std::optional<std::string> date = records.earnedOn(id);
    rh::SceneObject& medal = ui::box(world, "Medal", c, {0, 0}, {60, 60});
    // Anchored to the card's left edge, so the medal keeps its inset when the card widens from 528
    // to 600.
    medal.ui().anchorMin = medal.ui().anchorMax = {0, 0.5f};
    medal.ui().anchoredPosition = {46, 0};
    ui::image(medal, date ? games_ui::kGold : ui::kSlate, "circle");
    ui::image(ui::box(world, "Icon", medal, {0, 0}, {34, 34}),
              date ? rh::Colour{0.35f, 0.22f, 0.02f, 1} : ui::kTextMuted, date ? "trophy" : "lock");

    // Three lines, each box a third taller than its text, so that a small window's rounded-up
    // glyphs stay inside.
    rh::UiLabel& n =
        games_ui::textLine(world, "Name", c, 0.5f, 92, 16, 28, 32, name(id), 26, ui::kText);
    n.bold = true;
    games_ui::textLine(world, "Description", c, 0.5f, 92, 16, -1.5f, 25, description(id), 19,
                       ui::kTextMuted);
    games_ui::textLine(
        world, "Status", c, 0.5f, 92, 16, -29, 24,
        date ? games_ui::text("ACH_EARNED_ON", {*date}) : games_ui::text("ACH_LOCKED"), 18,
        date ? games_ui::kEarnedText : ui::kTextMuted);
}

}  // namespace

std::string name(int id) {
    return games_ui::text("ACH_" + std::to_string(id) + "_NAME");
}

std::string description(int id) {
    // Keeps the table index in range; an unknown id gets an empty description.
    if (id < 0 || id >= GamesRecords::kAchievements) return {};
    const Condition& c = kConditions[static_cast<std::size_t>(id)];
    // Id 3 gives the truck text with "3", id 4 the level text with "9".
    return games_ui::text(c.truck ? "ACH_UNLOCK_TRUCK" : "ACH_UNLOCK_LEVEL",
                          {std::to_string(c.number)});
}

games_ui::Page build(rh::World& world, const GamesRecords& records) {
    games_ui::Page page = games_ui::page(world, kName, kWidePanel, kTallPanel);
    games_ui::header(
        world, page, "trophy", games_ui::text("ACHIEVEMENTS_TITLE"),
        games_ui::text("ACH_EARNED_COUNT", {std::to_string(records.earnedCount()),
                                            std::to_string(GamesRecords::kAchievements)}));
    for (int id = 0; id < GamesRecords::kAchievements; ++id) card(world, *page.panel, id, records);
    return page;
}

}  // namespace achievements_page
