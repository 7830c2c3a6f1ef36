#include "scenes/menu_scene.hpp"

#include <algorithm>
#include <cstdio>
#include <string>
#include <tuple>

#include "engine/core/log.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/swipe_selector.hpp"
#include "engine/ui/widgets.hpp"
#include "game/economy/achievements_handler.hpp"
#include "game/economy/daily_bonus_script.hpp"
#include "game/economy/social_button_events.hpp"
#include "game/frontend/button_effects.hpp"
#include "game/frontend/coin_counter.hpp"
#include "game/frontend/coin_pill_fit.hpp"
#include "game/frontend/level_selection_animation_handler.hpp"
#include "game/frontend/level_selection_details.hpp"
#include "game/frontend/level_selection_view.hpp"
#include "game/frontend/menu_animation_handler.hpp"
#include "game/frontend/menu_page_handler.hpp"
#include "game/frontend/store_handler.hpp"
#include "game/frontend/truck_selection_handler.hpp"
#include "game/gameplay/content/game_content.hpp"
#include "game/gameplay/mini_map.hpp"
#include "game/localisation/device_texts.hpp"
#include "game/localisation/observers.hpp"
#include "game/localisation/select_language_handler.hpp"
#include "game/state/static_variables.hpp"
#include "scenes/display_settings_section.hpp"
#include "scenes/menu_backdrop.hpp"
#include "scenes/more_games_popup.hpp"
#include "scenes/ui_kit.hpp"

namespace {

using rh::Colour;
using rh::SceneObject;
using rh::Vec2;
using namespace ui;

// Level carousel: cards `kCardSpacing` apart, the centred one full size.
constexpr float kCardSpacing = 250;
// Full-size cards 210 wide and 250 apart leave a gap of 40.
constexpr Vec2 kCardSize{210, 290};
constexpr Vec2 kCardMap{170, 150};  // the road drawing inside a card
constexpr Colour kCardRoad{0.16f, 0.2f, 0.28f, 1};
constexpr Colour kCardRoadLocked{0.78f, 0.82f, 0.88f, 0.35f};
constexpr Colour kCardMapColour{0.88f, 0.9f, 0.94f, 1};
constexpr Colour kCardMapLocked{0.3f, 0.35f, 0.44f, 1};
constexpr Colour kCardTitle{0.12f, 0.15f, 0.22f, 1};

// Rest anchored x of the slide-ins (the prepared start plus the slide, see the animators).
constexpr float kMenuPlayRestX = 300 - 376;
// These have to match what the animators do: if a start or a distance changes on one side alone,
// the element stops beside its place. Here 400 - 506 gives a rest at -106, which the holder of the
// side column takes out again.
constexpr float kTopBarRestX = 400 - 506;
constexpr float kBackRestX = -275 + 200;
constexpr float kMoreGamesRestX = 350 - 319;
constexpr float kPlayRestX = 350 - 293.7f;
constexpr float kTruckTitleRestX = -275 + 383;
constexpr float kTruckDetailsRestX = -275 + 395;
constexpr float kTruckBackRestX = -275 + 453;
constexpr float kTruckMoreGamesRestX = -275 + 480;
constexpr float kTruckFreeCashRestX = 350 - 312;

// Where the corner buttons rest: centre offsets from the window's corners.
constexpr Vec2 kBackCorner{kMargin + kIconButton / 2, -kMargin - kIconButton / 2};
constexpr Vec2 kMoreGamesSize{230, kSmallButtonHeight};
constexpr Vec2 kMoreGamesCorner{kMargin + 115, kMargin + kSmallButtonHeight / 2};
constexpr Vec2 kFreeCashSize{330, kSmallButtonHeight};  // "Бесплатные деньги" on one line
// The truck on view, on its stage.
constexpr Vec2 kTruckAt{0, 72}, kTallTruckAt{0, 198};

// Tall windows: page titles under the corner buttons, and the main menu's one column.
constexpr float kTallTitleY = 450;
constexpr Vec2 kTallMenuButton{480, 76};
constexpr float kTallMenuStep = 94;
constexpr float kTallMenuFirstY = -10;

// The anchor x on the reference canvas that puts an element resting at anchored x `restX` with
// its centre at canvas x `x`.
float anchorFor(float x, float restX) {
    // For x 0 and restX -76 this is 76 / 1280 + 0.5 = 0.559375. On a canvas 1280 wide that anchor
    // lies 716 from the left, and 716 - 76 puts the centre at 640, the middle.
    return (x - restX) / 1280.f + 0.5f;
}

class MenuBuilder {
  public:
    MenuBuilder(rh::World& world, MenuPageHandler& menu) : kit_(world), menu_(menu) {
        std::string error;
        // A null result is logged and kept. levelCard and truckPicture test both content_ and the
        // index before reading, so cards and trucks still appear without it.
        content_ = rh::content::gameContent(world, &error);
        if (!content_)
            rh::Log::error("menu: no level and truck content, the pages show defaults: " + error);
    }

    void build();

