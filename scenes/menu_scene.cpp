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
#include "game/frontend/level_selection_animation_handler.hpp"
#include "game/frontend/level_selection_details.hpp"
#include "game/frontend/level_selection_view.hpp"
#include "game/frontend/menu_animation_handler.hpp"
#include "game/frontend/menu_page_handler.hpp"
#include "game/frontend/store_handler.hpp"
#include "game/frontend/truck_selection_handler.hpp"
#include "game/gameplay/content/game_content.hpp"
#include "game/gameplay/mini_map.hpp"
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
constexpr Vec2 kCardSize{210, 290};
constexpr Vec2 kCardMap{170, 150};  // the road drawing inside a card
constexpr Colour kCardRoad{0.16f, 0.2f, 0.28f, 1};
constexpr Colour kCardRoadLocked{0.78f, 0.82f, 0.88f, 0.35f};
constexpr Colour kCardMapColour{0.88f, 0.9f, 0.94f, 1};
constexpr Colour kCardMapLocked{0.3f, 0.35f, 0.44f, 1};
constexpr Colour kCardTitle{0.12f, 0.15f, 0.22f, 1};

// Rest anchored x of the slide-ins (the prepared start plus the slide, see the animators).
constexpr float kMenuPlayRestX = 300 - 376;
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

// The anchor x on the reference canvas that puts an element resting at anchored x `restX` with
// its centre at canvas x `x`.
float anchorFor(float x, float restX) {
    return (x - restX) / 1280.f + 0.5f;
}

