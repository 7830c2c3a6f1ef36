/*
 * Lays out the leaderboard page from the stored records: a column of best scores and a column of
 * best times per level. build() makes the frame and heading through games_ui, then scores() and
 * times() each make a column and fill it with rows of cells. Everything is read once during the
 * build, so new records show when the page is built again.
 */
#include "platform/services/leaderboard_page.hpp"

#include "engine/scene/world.hpp"
#include "game/gameplay/level_complete_rewards.hpp"
#include "platform/services/games_records.hpp"

namespace ui = services_ui;
using Align = rh::UiLabel::Align;

namespace leaderboard_page {
namespace {

// The heading row's heights in games_ui are fixed to suit these panels: half of 656 less 276, and
// half of 1216 less 556, both leave 52 from the panel's top edge to the row's middle.
constexpr rh::Vec2 kWidePanel{1140, 656}, kTallPanel{656, 1216};

// A column: a heading and its rows, from the column's top.
struct Rows {
    // A step runs from one row's middle to the next, so it must exceed the height to leave a gap:
    // 40 less 36 leaves 4.
    float wideStep, wideHeight, tallStep, tallHeight;
};
// Measured to the first row's middle. A row 36 high starts 42 down, just clear of the heading,
// which ends at 38.
constexpr float kFirstRow = 60;  // below the column's top

rh::SceneObject& column(rh::World& world, rh::SceneObject& panel, const std::string& name,
                        rh::Vec2 wideCentre, rh::Vec2 wideSize, rh::Vec2 tallCentre,
                        rh::Vec2 tallSize, const std::string& heading) {
    rh::SceneObject& c = ui::box(world, name, panel, wideCentre, wideSize);
    games_ui::tallAt(c, tallCentre, tallSize);
    rh::UiLabel& h =
        games_ui::textLine(world, "Heading", c, 1, 0, 0, -20, 36, heading, 28, games_ui::kGold);
    h.bold = true;
    return c;
}

// Row `i` of a column: stretched across it, placed by the shape's step.
rh::SceneObject& row(rh::World& world, rh::SceneObject& column, const std::string& name, int i,
                     const Rows& r) {
    rh::SceneObject& o = world.createUiObject(name, &column);
    games_ui::across(o, 1, 0, 0, -kFirstRow - r.wideStep * static_cast<float>(i), r.wideHeight);
    // tallAt() replaces the whole size, so the stretched width is passed along with the tall
    // height; a zero there would otherwise be lost if the row ever gets side insets.
    games_ui::tallAt(o, {0, -kFirstRow - r.tallStep * static_cast<float>(i)},
                     {o.ui().size.x, r.tallHeight});
    ui::image(o, i % 2 == 0 ? games_ui::kCard : rh::Colour{0.13f, 0.17f, 0.25f, 1});
    return o;
}

// A cell of a row: `width` wide, `fromEdge` from the row's left (edge 0) or right (edge 1) side.
rh::UiLabel& cell(rh::World& world, rh::SceneObject& row, const std::string& name, float edge,
                  float fromEdge, float width, const std::string& text, float size,
                  rh::Colour colour, Align align) {
    rh::SceneObject& o = world.createUiObject(name, &row);
    o.ui().anchorMin = o.ui().anchorMax = {edge, 0.5f};
    o.ui().size = {width, size + 4};
    // Insets are measured inwards from either side, hence the sign change at the right. A date 160
    // wide and 14 from the right has its middle at -94 and covers 14 to 174 from that edge.
    const float centre = fromEdge + width / 2;
    o.ui().anchoredPosition = {edge == 0 ? centre : -centre, 0};
    return ui::textOn(o, text, size, colour, align);
}

void scores(rh::World& world, rh::SceneObject& panel, const GamesRecords& records) {
    rh::SceneObject& c = column(world, panel, "Scores", {-280, -60}, {520, 500}, {0, 250},
                                {600, 420}, games_ui::text("LB_BEST_SCORES"));
    const std::vector<ScoreEntry> list = records.scores();
    // Ten rows fit both shapes: the last ends 60 + 9 * 40 + 18 = 438 down a column of 500, or 60 +
    // 9 * 34 + 16 = 382 down the tall one of 420.
    const Rows r{40, 36, 34, 32};
    if (list.empty()) {
        rh::SceneObject& o = row(world, c, "NoScores", 0, r);
        games_ui::textLine(world, "Text", o, 0.5f, 16, 16, 0, 28, games_ui::text("LB_NO_SCORES"),
                           20, ui::kTextMuted, Align::Centre);
        return;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        rh::SceneObject& o = row(world, c, "Score" + std::to_string(i + 1), static_cast<int>(i), r);
        cell(world, o, "Rank", 0, 14, 50, "#" + std::to_string(i + 1), 22, games_ui::kGold,
             Align::Left);
        // The insets keep the score clear of its neighbours: the rank ends at 64 from the left and
        // the date begins 174 from the right.
        games_ui::textLine(world, "Value", o, 0.5f, 76, 200, 0, 28, std::to_string(list[i].score),
                           24, ui::kText, Align::Right)
            .bold = true;
        cell(world, o, "Date", 1, 14, 160, list[i].date, 20, ui::kTextMuted, Align::Right);
    }
}

void times(rh::World& world, rh::SceneObject& panel, const GamesRecords& records) {
    rh::SceneObject& c = column(world, panel, "Times", {280, -60}, {520, 500}, {0, -290},
                                {600, 580}, games_ui::text("LB_BEST_TIMES"));
    // Fifteen rows need the tighter wide step: the last middle is at 60 + 14 * 29 = 466, and its
    // lower edge at 479.5 of 500. More levels or a larger step would run past the column.
    const Rows r{29, 27, 34, 30};
    for (int level = 1; level <= GamesRecords::kLevels; ++level) {
        rh::SceneObject& o = row(world, c, "Level" + std::to_string(level), level - 1, r);
        const std::optional<LevelTime> best = records.bestTime(level);
        cell(world, o, "Level", 0, 14, 190, games_ui::text("LEVEL_NUMBER", {std::to_string(level)}),
             20, ui::kText, Align::Left);
        // Levels without a time keep their row and show a muted placeholder, so a level's row
        // stays in the same place.
        cell(world, o, "Time", 1, 200, 90,
             best ? level_rewards::DrivingTimeLabel(best->seconds) : "--:--", 22,
             best ? ui::kText : ui::kTextMuted, Align::Right)
            .bold = best.has_value();
        if (best) cell(world, o, "Date", 1, 14, 160, best->date, 18, ui::kTextMuted, Align::Right);
    }
}

}  // namespace

// The returned page has no press handler yet; the caller attaches one to its relay and keeps the
// root in order to remove the page.
games_ui::Page build(rh::World& world, const GamesRecords& records) {
    games_ui::Page page = games_ui::page(world, kName, kWidePanel, kTallPanel);
    games_ui::header(world, page, "leaderboard", games_ui::text("LEADERBOARD_TITLE"),
                     games_ui::text("LB_LOCAL_NOTE"));
    scores(world, *page.panel, records);
    times(world, *page.panel, records);
    return page;
}

}  // namespace leaderboard_page
