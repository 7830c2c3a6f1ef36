/*
 * Builds the pages that open over the driving HUD: pause, resume, level failed, level complete,
 * and the rate and share questions. A shared helper makes the dimmed background and titled panel;
 * the page's own method then adds an animation handler, fills its lists with the items to move,
 * switches the page off and stores a reference to it in the in-game UI handler. That handler also
 * receives the button clicks. Positions of sliding items depend on distances that the animation
 * handlers use, so layout and animation have to stay in step.
 */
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
#include "scenes/ui_kit.hpp"

namespace {

using rh::Colour;
using rh::SceneObject;
using rh::Vec2;
using rh::World;
using ObjectRef = page_animation::ObjectRef;
using namespace ui;

// Rest positions of the slide-ins, as anchored x (the prepared start plus the slide).
constexpr float kTopBarRestX = 400 - 506;
// Start and slide have to match what the animation handler does. Here 350 - 319 gives 31; if the
// handler's slide became 10 shorter, the button would stop at 41, 10 units right of its place.
constexpr float kGenericMoreGamesRestX = 350 - 319;
constexpr float kResultMoreGamesRestX = 350 - 337.5f;
constexpr float kResultMenuRestX = 350 - 319;
constexpr float kCompleteRetryRestX = 350 - 300;
constexpr float kCompleteNextRestX = 350 - 268;
// The result pages' panel, below the window's top edge where the coin bar rests.
constexpr Vec2 kResultPanel{1060, 572};
// With a height of 572 the panel's top edge is at 286 - 26 = 260, which leaves 100 units below the
// reference canvas's top at 360.
constexpr float kResultPanelY = -26;

// Anchors a slide-in element of a page laid out on the reference canvas so that anchored x
// `restX` (where its slide ends) puts its centre at `rest`.
void restAt(SceneObject& o, Vec2 rest, float restX) {
    // Solves for the anchor, since the slide fixes the final anchored x. For rest.x = -390 and
    // restX = 31, ax is -421 / 1280 + 0.5, about 0.171; that anchor lies 421 left of the centre,
    // and adding 31 gives -390. The 1280 is the reference width, so on a parent of another width
    // the resting place shifts with the anchor's fraction.
    const float ax = (rest.x - restX) / 1280.f + 0.5f;
    o.ui().anchorMin = o.ui().anchorMax = {ax, 0.5f};
    // Places the item where its slide ends, so the layout is already right before an animation
    // moves it.
    o.ui().anchoredPosition = {restX, rest.y};
}

// The parts of a page that its own method goes on to fill. The panel lies inside the background
// and fades with bg, while items parented to root are outside that group and are animated by
// themselves. The pointers are borrowed from the scene.
struct Page {
    SceneObject* root = nullptr;
    rh::UiOpacityGroup* bg = nullptr;
    SceneObject* panel = nullptr;
};

// Builds the pages in one pass and is then thrown away. It borrows the in-game UI handler, which
// is both the target of the button clicks and the place where the finished pages and their
// changing labels are stored. Its spr_SoundsOn must be set before build runs, because the pause
// page reads it for the first sound icon.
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
    // A page, inactive: a dimmer over the whole window that takes the pointer (the page is
    // modal; the canvas's DimmerStack keeps one page's worth of darkness when pages stack) and a
    // panel with its title (the table's text of `titleKey`); both fade in through the
    // background's opacity group.
    Page page(SceneObject& canvas, const std::string& name, Vec2 panelSize,
              const std::string& titleKey, Colour titleColour = kText, float panelY = 0) {
        Page p;
        p.root = &kit_.stretched(name, &canvas);
        // The background is the root's first child, so buttons added to the root later draw over
        // the dimmer and the panel.
        SceneObject& bg = kit_.stretched("BG", p.root);
        SceneObject& dimmer = kit_.dimmer(bg);
        p.bg = &bg.add<rh::UiOpacityGroup>();
        // The first page creates the stack and later pages find it on the canvas. With a stack for
        // each page, none would know of the others' dimmers.
        auto* stack = canvas.get<DimmerStack>();
        if (!stack) stack = &canvas.add<DimmerStack>();
        stack->add(*p.root, *p.bg, *dimmer.get<rh::UiImage>());
        p.panel = &kit_.box("Panel", bg, {0, panelY}, panelSize);
        kit_.panel(*p.panel);
        // The title's centre is 50 below the panel's top edge: a panel 540 high puts it at 220.
        rh::UiLabel& t =
            kit_.text(*p.panel, "Title", titleKey, kTitleSize - 6, {0, panelSize.y * 0.5f - 50},
                      {panelSize.x - 80, 64}, titleColour);
        t.bold = true;
        return p;
    }
    // A button with the table's text of `captionKey`.
    SceneObject& button(const std::string& name, SceneObject& parent, Vec2 centre, Vec2 size,
                        const std::string& captionKey, Colour colour = kOrange,
                        const std::string& glyph = {}) {
        ButtonLook look;
        look.colour = colour;
        look.icon = glyph;
        // Keeps the caption in proportion on low buttons: a height of 60 limits it to 24, while a
        // tall button stops at kBodySize.
        look.fontSize = std::min(kBodySize, size.y * 0.4f);
        return kit_.button(name, parent, kCentre, centre, size, captionKey, ui_, look);
    }
    // The coin balance and the free cash button of a page's top bar, resting at the window's
    // top right beside the HUD's pause button.
    page_animation::ObjectList topBar(SceneObject& root) {
        const Vec2 coinsSize{220, 60}, cashSize{150, 60};
        SceneObject& corner = kit_.holder("TopBarCorner", root, kTopRight, {0, -kMargin - 30});
        // Works leftwards from the window's right edge: margin, pause button, gap, then half the
        // cash button to reach its centre. The coin bar follows one gap further left.
        const float cashX = -kMargin - kIconButton - kGap - cashSize.x / 2;
        const float coinsX = cashX - cashSize.x / 2 - kGap - coinsSize.x / 2;
        // Slots put each item's rest (anchored x kTopBarRestX) where it belongs.
        auto slot = [&](const char* name, float x) -> SceneObject& {
            // The empty slot takes up the difference between the wanted place and the slide's
            // fixed end. With x = -300 the slot sits at -300 + 106 = -194, and the item at
            // anchored x -106 inside it lands on -300.
            return kit_.node(name, &corner, kCentre, {x - kTopBarRestX, 0}, {0, 0});
        };
        SceneObject& coins =
            kit_.node("CoinBar", &slot("CoinsSlot", coinsX), kCentre, {kTopBarRestX, 0}, coinsSize);
        kit_.sliced(coins, "pill", kPanelInset);
        kit_.icon(coins, "coin", {-coinsSize.x / 2 + 31, 0}, 42, kWhite, "CoinIcon");
        auto& count = kit_.label(coins, "CoinText", "0", kBodySize + 2, {20, 0}, {140, 50});
        count.bold = true;
        coins.add<UpdateCoinCount>()._CoinText = rh::Ref<rh::UiLabel>(&count);
        SceneObject& cash = button("FreeCash", slot("CashSlot", cashX), {kTopBarRestX, 0}, cashSize,
                                   "PLUS_COINS", kGreen);
        // The items are handed out, not their slots: the slide changes an item's anchored x while
        // its slot stays still.
        return {ObjectRef(&coins), ObjectRef(&cash)};
    }