  private:
    SceneObject& page(const std::string& name, SceneObject& canvas) {
        SceneObject& p = kit_.stretched(name, &canvas);
        p.setActive(false);
        return p;
    }
    // The page's content that fades in, as the generic animator's background group.
    rh::UiOpacityGroup& fadeGroup(SceneObject& page, SceneObject*& content) {
        content = &kit_.stretched("Background", &page);
        return content->add<rh::UiOpacityGroup>();
    }
    // A page title under the coin bar, in a tall window under the corner buttons.
    rh::UiLabel& pageTitle(SceneObject& page, const std::string& key) {
        rh::UiLabel& l = kit_.title(page, key);
        kit_.tall(l.object(), kCentre, {0, kTallTitleY}, {kTallContentWidth, 76});
        return l;
    }
    // A popup over a page: a dark dimmer over the whole window and a panel, fading in together.
    rh::UiOpacityGroup& popupGroup(SceneObject& page, Vec2 panelSize, Vec2 tallSize,
                                   SceneObject*& panel) {
        SceneObject& bg = kit_.stretched("Background", &page);
        kit_.dimmer(bg, "Dimmer", kPopupDimmer);
        panel = &kit_.box("Panel", bg, {0, 0}, panelSize);
        kit_.tall(*panel, kCentre, {0, 0}, tallSize);
        kit_.panel(*panel);
        return bg.add<rh::UiOpacityGroup>();
    }
    // A slide-in kept at a corner of the window: a holder at `corner` so that the element's rest
    // (anchored x `restX`) puts its centre `centre` from the corner.
    SceneObject& cornerHolder(SceneObject& page, const std::string& name, Vec2 corner, Vec2 centre,
                              float restX) {
        return kit_.holder(name + "Corner", page, corner, {centre.x - restX, centre.y});
    }
    SceneObject& backButton(SceneObject& page, float restX) {
        SceneObject& h = cornerHolder(page, "Back", kTopLeft, kBackCorner, restX);
        return kit_.iconButton("Back", h, kCentre, {restX, 0}, kIconButton, "back", menu_);
    }
    SceneObject& moreGamesButton(SceneObject& page, float restX) {
        SceneObject& h = cornerHolder(page, "MoreGames", kBottomLeft, kMoreGamesCorner, restX);
        ButtonLook look;
        look.colour = kSlate;
        look.icon = "play";
        look.fontSize = kSmallSize + 2;
        return kit_.button("MoreGames", h, kCentre, {restX, 0}, kMoreGamesSize, "MORE_GAMES", menu_,
                           look);
    }
    static ButtonLook playLook(float fontSize) {
        ButtonLook play;
        play.colour = kPlayGreen;
        play.sprite = "button_dim";
        play.icon = "play";
        play.fontSize = fontSize;
        return play;
    }

    void mainMenu(SceneObject& canvas);
    void levelPage(SceneObject& canvas);
    void levelCard(SceneObject& row, int index);
    void levelDetails(SceneObject& bg);
    void truckPage(SceneObject& canvas);
    void truckPicture(TruckSelectionHandler& trucks, SceneObject& page, int index);
    void truckUnlockPanels(TruckSelectionHandler& trucks, SceneObject& page);
    void shopPage(SceneObject& canvas);
    void freeCashPage(SceneObject& canvas);
    void settingsPage(SceneObject& canvas);
    void coinBar(SceneObject& canvas);
    void dailyBonusPage(SceneObject& overlay);
    void ratePage(SceneObject& overlay, int which);
    void restrictionPopup(SceneObject& overlay);