class MenuBuilder {
  public:
    MenuBuilder(rh::World& world, MenuPageHandler& menu) : kit_(world), menu_(menu) {
        std::string error;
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
    // A popup over the main menu: a dimmer over the whole window and a panel, fading in together.
    rh::UiOpacityGroup& popupGroup(SceneObject& page, Vec2 panelSize, SceneObject*& panel) {
        SceneObject& bg = kit_.stretched("Background", &page);
        kit_.dimmer(bg);
        panel = &kit_.box("Panel", bg, {0, 0}, panelSize);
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

    void mainMenu(SceneObject& canvas);
    void levelPage(SceneObject& canvas);
    void levelCard(SceneObject& row, int index);
    void truckPage(SceneObject& canvas);
    void truckPicture(TruckSelectionHandler& trucks, SceneObject& page, int index);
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

void MenuBuilder::mainMenu(SceneObject& canvas) {
    SceneObject& p = page("MainMenu", canvas);
    auto& anim = p.add<MenuAnimationHandler>();
    menu_.obj_Menu = &p;

    // The logo and the game's name, dropping in to rest at y 170.
    SceneObject& gameTitle = kit_.box("GameTitle", p, {0, 170}, {820, 170});
    kit_.icon(gameTitle, "logo", {-318, 0}, 168, kWhite, "Logo");
    rh::UiLabel& name = kit_.text(gameTitle, "Name", "GAME_TITLE", 92, {96, 22}, {620, 112});
    name.bold = true;
    name.shadow = true;
    // White with a shadow like the name: the sunset sky behind it is too light for muted text.
    kit_.text(gameTitle, "Tagline", "TAGLINE", kSmallSize, {96, -52}, {620, 36}, kText).shadow =
        true;
    anim.obj_Title = &gameTitle;

    ButtonLook play;
    play.colour = kGreen;
    play.icon = "play";
    play.fontSize = 44;
    anim.obj_Play = &kit_.button("Play", p, {anchorFor(0, kMenuPlayRestX), 0.5f},
                                 {kMenuPlayRestX, -83}, {340, 112}, "PLAY", menu_, play);

    // The side column keeps to the window's right edge, sliding in from beyond it.
    const Vec2 side{240, 64};
    const float sideRest = -kMargin - side.x / 2;
    SceneObject& column = kit_.holder("SideColumn", p, kRight, {sideRest - kTopBarRestX, 0});
    auto sideButton = [&](const char* name, const char* caption, const char* glyph, float y) {
        ButtonLook look;
        look.colour = kSlate;
        look.icon = glyph;
        look.fontSize = kSmallSize + 2;
        look.captionIsKey = caption != std::string("Sign In");  // the menu writes that one
        return &kit_.button(name, column, kCentre, {kTopBarRestX, y}, side, caption, menu_, look);
    };
    SceneObject* signIn = sideButton("SignIn", "Sign In", "person", 24);
    menu_.txt_SignInText = signIn->child("Caption")->get<rh::UiLabel>();
    anim.obj_TopBarMovement = {signIn, sideButton("LB", "LEADERBOARD", "leaderboard", -56),
                               sideButton("Ach", "ACHIEVEMENTS", "trophy", -136)};

    ButtonLook look;
    look.fontSize = kBodySize - 2;
    auto row = [&](const char* name, const char* caption, const char* glyph, float x) {
        look.icon = glyph;
        return &kit_.button(name, p, kCentre, {x, -258}, {236, kButtonHeight}, caption, menu_,
                            look);
    };
    SceneObject* rate = row("Rate", "RATE_US", "star", 0);
    menu_.btn_Rate = rate;
    anim.obj_ScalingButtons = {row("Settings", "SETTINGS", "settings", -256), rate,
                               row("MoreGames", "MORE_GAMES", "play", 256)};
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

void MenuBuilder::levelPage(SceneObject& canvas) {
    SceneObject& p = page("LevelPage", canvas);
    auto& anim = p.add<LevelSelectionAnimationHandler>();
    menu_.obj_LevelSelection = &p;
    SceneObject* bg = nullptr;
    anim.canvas_BG = &fadeGroup(p, bg);
    kit_.title(*bg, "SELECT_LEVEL");

    SceneObject& carousel = kit_.box("LevelCarousel", p, {0, 44}, {1280, 330});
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
    SceneObject& info = kit_.box("LevelInfo", *bg, {0, -186}, {560, 84});
    kit_.sliced(info, "pill", kPanel);
    kit_.icon(info, "clock", {-236, 0}, 40, kGold, "TimeIcon");
    kit_.text(info, "TimeCaption", "TIME", kSmallSize, {-150, 16}, {120, 30}, kTextMuted);
    menu_.txt_LevelTime =
        &kit_.label(info, "LevelTime", "00:00", kBodySize + 2, {-150, -12}, {130, 40});
    kit_.icon(info, "steer", {-40, 0}, 40, kGold, "TruckIcon");
    kit_.text(info, "TruckCaption", "TRUCK", kSmallSize, {90, 16}, {220, 30}, kTextMuted);
    menu_.txt_TruckReq = &kit_.label(info, "TruckReq", ": ", kBodySize, {90, -12}, {220, 40});
    SceneObject& prevArrow = kit_.iconButton(rh::SwipeSelector::kPrevButton, p, kCentre,
                                             {-340, -186}, 80, "arrow_left", selector, kOrange);
    SceneObject& nextArrow = kit_.iconButton(rh::SwipeSelector::kNextButton, p, kCentre,
                                             {340, -186}, 80, "arrow_right", selector, kOrange);
    anim.obj_ScalingButtons = {&prevArrow, &nextArrow};
    selector.prevArrow = &prevArrow;
    selector.nextArrow = &nextArrow;

    ButtonLook play;
    play.colour = kWhite;  // the level's lock colours it (pure green or grey)
    play.sprite = "button_dim";
    play.icon = "play";
    play.fontSize = 36;
    const Vec2 playSize{250, 92};
    SceneObject& playCorner = cornerHolder(
        p, "Play", kBottomRight, {-kMargin - playSize.x / 2, kMargin + playSize.y / 2}, kPlayRestX);
    SceneObject& playButton =
        kit_.button("Play", playCorner, kCentre, {kPlayRestX, 0}, playSize, "PLAY", menu_, play);
    anim.obj_PlayBtn = &playButton;
    menu_.obj_PlayBtn = &playButton;
    anim.obj_BackBtn = &backButton(p, kBackRestX);
    anim.obj_MoreGames = &moreGamesButton(p, kMoreGamesRestX);
}

void MenuBuilder::truckPicture(TruckSelectionHandler& trucks, SceneObject& page, int index) {
    SceneObject& model = kit_.box("Truck" + std::to_string(index + 1), page, {0, 58}, {376, 235});
    std::string name = "Truck " + std::to_string(index + 1);
    if (content_ && index < static_cast<int>(content_->trucks.size())) {
        const auto& t = content_->trucks[static_cast<std::size_t>(index)];
        name = t.displayName;
        trucks._TruckDetails[static_cast<std::size_t>(index)] = t.details;
    }
    // Rendered from the truck's look, the same description its 3D model is built from.
    kit_.image(model, kWhite, "truck_" + std::to_string(index + 1));
    rh::UiLabel& label = kit_.label(model, "TruckName", name, kHeadingSize, {0, -146}, {440, 52});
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
    // A stage for the truck to stand on.
    SceneObject& stage = kit_.box("Stage", *bg, {0, 30}, {600, 300});
    kit_.panel(stage, {0.106f, 0.141f, 0.212f, 0.7f});

    SceneObject& heading = kit_.node("TruckTitle", &p, {anchorFor(0, kTruckTitleRestX), 0.5f},
                                     {kTruckTitleRestX, kTitleY}, {760, 76});
    kit_.title(heading, "SELECT_TRUCK", 0);
    trucks.obj_Title = &heading;

    for (int i = 0; i < 5; ++i) truckPicture(trucks, p, i);
    trucks.obj_lock = &kit_.box("Lock", p, {0, 58}, {120, 120});
    kit_.image(*trucks.obj_lock, {0.1f, 0.13f, 0.2f, 0.85f}, "circle");
    kit_.icon(*trucks.obj_lock, "lock", {0, 3}, 70);

    trucks.obj_Prev =
        &kit_.iconButton("Prev", p, kCentre, {-370, 40}, 84, "arrow_left", menu_, kOrange);
    trucks.obj_Next =
        &kit_.iconButton("Next", p, kCentre, {370, 40}, 84, "arrow_right", menu_, kOrange);
    trucks.obj_ScalingButtons = {trucks.obj_Prev, trucks.obj_Next};

    // Speed and tank under the truck's name.
    SceneObject& info = kit_.node("TruckDetails", &p, {anchorFor(0, kTruckDetailsRestX), 0.5f},
                                  {kTruckDetailsRestX, -160}, {520, 64});
    kit_.sliced(info, "pill", kPanel);
    kit_.icon(info, "gauge", {-214, 0}, 34, kGold, "SpeedIcon");
    trucks.txt_TruckSpeed = &kit_.label(info, "TruckSpeed", "", kBodySize - 2, {-120, 0}, {150, 44},
                                        kText, rh::UiLabel::Align::Left);
    kit_.icon(info, "fuel", {30, 0}, 34, kGold, "TankIcon");
    trucks.txt_TruckCapacity = &kit_.label(info, "TruckCapacity", "", kBodySize - 2, {140, 0},
                                           {190, 44}, kText, rh::UiLabel::Align::Left);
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
        SceneObject& h =
            cornerHolder(p, "Free", kBottomRight,
                         {-kMargin - 115, kMargin + kSmallButtonHeight / 2}, kTruckFreeCashRestX);
        ButtonLook look;
        look.colour = kGreen;
        look.icon = "coin";
        look.fontSize = kSmallSize + 2;
        trucks.obj_FreeCashBtn = &kit_.button("Free", h, kCentre, {kTruckFreeCashRestX, 0},
                                              {230, kSmallButtonHeight}, "FREE_CASH", menu_, look);
    }

    // One of these shows under the truck: play it, or the way to unlock it.
    const Vec2 bottom{0, -262};
    ButtonLook play;
    play.colour = kGreen;
    play.icon = "play";
    play.fontSize = 36;
    trucks.obj_Play = &kit_.button("Play", p, kCentre, bottom, {280, 88}, "PLAY", menu_, play);

    SceneObject& buy = kit_.box("BuyPanel", p, bottom, {380, 88});
    ButtonLook buyLook;
    buyLook.icon = "cart";
    kit_.button("BuyTruck", buy, kCentre, {-80, 0}, {210, 80}, "BUY", menu_, buyLook);
    SceneObject& price = kit_.box("Price", buy, {108, 0}, {160, 56});
    kit_.sliced(price, "pill", kPanel);
    kit_.icon(price, "coin", {-52, 0}, 36, kWhite, "CoinIcon");
    trucks.txt_TruckCost = &kit_.label(price, "TruckCost", "", kBodySize, {18, 0}, {108, 44});
    trucks.obj_Buy = &buy;

    SceneObject& video = kit_.box("VideoPanel", p, bottom, {560, 88});
    ButtonLook videoLook;
    videoLook.icon = "video";
    kit_.button("VideoPurchase", video, kCentre, {-130, 0}, {270, 80}, "WATCH_VIDEO", menu_,
                videoLook);
    trucks.txt_VideoCount =
        &kit_.label(video, "VideoCount", "", kSmallSize, {150, 0}, {250, 76}, kText);
    trucks.obj_VideoToUnlock = &video;

    SceneObject& share = kit_.box("SharePanel", p, bottom, {560, 88});
    ButtonLook shareLook;
    shareLook.icon = "share";
    kit_.button("SharePurchase", share, kCentre, {-130, 0}, {270, 80}, "SHARE", menu_, shareLook);
    kit_.text(share, "ShareHint", "SHARE_TO_UNLOCK", kSmallSize, {150, 0}, {250, 76});
    trucks.obj_FbShare = &share;
}

void MenuBuilder::shopPage(SceneObject& canvas) {
    SceneObject& p = page("ShopPage", canvas);
    auto& anim = p.add<LevelSelectionAnimationHandler>();
    menu_.obj_Shop = &p;
    SceneObject* bg = nullptr;
    anim.canvas_BG = &fadeGroup(p, bg);
    kit_.title(*bg, "COIN_SHOP");

    SceneObject& offer = kit_.box("VideoOffer", *bg, {0, 0}, {520, 400});
    kit_.panel(offer);
    kit_.text(offer, "OfferTitle", "FREE_COINS", kHeadingSize, {0, 150}, {460, 56}).bold = true;
    kit_.icon(offer, "coin", {0, 60}, 104, kWhite, "CoinIcon");
    auto& store = p.add<StoreHandler>();
    store.txt_VideoCoins = &kit_.label(offer, "VideoCoins", "", 48, {0, -26}, {300, 64}, kGold);
    store.txt_VideoCoins->bold = true;
    kit_.text(offer, "OfferText", "WATCH_VIDEO_FOR", kBodySize - 4, {0, -72}, {460, 40},
              kTextMuted);
    ButtonLook look;
    look.colour = kGreen;
    look.icon = "video";
    anim.obj_ScalingButtons = {
        &kit_.button("FreeVideo", p, kCentre, {0, -146}, {300, 84}, "WATCH", menu_, look)};
    anim.obj_BackBtn = &backButton(p, kBackRestX);
    anim.obj_MoreGames = &moreGamesButton(p, kMoreGamesRestX);
}

void MenuBuilder::freeCashPage(SceneObject& canvas) {
    SceneObject& p = page("FreeCashPage", canvas);
    auto& anim = p.add<LevelSelectionAnimationHandler>();
    menu_.obj_FreeCashPage = &p;
    SceneObject* bg = nullptr;
    anim.canvas_BG = &fadeGroup(p, bg);
    kit_.title(*bg, "FREE_CASH");
    SceneObject& panel = kit_.box("Offers", *bg, {0, 45}, {700, 300});
    kit_.panel(panel);

    const Vec2 size{300, kButtonHeight};
    // The social buttons' captions ("Like for 1000 coins") are written by SocialButtonEvents.
    ButtonLook social;
    social.colour = kSlate;
    social.captionIsKey = false;
    social.fontSize = kBodySize - 4;
    auto offer = [&](const char* name, const char* glyph, Vec2 pos) {
        social.icon = glyph;
        return &kit_.button(name, p, kCentre, pos, size, " ", menu_, social);
    };
    menu_.btn_FC_FB = offer("FreeCashLike", "like", {-160, 140});
    menu_.btn_FC_INSTA = offer("FreeCashInsta", "camera", {160, 140});
    menu_.btn_FC_TWEET = offer("FreeCashTweet", "bubble", {-160, 48});
    menu_.btn_FC_YOUTUBE = offer("FreeCashYoutube", "video", {160, 48});
    ButtonLook video;
    video.colour = kGreen;
    video.icon = "video";
    SceneObject& watch = kit_.button("FreeCashVideo", p, kCentre, {0, -48}, {400, 84},
                                     "WATCH_A_VIDEO", menu_, video);
    kit_.world().createObject("SocialButtonEvents").add<SocialButtonEvents>().socialButtons = {
        menu_.btn_FC_FB, menu_.btn_FC_YOUTUBE, menu_.btn_FC_TWEET, menu_.btn_FC_INSTA};
    anim.obj_ScalingButtons = {menu_.btn_FC_FB, menu_.btn_FC_INSTA, menu_.btn_FC_TWEET,
                               menu_.btn_FC_YOUTUBE, &watch};
    anim.obj_BackBtn = &backButton(p, kBackRestX);
    anim.obj_MoreGames = &moreGamesButton(p, kMoreGamesRestX);
    addMoreGamesPopup(kit_.world(), p, {0, -190});  // shown while a game is on offer
}

void MenuBuilder::settingsPage(SceneObject& canvas) {
    SceneObject& p = page("SettingsPage", canvas);
    auto& anim = p.add<LevelSelectionAnimationHandler>();
    menu_.obj_Settings = &p;
    SceneObject* bg = nullptr;
    anim.canvas_BG = &fadeGroup(p, bg);
    kit_.title(*bg, "SETTINGS");
    // The sound switch, and the language list under its caption.
    SceneObject& panel = kit_.box("Options", *bg, {0, 10}, {560, 330});
    kit_.panel(panel);
    kit_.text(panel, "LanguageCaption", "LANGUAGE", kSmallSize, {0, -10}, {420, 34}, kTextMuted);

    ButtonLook look;
    look.colour = kSlate;
    SceneObject& sounds = kit_.button("Sounds", p, kCentre, {0, 92}, {420, 80}, "", menu_, look);
    menu_.Img_Sound = &kit_.icon(sounds, "sound_on", {-150, 3}, 46, kWhite, "SoundIcon");
    menu_.txt_SoundsText =
        &kit_.label(sounds, "SoundLabel", "Sound On", kBodySize, {30, 3}, {300, 56});

    // The language list: its options are the table's languages, a pick chooses one.
    SceneObject& languages = kit_.node("LanguageDropdown", &p, kCentre, {0, -62}, {420, 80});
    kit_.sliced(languages, "button", kOrange, true);
    auto& dropdown = languages.add<rh::UiDropdown>();
    dropdown.captionText = &kit_.label(languages, "Caption", {}, kBodySize, {-10, 3}, {300, 56});
    dropdown.captionText->bold = true;
    kit_.icon(languages, "arrow_right", {180, 3}, 28, kWhite, "Arrow")
        .object()
        .setLocalEuler({0, 0, -90});  // pointing down: the list opens
    dropdown.listColour = kPanel;
    dropdown.optionColour = kSlate;
    dropdown.chosenColour = kOrange;
    dropdown.dimColour = kDimmer;
    languages.add<SelectLanguageHandler>().dropDownListMultiLanguage = &dropdown;
    buildDisplaySettingsSection(kit_, *bg);
    anim.obj_ScalingButtons = {&sounds, &languages};
    anim.obj_BackBtn = &backButton(p, kBackRestX);
    anim.obj_MoreGames = &moreGamesButton(p, kMoreGamesRestX);
}

void MenuBuilder::coinBar(SceneObject& canvas) {
    // Shared by every page and kept to the window's top-right corner: the balance, which opens
    // the coin shop, and the coin video.
    const Vec2 bar{230, 62}, free{200, 62};
    SceneObject& corner = kit_.holder("CoinBarCorner", canvas, kTopRight, {0, 0});
    ButtonLook cash;
    cash.colour = kGreen;
    cash.icon = "video";
    cash.fontSize = kSmallSize + 2;
    cash.sprite = "pill";
    kit_.button("FreeCash", corner, kCentre, {-kMargin - free.x / 2, -kMargin - free.y / 2}, free,
                "FREE_COINS", menu_, cash);
    ButtonLook shop;
    shop.colour = kPanel;
    shop.sprite = "pill";
    SceneObject& coins = kit_.button("CoinShop", corner, kCentre,
                                     {-kMargin - free.x - kGap - bar.x / 2, -kMargin - bar.y / 2},
                                     bar, "", menu_, shop);
    kit_.icon(coins, "coin", {-bar.x / 2 + 31, 0}, 44, kWhite, "CoinIcon");
    auto& counter = coins.add<UpdateCoinCount>();
    counter._CoinText = &kit_.label(coins, "CoinCount", "", kBodySize + 2, {0, 0}, {120, 50});
    counter._CoinText->bold = true;
    SceneObject& plus = kit_.box("PlusButton", coins, {bar.x / 2 - 31, 0}, {44, 44});
    kit_.image(plus, kGreen, "circle");
    kit_.icon(plus, "plus", {0, 0}, 26);
    menu_.obj_PlusButton = &plus;
}

void MenuBuilder::dailyBonusPage(SceneObject& overlay) {
    SceneObject& p = page("DailyBonusPage", overlay);
    auto& anim = p.add<LevelSelectionAnimationHandler>();
    auto& bonus = p.add<DailyBonusUIHandler>();
    menu_.obj_DailyBonus = &p;
    SceneObject* panel = nullptr;
    anim.canvas_BG = &popupGroup(p, {980, 520}, panel);
    kit_.icon(*panel, "gift", {-190, 200}, 56, kGold, "Gift");
    kit_.text(*panel, "Heading", "DAILY_BONUS", kTitleSize - 6, {20, 196}, {400, 70}).bold = true;
    const char* rewards[] = {"500", "1000", "1500", "3000", "5000", "7500"};
    SceneObject& days = kit_.box("Days", *panel, {0, 18}, {900, 190});
    for (int i = 0; i < 6; ++i) {
        SceneObject& day =
            kit_.box("Day" + std::to_string(i + 1), days, {-375.f + 150.f * i, 0}, {134, 180});
        kit_.sliced(day, "panel", kPanelInset);
        // Today's highlight, with its ribbon as its first child.
        SceneObject& glow = kit_.stretched("Highlight", &day);
        bonus._TodayButton.emplace_back(&kit_.sliced(glow, "panel", kGreen));
        SceneObject& ribbon = kit_.node("Today", &glow, kTop, {0, 2}, {110, 32});
        kit_.sliced(ribbon, "pill", kOrange);
        kit_.text(ribbon, "TodayLabel", "TODAY", kSmallSize - 4).bold = true;
        kit_.text(day, "DayLabel", "DAY_NUMBER", kSmallSize, {0, 54}, {120, 34}, kText,
                  rh::UiLabel::Align::Centre, {std::to_string(i + 1)})
            .bold = true;
        kit_.icon(day, "coin", {0, 0}, 52, kWhite, "CoinIcon");
        kit_.label(day, "Reward", rewards[i], kBodySize, {0, -56}, {120, 40}, kGold).bold = true;
    }
    bonus._ClaimBonusTimer =
        &kit_.label(*panel, "ClaimTimer", "", kSmallSize, {0, -118}, {600, 64}, kTextMuted);
    // The page component takes both buttons over; "DailyBonusClose" comes back to the menu.
    ButtonLook claim;
    claim.colour = kGreen;
    claim.icon = "check";
    ButtonLook close;
    close.colour = kSlate;
    SceneObject& claimButton = kit_.button("DailyBonusClaim", *panel, kCentre, {-130, -202},
                                           {230, kButtonHeight}, "CLAIM", menu_, claim);
    SceneObject& closeButton = kit_.button("DailyBonusClose", *panel, kCentre, {130, -202},
                                           {230, kButtonHeight}, "CLOSE", menu_, close);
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
    anim.canvas_BG = &popupGroup(p, {700, 380}, panel);
    for (int i = 0; i < 5; ++i)
        kit_.icon(*panel, "star", {-120.f + 60.f * i, 120}, 52, kWhite, "Star" + std::to_string(i));
    kit_.text(*panel, "Question", which == 1 ? "RATE_QUESTION" : "RATE_IN_STORE", kHeadingSize,
              {0, 20}, {620, 110})
        .bold = true;
    const char* yes = which == 1 ? "RateYes" : "RateNow";
    const char* no = which == 1 ? "RateNo" : "RateLater";
    ButtonLook yesLook;
    yesLook.colour = kGreen;
    ButtonLook noLook;
    noLook.colour = kSlate;
    anim.obj_ScalingButtons = {
        &kit_.button(yes, *panel, kCentre, {-140, -110}, {240, kButtonHeight},
                     which == 1 ? "YES" : "RATE_NOW", menu_, yesLook),
        &kit_.button(no, *panel, kCentre, {140, -110}, {240, kButtonHeight},
                     which == 1 ? "NO" : "LATER", menu_, noLook)};
}

void MenuBuilder::restrictionPopup(SceneObject& overlay) {
    SceneObject& p = page("RestrictionPopup", overlay);
    kit_.dimmer(p);
    SceneObject& panel = kit_.box("Panel", p, {0, 0}, {700, 340});
    kit_.panel(panel);
    kit_.icon(panel, "lock", {0, 110}, 64, kOrange, "LockIcon");
    menu_.txt_RestrictionText =
        &kit_.label(panel, "Message", "", kBodySize + 2, {0, 16}, {620, 110});
    ButtonLook ok;
    ok.colour = kGreen;
    kit_.button("OK", panel, kCentre, {0, -110}, {220, kButtonHeight}, "OK", menu_, ok);
    menu_.obj_Restrction = &p;
}

}  // namespace

void buildMenuScene(rh::World& world) {
    SceneObject& controller = world.createObject("MenuPageHandler");
    auto& menu = controller.add<MenuPageHandler>();
    // Evaluates today's bonus each time the menu scene loads.
    controller.add<DailyBonusScript>();
    menu.dailyBonusOffer = [] {
        return DailyBonusScript::isDailyBonusAvaliable &&
               DailyBonusScript::i_DailyBonusClaimedState == 0;
    };
    // The truck page reports its unlocks; a reporter kept across scenes would serve as well.
    if (!world.findComponent<AchievementsHandler>(true))
        world.createObject("AchievementsHandler").add<AchievementsHandler>();
    MenuBuilder(world, menu).build();
    buildMenuBackdrop(world, menu);
}