    void pausePage(SceneObject& canvas);
    void resumePage(SceneObject& canvas);
    SceneObject& stats(SceneObject& root, Vec2 centre, rh::Ref<rh::UiLabel>& time,
                       rh::Ref<rh::UiLabel>& reward);
    rh::UiOpacityGroup& truckPicture(SceneObject& root, Vec2 centre);
    void levelCompletePage(SceneObject& canvas);
    void levelFailPage(SceneObject& canvas);
    void popup(SceneObject& canvas, const std::string& name, const std::string& titleKey,
               const std::string& glyph, const std::string& yes, const std::string& yesCaption,
               const std::string& no, rh::Ref<SceneObject>& pageField,
               rh::Ref<rh::UiLabel>& textField);

    Kit kit_;
    InGameUIHandler& ui_;
};

void PageBuilder::pausePage(SceneObject& canvas) {
    Page p = page(canvas, "PausePage", {520, 540}, "PAUSED");
    auto& anim = p.root->add<LevelSelectionAnimationHandler>();
    anim.canvas_BG = rh::Ref<rh::UiOpacityGroup>(p.bg);
    const Vec2 size{340, 72};
    // The rows are 90 apart and 72 high, leaving 18 between them. The sound button below goes on
    // with the same step, from -50 to -140.
    for (auto [name, caption, y, colour, glyph] :
         {std::tuple{"Resume", "RESUME", 130.f, kGreen, "play"},
          std::tuple{"Retry", "RESTART", 40.f, kOrange, "retry"},
          std::tuple{"Back", "MENU", -50.f, kOrange, "home"}})
        anim.obj_ScalingButtons.emplace_back(
            &button(name, *p.root, {0, y}, size, caption, colour, glyph));

    // Made without a caption, because both its icon and its text have to change with the sound
    // state. They are separate children whose references go to the UI handler, and both start out
    // showing sound on.
    SceneObject& sounds = button("Sounds", *p.root, {0, -140}, size, "", kSlate);
    ui_.Img_Sound =
        rh::Ref<rh::UiImage>(&kit_.icon(sounds, ui_.spr_SoundsOn, {-120, 3}, 44, kWhite));
    ui_.txt_SoundsText = rh::Ref<rh::UiLabel>(
        &kit_.label(sounds, "Label", "Sound On", kBodySize, {30, 3}, {230, 56}));
    anim.obj_ScalingButtons.emplace_back(&sounds);

    anim.obj_TopBarMovement = topBar(*p.root);
    SceneObject& more =
        button("MoreGames", *p.root, {0, 0}, {230, 60}, "MORE_GAMES", kSlate, "play");
    // The button slides in, so it stays out of the scaling list. At -236 it spans -266 to -206,
    // just inside the panel's lower edge at -270.
    restAt(more, {0, -236}, kGenericMoreGamesRestX);
    anim.obj_MoreGames = ObjectRef(&more);
    // The card is 300 wide and reaches from -600 to -300, left of the panel, whose edge is at
    // -260.
    addMoreGamesPopup(kit_.world(), *p.root, {-450, 0});
    // The page is switched off at the end, once its components and children are in place; the
    // reference stored next is how the UI handler reaches it.
    p.root->setActive(false);
    ui_.obj_Pause = ObjectRef(p.root);
}

