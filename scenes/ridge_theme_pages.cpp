#include "scenes/ridge_theme_pages.hpp"

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>

#include "engine/scene/world.hpp"
#include "engine/ui/widgets.hpp"
#include "game/frontend/coin_counter.hpp"
#include "game/frontend/dimmer_stack.hpp"
#include "game/frontend/level_selection_animation_handler.hpp"
#include "game/gameplay/in_game_ui_handler.hpp"
#include "game/gameplay/level_complete_animation_handler.hpp"
#include "game/gameplay/level_fail_animation_handler.hpp"
#include "game/state/static_variables.hpp"
#include "scenes/more_games_popup.hpp"
#include "scenes/ridge_theme_hud.hpp"
#include "scenes/ridge_theme_layout.hpp"
#include "scenes/ui_kit.hpp"

namespace {

using rh::Colour;
using rh::SceneObject;
using rh::Vec2;
using rh::World;
using ObjectRef = page_animation::ObjectRef;
using namespace ui;
using namespace hud_layout;

// Rest positions of the slide-ins, as anchored x (the prepared start plus the slide).
constexpr float kTopBarRestX = 400 - 506;
constexpr float kGenericMoreGamesRestX = 350 - 319;
constexpr float kResultMoreGamesRestX = 350 - 337.5f;
constexpr float kResultMenuRestX = 350 - 319;
constexpr float kCompleteRetryRestX = 350 - 300;
constexpr float kCompleteNextRestX = 350 - 268;

// The more-games card docks under a page's panel, so a page without an offer has no gap in it;
// the two are centred together in the page's area.
constexpr float kCardHeight = 90, kCardGap = 12, kCardWidth = 544;
constexpr float stackedPanelY(float areaY) {
    return areaY + (kCardGap + kCardHeight) / 2;
}

// A place on a page in both window shapes: its centre from the panel's centre and its size, in
// a wide and in a tall window (a zero tall size keeps the wide one).
struct Spot {
    Vec2 wide, wideSize, tall, tallSize;
};

// Anchors a slide-in element inside `parent` (of width `parentWidth`) so that anchored x `restX`
// (where its slide ends) puts its centre at `rest` from the parent's centre.
void restAt(SceneObject& o, float parentWidth, Vec2 rest, float restX) {
    const float ax = (rest.x - restX) / parentWidth + 0.5f;
    o.ui().anchorMin = o.ui().anchorMax = {ax, 0.5f};
    o.ui().anchoredPosition = {restX, rest.y};
}

// A glyph beside a caption keeps to the button's left edge, however wide the button is in
// either shape.
void pinIconLeft(SceneObject& b) {
    SceneObject* icon = b.child("Icon");
    if (!icon || !b.child("Caption")) return;
    icon->ui().anchoredPosition.x += b.ui().size.x / 2;
    icon->ui().anchorMin = icon->ui().anchorMax = {0, 0.5f};
}

// The parts of a page that its own method goes on to fill. The panel lies inside the background
// and fades with bg, while items parented to root are outside that group and are animated by
// themselves. The pointers are borrowed from the scene.
struct Page {
    SceneObject* root = nullptr;
    rh::UiOpacityGroup* bg = nullptr;
    SceneObject* panel = nullptr;
};

// The size and centre (on the reference canvas) of a page's panel in both shapes.
struct Frame {
    Vec2 size;
    float y;
    Vec2 tallSize;
    float tallY;
};

class PageBuilder {
  public:
    PageBuilder(World& world, InGameUIHandler& ui) : kit_(world), ui_(ui) {}

    void build(SceneObject& canvas) {
        // Later siblings draw on top: the fail page covers the resume page it opens over, and
        // the popups cover the level complete page.
        pausePage(canvas);
        resumePage(canvas);
        levelFailPage(canvas);
        levelCompletePage(canvas);
        // The last two arguments are fields of the UI handler passed by reference; popup fills
        // them with the new page and its text label.
        popup(canvas, "RatePopup", "RATE_TITLE", "star", "RateYes", "RATE_NOW", "RateNo",
              ui_.obj_Rate, ui_.txt_RateDes);
        popup(canvas, "SharePopup", "SHARE_TITLE", "share", "ShareYes", "SHARE", "ShareNo",
              ui_.obj_Share, ui_.txt_ShareDes);
    }