    Kit kit_;
    MenuPageHandler& menu_;
    const rh::content::GameContent* content_ = nullptr;
};

void MenuBuilder::build() {
    // The live backdrop finds the flat picture by the path MenuCanvas/Backdrop, so these two names
    // have to stay as they are.
    SceneObject& canvas = kit_.stretched("MenuCanvas", nullptr);
    canvas.add<rh::UiCanvas>().sortOrder = 0;
    // Opaque over the whole window: it stands in for the clear.
    kit_.image(kit_.screen("Backdrop", &canvas), kWhite, "backdrop").cover = true;
    mainMenu(canvas);
    levelPage(canvas);
    truckPage(canvas);
    shopPage(canvas);
    freeCashPage(canvas);
    settingsPage(canvas);

    // Sort order 1 lifts the coin bar over the pages, and 2 lifts the popups with their dimmers
    // over the bar. The bar is not made with page(), so it is active from the start, whichever
    // page shows.
    SceneObject& topBar = kit_.stretched("TopBarCanvas", nullptr);
    topBar.add<rh::UiCanvas>().sortOrder = 1;
    coinBar(topBar);

    SceneObject& overlay = kit_.stretched("OverlayCanvas", nullptr);
    overlay.add<rh::UiCanvas>().sortOrder = 2;
    dailyBonusPage(overlay);
    ratePage(overlay, 1);
    ratePage(overlay, 2);
    restrictionPopup(overlay);
}

// Wide windows: the title and Play in the middle of the reference canvas with the side column
// at its right edge (near them at any width), the bottom row at the window's bottom (no empty
// band in a squarer window). Tall windows: one column under the title.
void MenuBuilder::mainMenu(SceneObject& canvas) {
    SceneObject& p = page("MainMenu", canvas);
    auto& anim = p.add<MenuAnimationHandler>();
    menu_.obj_Menu = &p;

    // The logo and the game's name, dropping in to rest at y 170.
    SceneObject& gameTitle = kit_.box("GameTitle", p, {0, 170}, {820, 170});
    rh::UiImage& logo = kit_.icon(gameTitle, "logo", {-318, 0}, 168, kWhite, "Logo");
    rh::UiLabel& name = kit_.text(gameTitle, "Name", "GAME_TITLE", 92, {96, 22}, {620, 112});
    name.bold = true;
    name.shadow = true;
    // White with a shadow like the name: the sunset sky behind it is too light for muted text.
    rh::UiLabel& tagline =
        kit_.text(gameTitle, "Tagline", "TAGLINE", kSmallSize, {96, -52}, {620, 36}, kText);
    tagline.shadow = true;
    // Tall: the logo over the name, under the coin bar. The drop-in tweens the block's local y
    // to its rest whatever the shape, so its parts take the lift.
    constexpr float lift = 376 - 170;
    kit_.tall(gameTitle, kCentre, {0, 170}, {kTallContentWidth, 300});
    kit_.tall(logo.object(), kCentre, {0, 68 + lift}, {150, 150});
    kit_.tall(name.object(), kCentre, {0, -66 + lift}, {kTallContentWidth, 112});
    kit_.tall(tagline.object(), kCentre, {0, -150 + lift}, {kTallContentWidth, 60});
    anim.obj_Title = &gameTitle;

    SceneObject& play = kit_.button("Play", p, {anchorFor(0, kMenuPlayRestX), 0.5f},
                                    {kMenuPlayRestX, -83}, {340, 112}, "PLAY", menu_, playLook(44));
    tallButton(play, kCentre, {0, 130}, {kTallMenuButton.x, 120});
    anim.obj_Play = &play;

    // Every secondary button has one size and caption size, sized for the longest language.
    const Vec2 size{290, 72};
    auto tallSlot = [](int i) { return kTallMenuFirstY - kTallMenuStep * static_cast<float>(i); };

    // The side column slides in from beyond the canvas's right edge.
    SceneObject& column =
        kit_.node("SideColumn", &p, kRight, {-kMargin - size.x / 2 - kTopBarRestX, -30}, {0, 0});
    kit_.tall(column, kCentre, {-kTopBarRestX, 0});
    kit_.oneTextSize(column);
    auto sideButton = [&](const char* name, const char* caption, const char* glyph, int i) {
        ButtonLook look;
        look.colour = kSlate;
        look.icon = glyph;
        look.fontSize = kSmallSize + 2;
        look.captionIsKey = caption != std::string("Sign In");  // the menu writes that one
        SceneObject& b = kit_.button(name, column, kCentre, {kTopBarRestX, 88.f - 88.f * i}, size,
                                     caption, menu_, look);
        tallButton(b, kCentre, {kTopBarRestX, tallSlot(i)}, kTallMenuButton);
        return &b;
    };
    SceneObject* signIn = sideButton("SignIn", "Sign In", "person", 0);
    menu_.txt_SignInText = signIn->child("Caption")->get<rh::UiLabel>();
    anim.obj_TopBarMovement = {signIn, sideButton("LB", "LEADERBOARD", "leaderboard", 1),
                               sideButton("Ach", "ACHIEVEMENTS", "trophy", 2)};

    ButtonLook look;
    look.fontSize = kSmallSize + 2;
    auto row = [&](const char* name, const char* caption, const char* glyph, int i) {
        look.icon = glyph;
        SceneObject& b = kit_.button(name, p, kBottom,
                                     {(size.x + kGap) * static_cast<float>(i - 1), 64 + size.y / 2},
                                     size, caption, menu_, look);
        b.ui().screenSpace = true;
        tallButton(b, kCentre, {0, tallSlot(i + 3)}, kTallMenuButton);
        return &b;
    };
    SceneObject* rate = row("Rate", "RATE_US", "star", 1);
    menu_.btn_Rate = rate;
    anim.obj_ScalingButtons = {row("Settings", "SETTINGS", "settings", 0), rate,
                               row("MoreGames", "MORE_GAMES", "play", 2)};
}

void MenuBuilder::levelCard(SceneObject& row, int index) {
    const int number = index + 1;
    char name[16];
    std::snprintf(name, sizeof name, "Level%02d", number);
    SceneObject& card = kit_.node(name, &row, kCentre, {index * kCardSpacing, 0}, kCardSize);
    kit_.image(card, kWhite, "card", true);
    auto& details = card.add<LevelDetails>();
    details._unlockImg = "card";
    details._lockImg = "card_locked";
    details.levelNo = number;
    const rh::content::LevelData* level = nullptr;
    if (content_ && index < static_cast<int>(content_->levels.size())) {
        level = &content_->levels[static_cast<std::size_t>(index)];
        details.truckReq = level->page.truckReq;
        details.TimeToComplete = level->page.TimeToComplete;
        details.truckReqString = level->page.truckReqString;
        details.unplayable = !level->unplayable.empty();
    }
    menu_._lvlObjects.emplace_back(&details);

    // Child 0: the number on the header band; child 1: the star, which the lock hides.
    rh::UiLabel& number_ =
        kit_.text(card, "Number", "LEVEL_NUMBER", kBodySize, {0, 121}, {kCardSize.x - 24, 40},
                  kText, rh::UiLabel::Align::Centre, {std::to_string(number)});
    number_.bold = true;
    SceneObject& star =
        kit_.box("Star", card, {kCardSize.x / 2 - 14, kCardSize.y / 2 - 14}, {50, 50});
    kit_.image(star, kWhite, "star");
    star.ui().overlapsOnPurpose = true;  // a badge on the card's corner

    SceneObject& map = kit_.box("Map", card, {0, 14}, kCardMap);
    rh::UiImage& mapImage = kit_.sliced(map, "panel", kCardMapColour);
    auto& road = map.add<rh::UiPolyline>();
    road.width = 5;
    road.colour = kCardRoad;
    if (level)
        road.points = RouteLine(*level, MapProjection::fit(*level, kCardMap, 14), kCardMap, 80);
    rh::UiLabel& title = kit_.label(card, "Title", level ? level->title : "", kSmallSize, {0, -100},
                                    {kCardSize.x - 20, 56}, kCardTitle);
    if (details.unplayable)
        kit_.text(card, "Unplayable", "LEVEL_FILE_DAMAGED", kSmallSize, {0, -100},
                  {kCardSize.x - 20, 56}, {1, 0.45f, 0.3f, 1});

    SceneObject& padlock = kit_.box("Padlock", card, {0, 14}, {84, 84});
    kit_.image(padlock, {0.1f, 0.13f, 0.2f, 0.85f}, "circle");
    kit_.icon(padlock, "lock", {0, 2}, 50);

    auto& look = card.add<LevelCard>();
    look.levelNo = number;
    look.obj_Padlock = &padlock;
    look.obj_Star = &star;
    look.road = &road;
    look.map = &mapImage;
    look.roadColour = kCardRoad;
    look.lockedRoadColour = kCardRoadLocked;
    look.mapColour = kCardMapColour;
    look.lockedMapColour = kCardMapLocked;
    look.title = &title;
    look.titleColour = kCardTitle;
    look.lockedTitleColour = kTextMuted;
}

// The centred level's time and truck, one line each: a caption column ending where the value
// column begins, so "Truck" and the value ": Timber Mule" read as one line. Empty until the first
// refresh has written the values.
void MenuBuilder::levelDetails(SceneObject& bg) {
    const Vec2 plateSize{460, 100};
    SceneObject& plate = kit_.box("LevelInfoPlate", bg, {0, -186}, plateSize);
    kit_.tall(plate, kCentre, {0, -60});
    kit_.panel(plate);
    SceneObject& info = kit_.box("LevelInfo", bg, {0, -186}, plateSize);
    kit_.tall(info, kCentre, {0, -60});
    auto& shown = info.add<rh::UiOpacityGroup>();
    shown.alpha = 0;
    menu_.canvas_LevelDetails = &shown;
    kit_.oneTextSize(info);

    // The drawn text sits a box margin (an eighth of the box height) inside its box: the boxes
    // overlap by those margins so the caption's text ends where the value's begins.
    constexpr float column = -40, captionWidth = 140, valueWidth = 250;
    constexpr float captionBox = 34, valueBox = 40;
    constexpr float captionInset = captionBox * 0.12f, valueInset = valueBox * 0.12f;
    const float captionX = column + captionInset - 1 - captionWidth / 2;
    auto valueX = [&](float gap) { return column + gap - valueInset + valueWidth / 2; };
    const float rowY[] = {22, -22};
    kit_.icon(info, "clock", {-196, rowY[0]}, 34, kGold, "TimeIcon");
    kit_.text(info, "TimeCaption", "TIME", kSmallSize + 2, {captionX, rowY[0]},
              {captionWidth, captionBox}, kTextMuted, rh::UiLabel::Align::Right);
    menu_.txt_LevelTime = &kit_.label(info, "LevelTime", "", kBodySize, {valueX(10), rowY[0]},
                                      {valueWidth, valueBox}, kText, rh::UiLabel::Align::Left);
    kit_.icon(info, "steer", {-196, rowY[1]}, 34, kGold, "TruckIcon");
    kit_.text(info, "TruckCaption", "TRUCK", kSmallSize + 2, {captionX, rowY[1]},
              {captionWidth, captionBox}, kTextMuted, rh::UiLabel::Align::Right);
    menu_.txt_TruckReq = &kit_.label(info, "TruckReq", "", kBodySize, {valueX(1), rowY[1]},
                                     {valueWidth, valueBox}, kText, rh::UiLabel::Align::Left);
}

void MenuBuilder::levelPage(SceneObject& canvas) {
    SceneObject& p = page("LevelPage", canvas);
    auto& anim = p.add<LevelSelectionAnimationHandler>();
    menu_.obj_LevelSelection = &p;
    SceneObject* bg = nullptr;
    anim.canvas_BG = &fadeGroup(p, bg);
    pageTitle(*bg, "SELECT_LEVEL");

    SceneObject& carousel = kit_.box("LevelCarousel", p, {0, 44}, {1280, 330});
    kit_.tall(carousel, kCentre, {0, 200}, {720, 330});
    SceneObject& row = kit_.box("LevelRow", carousel, {0, 0}, {kCardSpacing, 330});
    // The field can be set to anything from the console; only levels that exist get a card.
    const int cards = std::min(StaticVariables::iTotalLevels, StaticVariables::kLevelsThatExist);
    for (int i = 0; i < cards; ++i) levelCard(row, i);
    auto& selector = carousel.add<rh::SwipeSelector>();
    selector.content = &row;
    selector.spacing = kCardSpacing;
    selector.startValue = [] { return StaticVariables::iUnlockedLevels - 1; };
    menu_._ctrl = &selector;
    auto& focus = carousel.add<CarouselFocus>();
    focus.row = &row;
    focus.spacing = kCardSpacing;

    // Details of the centred level, between the carousel's arrows.
    levelDetails(*bg);
    SceneObject& prevArrow = kit_.iconButton(rh::SwipeSelector::kPrevButton, p, kCentre,
                                             {-300, -186}, 80, "arrow_left", selector, kOrange);
    kit_.tall(prevArrow, kCentre, {-292, -60});
    SceneObject& nextArrow = kit_.iconButton(rh::SwipeSelector::kNextButton, p, kCentre,
                                             {300, -186}, 80, "arrow_right", selector, kOrange);
    kit_.tall(nextArrow, kCentre, {292, -60});
    anim.obj_ScalingButtons = {&prevArrow, &nextArrow};
    selector.prevArrow = &prevArrow;
    selector.nextArrow = &nextArrow;

    // Its look is the level's: green while unlocked, grey while locked.
    ButtonLook play = playLook(36);
    play.colour = kWhite;
    const Vec2 playSize{250, 92};
    SceneObject& playCorner = cornerHolder(
        p, "Play", kBottomRight, {-kMargin - playSize.x / 2, kMargin + playSize.y / 2}, kPlayRestX);
    // In a tall window it rests under the details, where the thumb reaches.
    kit_.tall(playCorner, kCentre, {-kPlayRestX, -250});
    SceneObject& playButton =
        kit_.button("Play", playCorner, kCentre, {kPlayRestX, 0}, playSize, "PLAY", menu_, play);
    tallButton(playButton, kCentre, {kPlayRestX, 0}, {340, 104});
    anim.obj_PlayBtn = &playButton;
    menu_.obj_PlayBtn = &playButton;
    anim.obj_BackBtn = &backButton(p, kBackRestX);
    anim.obj_MoreGames = &moreGamesButton(p, kMoreGamesRestX);
}

void MenuBuilder::truckPicture(TruckSelectionHandler& trucks, SceneObject& page, int index) {
    SceneObject& model = kit_.box("Truck" + std::to_string(index + 1), page, kTruckAt, {320, 200});
    kit_.tall(model, kCentre, kTallTruckAt, {384, 240});
    std::string name = "Truck " + std::to_string(index + 1);
    if (content_ && index < static_cast<int>(content_->trucks.size())) {
        const auto& t = content_->trucks[static_cast<std::size_t>(index)];
        name = t.displayName;
        trucks._TruckDetails[static_cast<std::size_t>(index)] = t.details;
    }
    // Rendered from the truck's look, the same description its 3D model is built from.
    kit_.image(model, kWhite, "truck_" + std::to_string(index + 1));
    rh::UiLabel& label = kit_.label(model, "TruckName", name, kHeadingSize, {0, -138}, {440, 50});
    label.bold = true;
    label.shadow = true;
    trucks.Trucks.emplace_back(&model);
}

void MenuBuilder::truckPage(SceneObject& canvas) {
    SceneObject& p = page("TruckPage", canvas);
    auto& trucks = p.add<TruckSelectionHandler>();
    menu_.obj_TruckSelection = &p;
    SceneObject* bg = nullptr;
    trucks.canvas_BG = &fadeGroup(p, bg);
    // An opaque stage for the truck to stand on: the 3D scene does not show through the card.
    SceneObject& stage = kit_.box("Stage", *bg, {0, 40}, {600, 270});
    kit_.tall(stage, kCentre, {0, 160}, {600, 320});
    kit_.panel(stage);

    SceneObject& heading = kit_.node("TruckTitle", &p, {anchorFor(0, kTruckTitleRestX), 0.5f},
                                     {kTruckTitleRestX, kTitleY}, {760, 76});
    kit_.tall(heading, kCentre, {0, kTallTitleY}, {kTallContentWidth, 76});
    kit_.tallStretched(kit_.title(heading, "SELECT_TRUCK", 0).object());
    trucks.obj_Title = &heading;

    for (int i = 0; i < 5; ++i) truckPicture(trucks, p, i);
    trucks.obj_lock = &kit_.box("Lock", p, kTruckAt, {120, 120});
    kit_.tall(*trucks.obj_lock, kCentre, kTallTruckAt);
    kit_.image(*trucks.obj_lock, {0.1f, 0.13f, 0.2f, 0.85f}, "circle");
    kit_.icon(*trucks.obj_lock, "lock", {0, 3}, 70);

    trucks.obj_Prev =
        &kit_.iconButton("Prev", p, kCentre, {-370, 40}, 84, "arrow_left", menu_, kOrange);
    kit_.tall(*trucks.obj_Prev, kCentre, {-292, -60});
    trucks.obj_Next =
        &kit_.iconButton("Next", p, kCentre, {370, 40}, 84, "arrow_right", menu_, kOrange);
    kit_.tall(*trucks.obj_Next, kCentre, {292, -60});
    trucks.obj_ScalingButtons = {trucks.obj_Prev, trucks.obj_Next};

    // Speed and tank under the truck's name (in a tall window between the arrows).
    SceneObject& info = kit_.node("TruckDetails", &p, {anchorFor(0, kTruckDetailsRestX), 0.5f},
                                  {kTruckDetailsRestX, -137}, {480, 58});
    kit_.tall(info, kCentre, {0, -60});
    kit_.sliced(info, "pill", kPanel);
    kit_.oneTextSize(info);
    kit_.icon(info, "gauge", {-196, 0}, 34, kGold, "SpeedIcon");
    trucks.txt_TruckSpeed = &kit_.label(info, "TruckSpeed", "", kBodySize - 2, {-94, 0}, {160, 44},
                                        kText, rh::UiLabel::Align::Left);
    kit_.icon(info, "fuel", {22, 0}, 34, kGold, "TankIcon");
    trucks.txt_TruckCapacity = &kit_.label(info, "TruckCapacity", "", kBodySize - 2, {134, 0},
                                           {184, 44}, kText, rh::UiLabel::Align::Left);
    trucks.obj_TruckDetailsUI = &info;

    SceneObject& back = cornerHolder(p, "Back", kTopLeft, kBackCorner, kTruckBackRestX);
    trucks.obj_BackBtn =
        &kit_.iconButton("Back", back, kCentre, {kTruckBackRestX, 0}, kIconButton, "back", menu_);
    {
        SceneObject& h =
            cornerHolder(p, "MoreGames", kBottomLeft, kMoreGamesCorner, kTruckMoreGamesRestX);
        ButtonLook look;
        look.colour = kSlate;
        look.icon = "play";
        look.fontSize = kSmallSize + 2;
        trucks.obj_MoreGames = &kit_.button("MoreGames", h, kCentre, {kTruckMoreGamesRestX, 0},
                                            kMoreGamesSize, "MORE_GAMES", menu_, look);
    }
    {
        SceneObject& h = cornerHolder(
            p, "Free", kBottomRight,
            {-kMargin - kFreeCashSize.x / 2, kMargin + kFreeCashSize.y / 2}, kTruckFreeCashRestX);
        ButtonLook look;
        look.colour = kGreen;
        look.icon = "coin";
        look.fontSize = kSmallSize;
        trucks.obj_FreeCashBtn = &kit_.button("Free", h, kCentre, {kTruckFreeCashRestX, 0},
                                              kFreeCashSize, "FREE_CASH", menu_, look);
    }
    truckUnlockPanels(trucks, p);
}

// One of these shows under the truck: play it, or the way to unlock it.
void MenuBuilder::truckUnlockPanels(TruckSelectionHandler& trucks, SceneObject& p) {
    const Vec2 bottom{0, -218}, tallBottom{0, -200};
    trucks.obj_Play =
        &kit_.button("Play", p, kCentre, bottom, {280, 80}, "PLAY", menu_, playLook(36));
    kit_.tall(*trucks.obj_Play, kCentre, tallBottom);

    SceneObject& buy = kit_.box("BuyPanel", p, bottom, {400, 80});
    kit_.tall(buy, kCentre, tallBottom);
    ButtonLook buyLook;
    buyLook.icon = "cart";
    kit_.button("BuyTruck", buy, kCentre, {-88, 0}, {220, 76}, "BUY", menu_, buyLook);
    SceneObject& price = kit_.box("Price", buy, {116, 0}, {168, 56});
    kit_.sliced(price, "pill", kPanel);
    kit_.icon(price, "coin", {-54, 0}, 36, kWhite, "CoinIcon");
    trucks.txt_TruckCost = &kit_.label(price, "TruckCost", "", kBodySize, {18, 0}, {112, 44});
    trucks.obj_Buy = &buy;

    // A button and its hint side by side; the hint may take two lines.
    const Vec2 panel{566, 80}, button{310, 76}, hint{244, 76};
    const float buttonX = -panel.x / 2 + button.x / 2, hintX = panel.x / 2 - hint.x / 2;
    SceneObject& video = kit_.box("VideoPanel", p, bottom, panel);
    kit_.tall(video, kCentre, tallBottom);
    ButtonLook videoLook;
    videoLook.icon = "video";
    videoLook.fontSize = kSmallSize + 2;
    kit_.button("VideoPurchase", video, kCentre, {buttonX, 0}, button, "WATCH_VIDEO", menu_,
                videoLook);
    trucks.txt_VideoCount = &kit_.label(video, "VideoCount", "", kSmallSize - 2, {hintX, 0}, hint);
    trucks.obj_VideoToUnlock = &video;

    SceneObject& share = kit_.box("SharePanel", p, bottom, panel);
    kit_.tall(share, kCentre, tallBottom);
    ButtonLook shareLook;
    shareLook.icon = "share";
    shareLook.fontSize = kSmallSize + 2;
    kit_.button("SharePurchase", share, kCentre, {buttonX, 0}, button, "SHARE", menu_, shareLook);
    kit_.text(share, "ShareHint", "SHARE_TO_UNLOCK", kSmallSize - 2, {hintX, 0}, hint);
    trucks.obj_FbShare = &share;
}

void MenuBuilder::shopPage(SceneObject& canvas) {
    SceneObject& p = page("ShopPage", canvas);
    auto& anim = p.add<LevelSelectionAnimationHandler>();
    menu_.obj_Shop = &p;
    SceneObject* bg = nullptr;
    anim.canvas_BG = &fadeGroup(p, bg);
    pageTitle(*bg, "COIN_SHOP");

    // Read top to bottom: "Free Coins", the coin, "Watch a video for", the amount, "Watch".
    constexpr float tallLift = 150;
    SceneObject& offer = kit_.box("VideoOffer", *bg, {0, 0}, {520, 400});
    kit_.tall(offer, kCentre, {0, tallLift}, {560, 400});
    kit_.panel(offer);
    kit_.text(offer, "OfferTitle", "FREE_COINS", kHeadingSize, {0, 152}, {460, 56}).bold = true;
    kit_.icon(offer, "coin", {0, 72}, 96, kWhite, "CoinIcon");
    kit_.text(offer, "OfferText", "WATCH_VIDEO_FOR", kBodySize - 4, {0, -4}, {480, 40}, kTextMuted);
    auto& store = p.add<StoreHandler>();
    store.txt_VideoCoins = &kit_.label(offer, "VideoCoins", "", 48, {0, -54}, {300, 60}, kGold);
    store.txt_VideoCoins->bold = true;
    ButtonLook look;
    look.colour = kGreen;
    look.icon = "video";
    SceneObject& watch =
        kit_.button("FreeVideo", p, kCentre, {0, -146}, {300, 84}, "WATCH", menu_, look);
    kit_.tall(watch, kCentre, {0, tallLift - 146});
    anim.obj_ScalingButtons = {&watch};
    anim.obj_BackBtn = &backButton(p, kBackRestX);
    anim.obj_MoreGames = &moreGamesButton(p, kMoreGamesRestX);
}

void MenuBuilder::freeCashPage(SceneObject& canvas) {
    SceneObject& p = page("FreeCashPage", canvas);
    auto& anim = p.add<LevelSelectionAnimationHandler>();
    menu_.obj_FreeCashPage = &p;
    SceneObject* bg = nullptr;
    anim.canvas_BG = &fadeGroup(p, bg);
    pageTitle(*bg, "FREE_CASH");
    // Wide: the four social offers two by two over the video; tall: one column.
    SceneObject& panel = kit_.box("Offers", *bg, {0, 40}, {940, 300});
    kit_.tall(panel, kCentre, {0, 130}, {620, 520});
    kit_.panel(panel);

    // Wide enough for "Subscribe for 1000 coins" on one line.
    const Vec2 size{440, kButtonHeight}, tallSize{560, 72};
    // The social buttons' captions ("Like for 1000 coins") are written by SocialButtonEvents.
    ButtonLook social;
    social.colour = kSlate;
    social.captionIsKey = false;
    social.fontSize = kBodySize - 4;
    auto offer = [&](const char* name, const char* glyph, Vec2 pos, int tallRow) {
        social.icon = glyph;
        SceneObject& b = kit_.button(name, p, kCentre, pos, size, " ", menu_, social);
        tallButton(b, kCentre, {0, 334 - 88.f * tallRow}, tallSize);
        return &b;
    };
    menu_.btn_FC_FB = offer("FreeCashLike", "like", {-228, 130}, 0);
    menu_.btn_FC_INSTA = offer("FreeCashInsta", "camera", {228, 130}, 1);
    menu_.btn_FC_TWEET = offer("FreeCashTweet", "bubble", {-228, 40}, 2);
    menu_.btn_FC_YOUTUBE = offer("FreeCashYoutube", "video", {228, 40}, 3);
    ButtonLook video;
    video.colour = kGreen;
    video.icon = "video";
    SceneObject& watch = kit_.button("FreeCashVideo", p, kCentre, {0, -56}, {420, 84},
                                     "WATCH_A_VIDEO", menu_, video);
    tallButton(watch, kCentre, {0, -62}, {tallSize.x, 84});
    kit_.world().createObject("SocialButtonEvents").add<SocialButtonEvents>().socialButtons = {
        menu_.btn_FC_FB, menu_.btn_FC_YOUTUBE, menu_.btn_FC_TWEET, menu_.btn_FC_INSTA};
    anim.obj_ScalingButtons = {menu_.btn_FC_FB, menu_.btn_FC_INSTA, menu_.btn_FC_TWEET,
                               menu_.btn_FC_YOUTUBE, &watch};
    anim.obj_BackBtn = &backButton(p, kBackRestX);
    anim.obj_MoreGames = &moreGamesButton(p, kMoreGamesRestX);
    // Shown while a game is on offer.
    kit_.tall(addMoreGamesPopup(kit_.world(), p, {0, -192}), kCentre, {0, -230});
}

// One column of rows of one style (a control 460 x 64, a caption above it where it needs one)
// in a panel sized to what it holds. The display section goes in its own slot under the
// language list; the panel grows to take it.
void MenuBuilder::settingsPage(SceneObject& canvas) {
    SceneObject& p = page("SettingsPage", canvas);
    auto& anim = p.add<LevelSelectionAnimationHandler>();
    menu_.obj_Settings = &p;
    SceneObject* bg = nullptr;
    anim.canvas_BG = &fadeGroup(p, bg);
    pageTitle(*bg, "SETTINGS");

    // Wide windows: sound and language in the left column, the display section in the right;
    // tall windows: one column, the display section under the language list.
    constexpr Vec2 row{460, 64};
    constexpr float top = 176, pad = 28, tallLift = 224;  // the panel's top edge
    constexpr float captionHeight = 30;
    constexpr float columnX = (row.x + 60) / 2;  // the columns' centres, either side of 0
    float column = -columnX;
    float y = top - pad, tallY = top - pad;  // the next row's top edge, wide and tall
    float wideBottom = y;
    auto place = [&](SceneObject& o, float height, float gapAfter) {
        o.ui().anchoredPosition = {column, y - height / 2};
        kit_.tall(o, kCentre, {0, tallY - height / 2 + tallLift});
        y -= height + gapAfter;
        tallY -= height + gapAfter;
        wideBottom = std::min(wideBottom, y + gapAfter);
    };

    ButtonLook look;
    look.colour = kSlate;
    SceneObject& sounds = kit_.button("Sounds", p, kCentre, {}, row, "", menu_, look);
    place(sounds, row.y, 16);
    menu_.Img_Sound = &kit_.icon(sounds, "sound_on", {-170, 3}, 42, kWhite, "SoundIcon");
    menu_.txt_SoundsText =
        &kit_.label(sounds, "SoundLabel", "Sound On", kBodySize, {20, 3}, {320, 52});

    // The language list: its options are the table's languages, a pick chooses one.
    place(kit_.text(*bg, "LanguageCaption", "LANGUAGE", kSmallSize, {}, {row.x, captionHeight},
                    kTextMuted)
              .object(),
          captionHeight, 4);
    SceneObject& languages = kit_.node("LanguageDropdown", &p, kCentre, {}, row);
    place(languages, row.y, 20);
    kit_.sliced(languages, "button", kOrange, true);
    auto& dropdown = languages.add<rh::UiDropdown>();
    dropdown.captionText = &kit_.label(languages, "Caption", {}, kBodySize, {-10, 3}, {320, 52});
    dropdown.captionText->bold = true;
    kit_.icon(languages, "arrow_right", {196, 3}, 28, kWhite, "Arrow")
        .object()
        .setLocalEuler({0, 0, -90});  // pointing down: the list opens
    // Five own names under the box, clear of the canvas's bottom edge.
    dropdown.optionHeight = 58;
    dropdown.listColour = kPanel;
    dropdown.optionColour = kSlate;
    dropdown.chosenColour = kOrange;
    dropdown.dimColour = kPopupDimmer;
    languages.add<SelectLanguageHandler>().dropDownListMultiLanguage = &dropdown;

    // How to get about the pages, in the keys or the buttons of the device used last.
    SceneObject& hint = kit_.text(*bg, "ControlsHint", "HINT_MENU_KEYS", kSmallSize - 2, {},
                                  {row.x + 60, captionHeight}, kTextMuted)
                            .object();
    followDeviceKeys(*hint.get<rh::UiLabel>(), "HINT_MENU_PAD");
    place(hint, captionHeight, 16);

    // The display section: a caption (30 high) at its top and three rows like the ones above
    // (460 x 64, 12 apart), laid out from its centre.
    constexpr float displayHeight = captionHeight + 4 + 3 * row.y + 2 * 12;
    SceneObject& display =
        kit_.node("DisplaySection", &p, kCentre, {}, {row.x, displayHeight}, kCentre);
    buildDisplaySettingsSection(kit_, display);
    column = columnX;
    y = top - pad;
    place(display, displayHeight, 0);
    const float bottom = wideBottom - pad, tallBottom = tallY - pad;

    SceneObject& panel = kit_.node("Options", bg, kCentre, {0, (top + bottom) / 2},
                                   {2 * columnX + row.x + 100, top - bottom});
    kit_.tall(panel, kCentre, {0, (top + tallBottom) / 2 + tallLift},
              {row.x + 100, top - tallBottom});
    kit_.panel(panel);
    panel.setSiblingIndex(1);  // drawn under the caption
    anim.obj_ScalingButtons = {&sounds, &languages};
    anim.obj_BackBtn = &backButton(p, kBackRestX);
    anim.obj_MoreGames = &moreGamesButton(p, kMoreGamesRestX);
}

void MenuBuilder::coinBar(SceneObject& canvas) {
    // Shared by every page and kept to the window's top-right corner: the balance, whose "+"
    // opens the coin shop, and the coin video.
    // Wide enough for "Бесплатные монеты", and clear of the back button in a tall window.
    const Vec2 bar{210, 62}, free{320, 62};
    SceneObject& corner = kit_.holder("CoinBarCorner", canvas, kTopRight, {0, 0});
    kit_.oneTextSize(corner);
    ButtonLook cash;
    cash.colour = kGreen;
    cash.icon = "video";
    cash.fontSize = kSmallSize;
    cash.sprite = "pill";
    kit_.button("FreeCash", corner, kCentre, {-kMargin - free.x / 2, -kMargin - free.y / 2}, free,
                "FREE_COINS", menu_, cash);
    ButtonLook shop;
    shop.colour = kPanel;
    shop.sprite = "pill";
    SceneObject& coins = kit_.button("CoinShop", corner, kCentre,
                                     {-kMargin - free.x - kGap - bar.x / 2, -kMargin - bar.y / 2},
                                     bar, "", menu_, shop);
    // The coin keeps to the pill's left end, the "+" to its right end, the balance between.
    SceneObject& coin = kit_.icon(coins, "coin", {}, 44, kWhite, "CoinIcon").object();
    coin.ui().anchorMin = coin.ui().anchorMax = {0, 0.5f};
    coin.ui().anchoredPosition = {31, 0};
    auto& counter = coins.add<UpdateCoinCount>();
    counter._CoinText = &kit_.label(coins, "CoinCount", "", kBodySize + 2);
    counter._CoinText->bold = true;
    SceneObject& plus = kit_.node("PlusButton", &coins, {1, 0.5f}, {-31, 0}, {44, 44});
    kit_.image(plus, kGreen, "circle");
    kit_.icon(plus, "plus", {0, 0}, 26);
    menu_.obj_PlusButton = &plus;
    // Where the page hides the "+" the pill ends after the balance.
    auto& fit = coins.add<CoinPillFit>();
    fit.plus = &plus;
    fit.count = &counter._CoinText->object();
    fit.lateTick();
}

void MenuBuilder::dailyBonusPage(SceneObject& overlay) {
    SceneObject& p = page("DailyBonusPage", overlay);
    auto& anim = p.add<LevelSelectionAnimationHandler>();
    auto& bonus = p.add<DailyBonusUIHandler>();
    menu_.obj_DailyBonus = &p;
    SceneObject* panel = nullptr;
    // Wide: the six days in a row; tall: two rows of three.
    anim.canvas_BG = &popupGroup(p, {980, 540}, {kTallContentWidth, 800}, panel);
    kit_.tall(*panel, kCentre, {0, 40});
    kit_.tall(kit_.icon(*panel, "gift", {0, 222}, 56, kGold, "Gift").object(), kCentre, {0, 358});
    rh::UiLabel& heading =
        kit_.text(*panel, "Heading", "DAILY_BONUS", kTitleSize - 6, {0, 168}, {700, 64});
    heading.bold = true;
    kit_.tall(heading.object(), kCentre, {0, 296}, {600, 64});
    const char* rewards[] = {"500", "1000", "1500", "3000", "5000", "7500"};
    SceneObject& days = kit_.box("Days", *panel, {0, 18}, {900, 190});
    kit_.tall(days, kCentre, {0, 36}, {450, 400});
    for (int i = 0; i < 6; ++i) {
        SceneObject& day =
            kit_.box("Day" + std::to_string(i + 1), days, {-375.f + 150.f * i, 0}, {134, 180});
        kit_.tall(day, kCentre, {-150.f + 150.f * (i % 3), i < 3 ? 100.f : -105.f});
        kit_.sliced(day, "panel", kPanelInset);
        // Today's highlight, with its ribbon as its first child.
        SceneObject& glow = kit_.stretched("Highlight", &day);
        bonus._TodayButton.emplace_back(&kit_.sliced(glow, "panel", kGreen));
        SceneObject& ribbon = kit_.node("Today", &glow, kTop, {0, 2}, {116, 32});
        ribbon.ui().overlapsOnPurpose = true;  // a ribbon across the card's top edge
        kit_.sliced(ribbon, "pill", kOrange);
        kit_.text(ribbon, "TodayLabel", "TODAY", kSmallSize - 4).bold = true;
        kit_.text(day, "DayLabel", "DAY_NUMBER", kSmallSize, {0, 54}, {120, 34}, kText,
                  rh::UiLabel::Align::Centre, {std::to_string(i + 1)})
            .bold = true;
        kit_.icon(day, "coin", {0, 0}, 52, kWhite, "CoinIcon");
        kit_.label(day, "Reward", rewards[i], kBodySize, {0, -56}, {120, 40}, kGold).bold = true;
    }
    bonus._ClaimBonusTimer =
        &kit_.label(*panel, "ClaimTimer", "", kSmallSize, {0, -122}, {600, 60}, kTextMuted);
    kit_.tall(bonus._ClaimBonusTimer->object(), kCentre, {0, -200}, {560, 60});
    // The page component takes both buttons over; "DailyBonusClose" comes back to the menu.
    ButtonLook claim;
    claim.colour = kGreen;
    claim.icon = "check";
    ButtonLook close;
    close.colour = kSlate;
    SceneObject& claimButton = kit_.button("DailyBonusClaim", *panel, kCentre, {-140, -210},
                                           {250, kButtonHeight}, "CLAIM", menu_, claim);
    kit_.tall(claimButton, kCentre, {-140, -320});
    SceneObject& closeButton = kit_.button("DailyBonusClose", *panel, kCentre, {140, -210},
                                           {250, kButtonHeight}, "CLOSE", menu_, close);
    kit_.tall(closeButton, kCentre, {140, -320});
    bonus.btn_Claim = claimButton.get<rh::UiButton>();
    bonus.btn_Close = closeButton.get<rh::UiButton>();
    bonus._MenuPageHandler = &menu_;
    anim.obj_ScalingButtons = {&claimButton, &closeButton};
}

void MenuBuilder::ratePage(SceneObject& overlay, int which) {
    SceneObject& p = page("RatePage" + std::to_string(which), overlay);
    auto& anim = p.add<LevelSelectionAnimationHandler>();
    (which == 1 ? menu_.obj_Rate1 : menu_.obj_Rate2) = &p;
    SceneObject* panel = nullptr;
    anim.canvas_BG = &popupGroup(p, {700, 380}, {kTallContentWidth, 400}, panel);
    for (int i = 0; i < 5; ++i)
        kit_.icon(*panel, "star", {-120.f + 60.f * i, 120}, 52, kWhite, "Star" + std::to_string(i));
    kit_.text(*panel, "Question", which == 1 ? "RATE_QUESTION" : "RATE_IN_STORE", kHeadingSize,
              {0, 20}, {600, 110})
        .bold = true;
    const char* yes = which == 1 ? "RateYes" : "RateNow";
    const char* no = which == 1 ? "RateNo" : "RateLater";
    ButtonLook yesLook;
    yesLook.colour = kGreen;
    ButtonLook noLook;
    noLook.colour = kSlate;
    // Wide enough for "Noter maintenant".
    const Vec2 size{290, kButtonHeight};
    anim.obj_ScalingButtons = {&kit_.button(yes, *panel, kCentre, {-153, -110}, size,
                                            which == 1 ? "YES" : "RATE_NOW", menu_, yesLook),
                               &kit_.button(no, *panel, kCentre, {153, -110}, size,
                                            which == 1 ? "NO" : "LATER", menu_, noLook)};
}

void MenuBuilder::restrictionPopup(SceneObject& overlay) {
    SceneObject& p = page("RestrictionPopup", overlay);
    kit_.dimmer(p, "Dimmer", kPopupDimmer);
    SceneObject& panel = kit_.box("Panel", p, {0, 0}, {700, 340});
    kit_.tall(panel, kCentre, {0, 0}, {kTallContentWidth, 340});
    kit_.panel(panel);
    kit_.icon(panel, "lock", {0, 110}, 64, kOrange, "LockIcon");
    menu_.txt_RestrictionText =
        &kit_.label(panel, "Message", "", kBodySize + 2, {0, 16}, {600, 110});
    ButtonLook ok;
    ok.colour = kGreen;
    kit_.button("OK", panel, kCentre, {0, -110}, {220, kButtonHeight}, "OK", menu_, ok);
    menu_.obj_Restrction = &p;
}

}  // namespace