void PageBuilder::resumePage(SceneObject& canvas) {
    Page p = page(canvas, "ResumePage", {600, 440}, "CONTINUE");
    // Uses the pause page's animation handler but leaves its top bar and more-games fields unset,
    // as the rate and share popups do. That handler therefore has to cope with both being empty.
    auto& anim = p.root->add<LevelSelectionAnimationHandler>();
    anim.canvas_BG = rh::Ref<rh::UiOpacityGroup>(p.bg);
    kit_.text(*p.panel, "Hint", "RESUME_HINT", kBodySize - 2, {0, 100}, {520, 40}, kTextMuted);
    SceneObject& plate = kit_.box("DescriptionPlate", *p.panel, {0, 30}, {420, 76});
    kit_.sliced(plate, "pill", kPanelInset);
    // The label is a sibling of the plate at the same centre, and is made after it so that the
    // text draws on top. It stays empty until the UI handler writes to it.
    ui_.txt_ResumeDescrption = rh::Ref<rh::UiLabel>(
        &kit_.label(*p.panel, "Description", "", kHeadingSize, {0, 30}, {400, 64}, kGold));
    ui_.txt_ResumeDescrption->bold = true;
    anim.obj_ScalingButtons.emplace_back(
        &button("ResumeVideo", *p.root, {0, -70}, {340, 76}, "WATCH_VIDEO", kGreen, "video"));
    anim.obj_ScalingButtons.emplace_back(
        &button("ResumeCancel", *p.root, {0, -160}, {340, 64}, "NO_THANKS", kSlate));
    p.root->setActive(false);
    ui_.obj_Resume = ObjectRef(p.root);
}