  private:
    // Gives `o` its tall place (from its parent's centre; a zero size keeps the wide one).
    void tallAt(SceneObject& o, Vec2 pos, Vec2 size = {}) { kit_.tall(o, kCentre, pos, size); }
    // An element on the page root placed in the current panel's frame, in both shapes.
    SceneObject& pageBox(const std::string& name, SceneObject& parent, const Spot& s) {
        SceneObject& o = kit_.box(name, parent, {s.wide.x, s.wide.y + frame_.y}, s.wideSize);
        tallAt(o, {s.tall.x, s.tall.y + frame_.tallY}, s.tallSize);
        return o;
    }

    // A page, inactive: a dimmer over the whole window that takes the pointer (the page is
    // modal; the canvas's DimmerStack keeps one page's worth of darkness when pages stack) and a
    // panel with its title (the table's text of `titleKey`) at its top; both fade in through the
    // background's opacity group. Later boxes of the page are placed in this panel's frame.
    Page page(SceneObject& canvas, const std::string& name, const Frame& frame,
              const std::string& titleKey, Colour titleColour = kText, float titleWidth = 0,
              Colour dimmerColour = kDimmer) {
        frame_ = frame;
        Page p;
        p.root = &kit_.stretched(name, &canvas);
        SceneObject& bg = kit_.stretched("BG", p.root);
        SceneObject& dimmer = kit_.dimmer(bg, "Dimmer", dimmerColour);
        p.bg = &bg.add<rh::UiOpacityGroup>();
        auto* stack = canvas.get<DimmerStack>();
        if (!stack) stack = &canvas.add<DimmerStack>();
        stack->add(*p.root, *p.bg, *dimmer.get<rh::UiImage>());
        p.panel = &pageBox("Panel", bg, {{0, 0}, frame.size, {0, 0}, frame.tallSize});
        kit_.panel(*p.panel);
        const float w = titleWidth > 0 ? titleWidth : frame.size.x - 80;
        const float tw = titleWidth > 0 ? titleWidth - 40 : frame.tallSize.x - 80;
        rh::UiLabel& t = kit_.text(*p.panel, "Title", titleKey, kTitleSize - 6,
                                   {0, frame.size.y / 2 - 50}, {w, 60}, titleColour);
        tallAt(t.object(), {0, frame.tallSize.y / 2 - 50}, {tw, 60});
        t.bold = true;
        return p;
    }
    // A button with the table's text of `captionKey`, `centre` from its parent's centre.
    SceneObject& button(const std::string& name, SceneObject& parent, Vec2 centre, Vec2 size,
                        const std::string& captionKey, Colour colour = kOrange,
                        const std::string& glyph = {}) {
        ButtonLook look;
        look.colour = colour;
        look.icon = glyph;
        look.fontSize = std::min(kBodySize, size.y * 0.4f);
        SceneObject& b = kit_.button(name, parent, kCentre, centre, size, captionKey, ui_, look);
        pinIconLeft(b);
        return b;
    }
    // A row (or block) of buttons whose captions share one text size, placed like a page box.
    SceneObject& row(SceneObject& root, const std::string& name, const Spot& s) {
        SceneObject& r = pageBox(name, root, s);
        kit_.oneTextSize(r);
        return r;
    }
    // A slide-in button of a row: at rest at `wide` / `tall` from the row's centre.
    ObjectRef slideIn(const std::string& name, SceneObject& parent, float parentWidth, Vec2 wide,
                      Vec2 tall, float restX, Vec2 size, Vec2 tallSize,
                      const std::string& captionKey, Colour colour, const std::string& glyph = {}) {
        SceneObject& b = button(name, parent, {0, 0}, size, captionKey, colour, glyph);
        restAt(b, parentWidth, wide, restX);
        tallAt(b, tall, tallSize);  // from the rest: page animations move it as in the wide
        return ObjectRef(&b);
    }
    // The more-games card under the current panel, as wide as it (at most kCardWidth).
    void moreGamesCard(SceneObject& root) {
        const Vec2 size{std::min(kCardWidth, frame_.size.x), kCardHeight};
        const Vec2 tallSize{frame_.tallSize.x, kCardHeight};
        const float below = -(kCardGap + kCardHeight / 2);
        SceneObject& card =
            addMoreGamesPopup(kit_.world(), root, {0, frame_.y - frame_.size.y / 2 + below}, size);
        tallAt(card, {0, frame_.tallY - frame_.tallSize.y / 2 + below}, tallSize);
    }