void buildMenuScene(rh::World& world) {
    SceneObject& controller = world.createObject("MenuPageHandler");
    // Created before the pages, because the builder gives this component to nearly every button as
    // the receiver of its presses and stores the pages in its fields.
    auto& menu = controller.add<MenuPageHandler>();
    // Evaluates today's bonus each time the menu scene loads.
    controller.add<DailyBonusScript>();
    // Both values are read each time the offer is asked for, so a claim made in the meantime ends
    // it. It stands only while a bonus is available and the claimed state is 0.
    menu.dailyBonusOffer = [] {
        return DailyBonusScript::isDailyBonusAvaliable &&
               DailyBonusScript::i_DailyBonusClaimedState == 0;
    };
    // The truck page reports its unlocks; a reporter kept across scenes would serve as well.
    if (!world.findComponent<AchievementsHandler>(true))
        world.createObject("AchievementsHandler").add<AchievementsHandler>();
    // The builder is a temporary and is gone after this line. The function it leaves in the
    // carousel captures nothing, so it does not depend on the builder.
    MenuBuilder(world, menu).build();
    // Without the finished pages this call would skip two steps silently: the main menu's animator
    // would not get the camera, and the flat backdrop would stay on in front of the 3D scene.
    buildMenuBackdrop(world, menu);
}