// Driving time and reward rows of a result page, popping in as one item.
SceneObject& PageBuilder::stats(SceneObject& root, Vec2 centre, rh::Ref<rh::UiLabel>& time,
                                rh::Ref<rh::UiLabel>& reward) {
    SceneObject& s = kit_.box("Stats", root, centre, {420, 170});
    kit_.sliced(s, "panel", kPanelInset);
    kit_.icon(s, "clock", {-160, 40}, 40, kGold, "TimeIcon");
    kit_.text(s, "TimeCaption", "TIME", kBodySize, {-70, 40}, {130, 50}, kTextMuted,
              rh::UiLabel::Align::Left);
    // The value goes back to the caller through the reference, which both result pages bind
    // straight to a field of their animation handler. Its box runs from 25 to 195, right-aligned,
    // and the caption ends at -5, so a longer value grows towards the caption.
    time = rh::Ref<rh::UiLabel>(&kit_.label(s, "TimeVal", "00:00", kHeadingSize, {110, 40},
                                            {170, 56}, kText, rh::UiLabel::Align::Right));
    time->bold = true;
    kit_.icon(s, "coin", {-160, -40}, 44, kWhite, "CoinIcon");
    kit_.text(s, "RewardCaption", "REWARD", kBodySize, {-70, -40}, {130, 50}, kTextMuted,
              rh::UiLabel::Align::Left);
    reward = rh::Ref<rh::UiLabel>(&kit_.label(s, "RewardVal", "0", kHeadingSize, {110, -40},
                                              {170, 56}, kGold, rh::UiLabel::Align::Right));
    reward->bold = true;
    return s;
}

// Returns an opacity group of the picture's own, so that the page's handler can fade the truck
// separately from the background.
rh::UiOpacityGroup& PageBuilder::truckPicture(SceneObject& root, Vec2 centre) {
    SceneObject& truck = kit_.box("TruckBG", root, centre, {300, 240});
    kit_.sliced(truck, "panel", kPanelInset);
    // The truck being driven, as the truck page shows it.
    const int number = std::clamp(static_cast<int>(StaticVariables::iSelectedVehicle), 1, 5);
    // The clamp keeps the picture name within truck_1 to truck_5: a selection of 0 shows truck_1
    // and 7 shows truck_5. The selection is read once, while the page is built, so a later change
    // doesn't alter this picture.
    kit_.image(kit_.box("Truck", truck, {0, 0}, {280, 175}), kWhite,
               "truck_" + std::to_string(number));
    return truck.add<rh::UiOpacityGroup>();
}

void PageBuilder::levelCompletePage(SceneObject& canvas) {
    // The panel leaves the top of the window to the coin bar.
    Page p =
        page(canvas, "LevelCompletePage", kResultPanel, "LEVEL_COMPLETE", kGold, kResultPanelY);
    auto& anim = p.root->add<LevelCompleteAnimationHandler>();
    anim.canvas_BG = rh::Ref<rh::UiOpacityGroup>(p.bg);
    for (float x : {-410.f, 410.f})
        kit_.icon(*p.panel, "star", {x, kResultPanel.y / 2 - 50}, 60, kWhite,
                  x < 0 ? "StarLeft" : "StarRight");
    anim.canvas_TruckBG = rh::Ref<rh::UiOpacityGroup>(&truckPicture(*p.root, {-250, 20}));
    // The whole plate is one entry in the scaling list, so its icons, captions and values grow
    // together. The call also fills the handler's time and reward labels.
    anim.obj_ScalingButtons.emplace_back(
        &stats(*p.root, {220, 80}, anim.txt_TimeVal, anim.txt_RewardVal));
    SceneObject& twoX =
        button("2X", *p.root, {220, -50}, {300, 72}, "DOUBLE_REWARD", kGreen, "video");
    // The button is stored twice: in the list for the shared scaling, and in a field of its own so
    // that the handler can address it alone.
    anim.obj_2XBtn = ObjectRef(&twoX);
    anim.obj_ScalingButtons.emplace_back(&twoX);
    // The three icons are 115 apart around -260. At a height of 76 they reach up to -112, which
    // leaves 12 units under the truck picture's lower edge at -100.
    for (auto [name, x, glyph] :
         {std::tuple{"Like", -375.f, "like"}, std::tuple{"Share", -260.f, "share"},
          std::tuple{"WhatsApp", -145.f, "bubble"}})
        anim.obj_ScalingButtons.emplace_back(
            &kit_.iconButton(name, *p.root, kCentre, {x, -150}, 76, glyph, ui_, kSlate));

    anim.obj_TopBarMovement = topBar(*p.root);
    const Vec2 size{230, 72};
    auto slide = [&](const char* name, const char* caption, float x, float restX, Colour c,
                     const char* glyph) {
        SceneObject& b = button(name, *p.root, {0, 0}, size, caption, c, glyph);
        // Replaces the {0, 0} that the button was created with. The row's centres are 260 apart
        // and the buttons 230 wide, so 30 units remain between neighbours. An item's restX must be
        // the one for the handler field it is assigned to, since the four slides differ.
        restAt(b, {x, -252}, restX);
        return ObjectRef(&b);
    };
    anim.obj_MenuBtn = slide("Back", "MENU", -390, kResultMenuRestX, kSlate, "home");
    anim.obj_RetryBtn = slide("Retry", "RETRY", -130, kCompleteRetryRestX, kSlate, "retry");
    anim.obj_MoreGames =
        slide("MoreGames", "MORE_GAMES", 130, kResultMoreGamesRestX, kSlate, "play");
    anim.obj_NextBtn = slide("Next", "NEXT", 390, kCompleteNextRestX, kGreen, "next");
    // The card is 116 high and spans -216 to -100. It starts 14 units under the double reward
    // button and ends exactly at the top of the bottom row, so a taller card or row would overlap.
    addMoreGamesPopup(kit_.world(), *p.root, {220, -158});
    p.root->setActive(false);
    ui_.obj_LevelComplete = ObjectRef(p.root);
}