    // The coin balance and the free coins button of a page's top bar, in their slot beside the
    // pause button (under it in a tall window); each slides in to rest there.
    page_animation::ObjectList topBar(SceneObject& root) {
        SceneObject& corner = kit_.holder("TopBarCorner", root, kTopRight, {0, kCoinSlotY});
        kit_.tallHolder(corner, kTopRight, {0, kTallCoinSlotY});
        kit_.oneTextSize(corner);
        // Slots put each item's rest (anchored x kTopBarRestX) where it belongs.
        auto slot = [&](const char* name, float x, float tallX) -> SceneObject& {
            SceneObject& s = kit_.node(name, &corner, kCentre, {x - kTopBarRestX, 0}, {0, 0});
            tallAt(s, {tallX - kTopBarRestX, 0});
            return s;
        };
        SceneObject& coins = kit_.node(
            "CoinBar",
            &slot("CoinsSlot", kFreeCoinsX + kCoinPillOffset, kTallFreeCoinsX + kCoinPillOffset),
            kCentre, {kTopBarRestX, 0}, kCoinPill);
        // The menu's coin pill, without the coin shop's "+": there is no shop in a level.
        kit_.sliced(coins, "pill", kPanel);
        kit_.icon(coins, "coin", {-kCoinPill.x / 2 + 31, 0}, 44, kWhite, "CoinIcon");
        const float countLeft = -kCoinPill.x / 2 + 58, countRight = kCoinPill.x / 2 - 18;
        auto& count = kit_.label(coins, "CoinText", "0", kBodySize + 2,
                                 {(countLeft + countRight) / 2, 0}, {countRight - countLeft, 50});
        count.bold = true;
        coins.add<UpdateCoinCount>()._CoinText = rh::Ref<rh::UiLabel>(&count);

        // The menu's free coins button: a green pill, the video glyph, "Free Coins".
        ButtonLook cash;
        cash.colour = kGreen;
        cash.icon = "video";
        cash.fontSize = kSmallSize;
        cash.sprite = "pill";
        SceneObject& free =
            kit_.button("FreeCash", slot("CashSlot", kFreeCoinsX, kTallFreeCoinsX), kCentre,
                        {kTopBarRestX, 0}, kFreeCoins, "FREE_COINS", ui_, cash);
        return {ObjectRef(&coins), ObjectRef(&free)};
    }

    void pausePage(SceneObject& canvas);
    void resumePage(SceneObject& canvas);
    SceneObject& stats(SceneObject& root, const Spot& at, rh::Ref<rh::UiLabel>& time,
                       rh::Ref<rh::UiLabel>& reward);
    rh::UiOpacityGroup& truckPicture(SceneObject& root, const Spot& at);
    void levelCompletePage(SceneObject& canvas);
    void levelFailPage(SceneObject& canvas);
    void popup(SceneObject& canvas, const std::string& name, const std::string& titleKey,
               const std::string& glyph, const std::string& yes, const std::string& yesCaption,
               const std::string& no, rh::Ref<SceneObject>& pageField,
               rh::Ref<rh::UiLabel>& textField);