void PageBuilder::levelFailPage(SceneObject& canvas) {
    Page p = page(canvas, "LevelFailPage", kResultPanel, "LEVEL_FAILED", kOrange, kResultPanelY);
    auto& anim = p.root->add<LevelFailAnimationHandler>();
    anim.canvas_BG = rh::Ref<rh::UiOpacityGroup>(p.bg);
    anim.canvas_TruckBG = rh::Ref<rh::UiOpacityGroup>(&truckPicture(*p.root, {-250, 10}));
    // The stats plate is the sole entry in this page's scaling list; the bottom buttons have
    // fields of their own.
    anim.obj_ScalingButtons.emplace_back(
        &stats(*p.root, {220, 10}, anim.txt_TimeVal, anim.txt_RewardVal));
    anim.obj_TopBarMovement = topBar(*p.root);

    const Vec2 size{260, 76};
    SceneObject& menu = button("Back", *p.root, {0, 0}, size, "MENU", kSlate, "home");
    restAt(menu, {-330, -252}, kResultMenuRestX);
    anim.obj_MenuBtn = ObjectRef(&menu);
    SceneObject& more = button("MoreGames", *p.root, {0, 0}, size, "MORE_GAMES", kSlate, "play");
    restAt(more, {0, -252}, kResultMoreGamesRestX);
    anim.obj_MoreGames = ObjectRef(&more);
    // Unlike its two neighbours, Retry keeps the centre anchor and gets its final position
    // directly, without restAt.
    anim.obj_RetryBtn =
        ObjectRef(&button("Retry", *p.root, {330, -252}, size, "RETRY", kGreen, "retry"));
    // Slightly higher than on the level complete page, because this bottom row is 76 high and
    // reaches up to -214. The card ends at -208, which leaves 6 units.
    addMoreGamesPopup(kit_.world(), *p.root, {220, -150});
    p.root->setActive(false);
    ui_.obj_LevelFail = ObjectRef(p.root);
}

// A rate or share question after a completed level.
void PageBuilder::popup(SceneObject& canvas, const std::string& name, const std::string& titleKey,
                        const std::string& glyph, const std::string& yes,
                        const std::string& yesCaption, const std::string& no,
                        rh::Ref<SceneObject>& pageField, rh::Ref<rh::UiLabel>& textField) {
    Page p = page(canvas, name, {660, 400}, titleKey);
    auto& anim = p.root->add<LevelSelectionAnimationHandler>();
    anim.canvas_BG = rh::Ref<rh::UiOpacityGroup>(p.bg);
    kit_.icon(*p.panel, glyph, {0, 84}, 60, kGold, "PopupIcon");
    // The text starts empty and is filled in later through the caller's field, so one layout
    // serves both questions.
    textField = rh::Ref<rh::UiLabel>(
        &kit_.label(*p.panel, "Description", "", kBodySize, {0, 4}, {600, 90}));
    // The answers sit 140 either side of the centre and are 250 wide, leaving 30 units between
    // them. Their names come from the caller, so the rate and share buttons stay distinct although
    // both popups report to the same handler.
    anim.obj_ScalingButtons.emplace_back(
        &button(yes, *p.root, {-140, -120}, {250, 72}, yesCaption, kGreen));
    anim.obj_ScalingButtons.emplace_back(
        &button(no, *p.root, {140, -120}, {250, 72}, "LATER", kSlate));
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