    Kit kit_;
    InGameUIHandler& ui_;
    Frame frame_{};
};

// --- pause --------------------------------------------------------------------------------------
// Between the first-play overlays (still fading when the player pauses at once): the clock's on
// its left, the pedals' on its right, the steering's below it.
constexpr Frame kPauseFrame{{2 * kHintsWideSide, 342},
                            stackedPanelY((kPagesTop + kHintsWideBottom) / 2),
                            {kTallPagesWidth, 342},
                            stackedPanelY((kHintsTallTop + kHintsTallBottom) / 2)};

void PageBuilder::pausePage(SceneObject& canvas) {
    Page p = page(canvas, "PausePage", kPauseFrame, "PAUSED");
    auto& anim = p.root->add<LevelSelectionAnimationHandler>();
    anim.canvas_BG = rh::Ref<rh::UiOpacityGroup>(p.bg);

    // Resume across, then two pairs, all captions at one size.
    const float w = kPauseFrame.size.x - 56, tw = kPauseFrame.tallSize.x - 80;
    const float resumeY = 43, pairY = -37, pair2Y = -113;
    const float half = (w - 12) / 2, tallHalf = (tw - 12) / 2;
    SceneObject& buttons = row(*p.root, "Buttons",
                               {{0, 0}, {w, kPauseFrame.size.y}, {0, 0}, {tw, kPauseFrame.size.y}});
    const Vec2 big{w, 72}, tallBig{tw, 72}, small{half, 64}, tallSmall{tallHalf, 64};
    auto at = [&](SceneObject& b, float side, float y, Vec2 tallSize) {
        b.ui().anchoredPosition = {side * (half / 2 + 6), y};
        if (SceneObject* caption = b.child("Caption")) caption->get<rh::UiLabel>()->fontSize = 24;
        tallAt(b, {side * (tallHalf / 2 + 6), y}, tallSize);
        return &b;
    };
    anim.obj_ScalingButtons.emplace_back(
        at(button("Resume", buttons, {}, big, "RESUME", kGreen, "play"), 0, resumeY, tallBig));
    anim.obj_ScalingButtons.emplace_back(
        at(button("Retry", buttons, {}, small, "RESTART", kOrange, "retry"), -1, pairY, tallSmall));
    anim.obj_ScalingButtons.emplace_back(
        at(button("Back", buttons, {}, small, "MENU", kOrange, "home"), 1, pairY, tallSmall));

    SceneObject& sounds =
        *at(button("Sounds", buttons, {}, small, "", kSlate), -1, pair2Y, tallSmall);
    // Laid out as a caption beside its glyph, the picture and text following the setting.
    const float glyph = 32, left = kGap + glyph + 4;
    ui_.Img_Sound = rh::Ref<rh::UiImage>(
        &kit_.icon(sounds, ui_.spr_SoundsOn, {kGap + glyph / 2 + 4, 2.5f}, glyph));
    ui_.Img_Sound->object().ui().anchorMin = ui_.Img_Sound->object().ui().anchorMax = {0, 0.5f};
    SceneObject& label = kit_.stretched("Label", &sounds);
    label.ui().size = {-left, -5};
    label.ui().anchoredPosition = {left / 2, 2.5f};
    ui_.txt_SoundsText = rh::Ref<rh::UiLabel>(&kit_.textOn(label, "Sound On", 24));
    anim.obj_ScalingButtons.emplace_back(&sounds);

    anim.obj_TopBarMovement = topBar(*p.root);
    anim.obj_MoreGames =
        slideIn("MoreGames", buttons, w, {half / 2 + 6, pair2Y}, {tallHalf / 2 + 6, pair2Y},
                kGenericMoreGamesRestX, small, tallSmall, "MORE_GAMES", kSlate, "play");
    anim.obj_MoreGames->child("Caption")->get<rh::UiLabel>()->fontSize = 24;
    moreGamesCard(*p.root);
    p.root->setActive(false);
    ui_.obj_Pause = ObjectRef(p.root);
}

// --- resume offer --------------------------------------------------------------------------------
// At the fail page's panel, which opens over it and holds it whole.
constexpr Frame kFailFrame{
    {kPagesWidth, 430}, stackedPanelY(kPagesY), {kTallPagesWidth, 568}, stackedPanelY(kTallPagesY)};
constexpr Frame kResumeFrame{{600, 416}, kFailFrame.y, {kTallPagesWidth, 416}, kFailFrame.tallY};

void PageBuilder::resumePage(SceneObject& canvas) {
    Page p = page(canvas, "ResumePage", kResumeFrame, "CONTINUE");
    auto& anim = p.root->add<LevelSelectionAnimationHandler>();
    anim.canvas_BG = rh::Ref<rh::UiOpacityGroup>(p.bg);
    rh::UiLabel& hint = kit_.text(*p.panel, "Hint", "RESUME_HINT", kBodySize - 2, {0, 94},
                                  {kResumeFrame.size.x - 60, 36}, kTextMuted);
    tallAt(hint.object(), {0, 94}, {kResumeFrame.tallSize.x - 60, 36});
    SceneObject& plate = kit_.box("DescriptionPlate", *p.panel, {0, 26}, {500, 76});
    kit_.sliced(plate, "pill", kPanelInset);
    ui_.txt_ResumeDescrption = rh::Ref<rh::UiLabel>(
        &kit_.label(*p.panel, "Description", "", kHeadingSize, {0, 26}, {456, 64}, kGold));
    ui_.txt_ResumeDescrption->bold = true;
    SceneObject& buttons = row(*p.root, "Buttons", {{0, -107}, {400, 158}, {0, -107}, {400, 158}});
    anim.obj_ScalingButtons.emplace_back(
        &button("ResumeVideo", buttons, {0, 41}, {400, 76}, "WATCH_VIDEO", kGreen, "video"));
    anim.obj_ScalingButtons.emplace_back(
        &button("ResumeCancel", buttons, {0, -47}, {400, 64}, "NO_THANKS", kSlate));
    p.root->setActive(false);
    ui_.obj_Resume = ObjectRef(p.root);
}

// --- level complete and level fail ---------------------------------------------------------------
// Driving time and reward rows of a result page, popping in as one item.
SceneObject& PageBuilder::stats(SceneObject& root, const Spot& at, rh::Ref<rh::UiLabel>& time,
                                rh::Ref<rh::UiLabel>& reward) {
    SceneObject& s = pageBox("Stats", root, at);
    kit_.sliced(s, "panel", kPanelInset);
    kit_.oneTextSize(s);
    const float w = at.wideSize.x, iconX = -w / 2 + 34, captionLeft = -w / 2 + 60;
    const float valueRight = w / 2 - 22, valueW = 150;
    const float captionW = valueRight - valueW - 8 - captionLeft;
    const float rowY = at.wideSize.y / 4;
    for (auto [icon, iconName, captionName, key, valueName, y, iconSize] :
         {std::tuple{"clock", "TimeIcon", "TimeCaption", "TIME", "TimeVal", rowY, 40.f},
          std::tuple{"coin", "CoinIcon", "RewardCaption", "REWARD", "RewardVal", -rowY, 44.f}}) {
        kit_.icon(s, icon, {iconX, y}, iconSize, y > 0 ? kGold : kWhite, iconName);
        kit_.text(s, captionName, key, kBodySize - 2, {captionLeft + captionW / 2, y},
                  {captionW, 50}, kTextMuted, rh::UiLabel::Align::Left);
        rh::UiLabel& value = kit_.label(s, valueName, y > 0 ? "00:00" : "0", kHeadingSize,
                                        {valueRight - valueW / 2, y}, {valueW, 56},
                                        y > 0 ? kText : kGold, rh::UiLabel::Align::Right);
        value.bold = true;
        (y > 0 ? time : reward) = rh::Ref<rh::UiLabel>(&value);
    }
    return s;
}

rh::UiOpacityGroup& PageBuilder::truckPicture(SceneObject& root, const Spot& at) {
    SceneObject& truck = pageBox("TruckBG", root, at);
    kit_.sliced(truck, "panel", kPanelInset);
    // The truck being driven, as the truck page shows it, at the picture's own proportions.
    const int number = std::clamp(static_cast<int>(StaticVariables::iSelectedVehicle), 1, 5);
    auto fit = [](Vec2 box) {
        const float h = std::min(box.y - 20, (box.x - 24) / 1.6f);
        return Vec2{h * 1.6f, h};
    };
    SceneObject& picture = kit_.box("Truck", truck, {0, 0}, fit(at.wideSize));
    tallAt(picture, {0, 0}, fit(at.tallSize));
    kit_.image(picture, kWhite, "truck_" + std::to_string(number));
    return truck.add<rh::UiOpacityGroup>();
}

// Wide: the title across the top, the truck and the social buttons in the left column, the
// figures and "2X" in the right, the four ways on across the bottom. Tall: all in one column,
// the ways on in two pairs.
constexpr Frame kCompleteFrame{
    {kPagesWidth, 450}, stackedPanelY(kPagesY), {kTallPagesWidth, 794}, stackedPanelY(kTallPagesY)};
constexpr float kLeftX = -208, kRightX = 172, kRightW = 392;

void PageBuilder::levelCompletePage(SceneObject& canvas) {
    Page p = page(canvas, "LevelCompletePage", kCompleteFrame, "LEVEL_COMPLETE", kGold, 560);
    auto& anim = p.root->add<LevelCompleteAnimationHandler>();
    anim.canvas_BG = rh::Ref<rh::UiOpacityGroup>(p.bg);
    const float top = kCompleteFrame.size.y / 2, tallTop = kCompleteFrame.tallSize.y / 2;
    for (float side : {-1.f, 1.f}) {
        rh::UiImage& star = kit_.icon(*p.panel, "star", {side * 316, top - 50}, 56, kWhite,
                                      side < 0 ? "StarLeft" : "StarRight");
        tallAt(star.object(), {side * 292, tallTop - 50}, {48, 48});
    }
    anim.canvas_TruckBG = rh::Ref<rh::UiOpacityGroup>(
        &truckPicture(*p.root, {{kLeftX, 41}, {320, 180}, {0, 206}, {320, 190}}));
    anim.obj_ScalingButtons.emplace_back(
        &stats(*p.root, {{kRightX, 61}, {kRightW, 140}, {0, -56}, {kRightW, 150}}, anim.txt_TimeVal,
               anim.txt_RewardVal));
    SceneObject& doubleIt = button("2X", *p.root, {kRightX, -55 + frame_.y}, {300, 68},
                                   "DOUBLE_REWARD", kGreen, "video");
    tallAt(doubleIt, {0, -177 + frame_.tallY});
    anim.obj_2XBtn = ObjectRef(&doubleIt);
    anim.obj_ScalingButtons.emplace_back(&doubleIt);
    for (auto [name, x, glyph] :
         {std::tuple{"Like", -76.f, "like"}, std::tuple{"Share", 0.f, "share"},
          std::tuple{"WhatsApp", 76.f, "bubble"}}) {
        SceneObject& b = kit_.iconButton(name, *p.root, kCentre, {kLeftX + x, -91 + frame_.y}, 60,
                                         glyph, ui_, kSlate);
        tallAt(b, {x, 67 + frame_.tallY});
        anim.obj_ScalingButtons.emplace_back(&b);
    }
    moreGamesCard(*p.root);

    anim.obj_TopBarMovement = topBar(*p.root);
    // The ways on: one row in a wide window, two pairs in a tall one.
    const float rowW = 4 * 176 + 3 * 12, tallW = kCompleteFrame.tallSize.x - 48;
    const float tallHalf = (tallW - 12) / 2;
    SceneObject& buttons =
        row(*p.root, "Buttons", {{0, -top + 54}, {rowW, 64}, {0, -tallTop + 96}, {tallW, 148}});
    const Vec2 size{176, 64}, tallSize{tallHalf, 68};
    auto way = [&](const char* name, const char* caption, int i, float restX, Colour c) {
        const Vec2 tall{(i % 2 ? 1 : -1) * (tallHalf / 2 + 6), i < 2 ? 40.f : -40.f};
        return slideIn(name, buttons, rowW, {-282 + 188.f * i, 0}, tall, restX, size, tallSize,
                       caption, c);
    };
    anim.obj_MenuBtn = way("Back", "MENU", 0, kResultMenuRestX, kSlate);
    anim.obj_RetryBtn = way("Retry", "RETRY", 1, kCompleteRetryRestX, kSlate);
    anim.obj_MoreGames = way("MoreGames", "MORE_GAMES", 2, kResultMoreGamesRestX, kSlate);
    anim.obj_NextBtn = way("Next", "NEXT", 3, kCompleteNextRestX, kGreen);
    p.root->setActive(false);
    ui_.obj_LevelComplete = ObjectRef(p.root);
}

void PageBuilder::levelFailPage(SceneObject& canvas) {
    Page p = page(canvas, "LevelFailPage", kFailFrame, "LEVEL_FAILED", kOrange);
    auto& anim = p.root->add<LevelFailAnimationHandler>();
    anim.canvas_BG = rh::Ref<rh::UiOpacityGroup>(p.bg);
    anim.canvas_TruckBG = rh::Ref<rh::UiOpacityGroup>(
        &truckPicture(*p.root, {{kLeftX, 23}, {320, 196}, {0, 88}, {320, 200}}));
    anim.obj_ScalingButtons.emplace_back(
        &stats(*p.root, {{kRightX, 46}, {kRightW, 150}, {0, -103}, {kRightW, 150}},
               anim.txt_TimeVal, anim.txt_RewardVal));
    moreGamesCard(*p.root);
    anim.obj_TopBarMovement = topBar(*p.root);

    const float rowW = 3 * 236 + 2 * 12, tallRowW = kFailFrame.tallSize.x - 48;
    const float tallW = (tallRowW - 24) / 3;
    SceneObject& buttons = row(*p.root, "Buttons",
                               {{0, -kFailFrame.size.y / 2 + 56},
                                {rowW, 68},
                                {0, -kFailFrame.tallSize.y / 2 + 56},
                                {tallRowW, 68}});
    const Vec2 size{236, 68}, tallSize{tallW, 68};
    anim.obj_MenuBtn = slideIn("Back", buttons, rowW, {-248, 0}, {-tallW - 12, 0}, kResultMenuRestX,
                               size, tallSize, "MENU", kSlate);
    anim.obj_MoreGames = slideIn("MoreGames", buttons, rowW, {0, 0}, {0, 0}, kResultMoreGamesRestX,
                                 size, tallSize, "MORE_GAMES", kSlate);
    SceneObject& retry = button("Retry", buttons, {248, 0}, size, "RETRY", kGreen);
    tallAt(retry, {tallW + 12, 0}, tallSize);
    anim.obj_RetryBtn = ObjectRef(&retry);
    p.root->setActive(false);
    ui_.obj_LevelFail = ObjectRef(p.root);
}

// --- rate and share ------------------------------------------------------------------------------
constexpr Frame kPopupFrame{{640, 380}, kPagesY, {kTallPagesWidth, 400}, kTallPagesY};

// A rate or share question after a completed level.
void PageBuilder::popup(SceneObject& canvas, const std::string& name, const std::string& titleKey,
                        const std::string& glyph, const std::string& yes,
                        const std::string& yesCaption, const std::string& no,
                        rh::Ref<SceneObject>& pageField, rh::Ref<rh::UiLabel>& textField) {
    Page p = page(canvas, name, kPopupFrame, titleKey, kText, 0, kPopupDimmer);
    auto& anim = p.root->add<LevelSelectionAnimationHandler>();
    anim.canvas_BG = rh::Ref<rh::UiOpacityGroup>(p.bg);
    kit_.icon(*p.panel, glyph, {0, 76}, 56, kGold, "PopupIcon");
    textField = rh::Ref<rh::UiLabel>(&kit_.label(*p.panel, "Description", "", kBodySize, {0, -6},
                                                 {kPopupFrame.size.x - 60, 90}));
    tallAt(textField->object(), {0, -6}, {kPopupFrame.tallSize.x - 60, 90});
    SceneObject& buttons = row(*p.root, "Buttons",
                               {{0, -kPopupFrame.size.y / 2 + 60},
                                {572, 72},
                                {0, -kPopupFrame.tallSize.y / 2 + 60},
                                {572, 72}});
    anim.obj_ScalingButtons.emplace_back(
        &button(yes, buttons, {-146, 0}, {280, 72}, yesCaption, kGreen));
    anim.obj_ScalingButtons.emplace_back(
        &button(no, buttons, {146, 0}, {280, 72}, "LATER", kSlate));
    p.root->setActive(false);
    pageField = ObjectRef(p.root);
}

}  // namespace

// Needs the canvas made by buildRidgeThemeHud, to which it first adds the pause button and hints.
// The pages get a canvas of their own with a sort order of 10 against the HUD's 0, so an open page
// and its dimmer cover the HUD. The builder is a temporary; what remains are the scene objects and
// the references kept in ui.
void buildRidgeThemePages(World& world, SceneObject& hud, InGameUIHandler& ui) {
    buildHudControls(world, hud, ui);
    Kit kit(world);
    SceneObject& canvas = kit.stretched("PagesCanvas", nullptr);
    canvas.add<rh::UiCanvas>().sortOrder = 10;
    PageBuilder(world, ui).build(canvas);
}
