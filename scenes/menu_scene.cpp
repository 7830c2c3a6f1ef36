#include "scenes/menu_scene.hpp"

#include <algorithm>
#include <cstdio>
#include <string>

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
#include "game/frontend/menu_animation_handler.hpp"
#include "game/frontend/menu_page_handler.hpp"
#include "game/frontend/store_handler.hpp"
#include "game/frontend/truck_selection_handler.hpp"
#include "game/gameplay/content/game_content.hpp"
#include "game/localisation/observers.hpp"
#include "game/localisation/select_language_handler.hpp"
#include "game/state/static_variables.hpp"
#include "scenes/more_games_popup.hpp"

namespace {

using rh::Colour;
using rh::SceneObject;
using rh::Vec2;

constexpr Colour kPageTint{0.1f, 0.13f, 0.18f, 0.92f};
constexpr Colour kPanel{0.2f, 0.25f, 0.32f, 1};
constexpr Colour kDimmer{0, 0, 0, 0.6f};
constexpr Colour kButton{0.95f, 0.62f, 0.16f, 1};
constexpr Colour kSocial{0.25f, 0.45f, 0.8f, 1};
constexpr float kLevelSpacing = 300;

// Anchor points (fractions of the parent) of the elements that slide in, chosen so that their
// prepared starts lie off the canvas and their rests on it (see the animators' headers).
constexpr Vec2 kBackAnchor{0.15f, 0.9f};
constexpr Vec2 kPlayAnchor{0.82f, 0.12f};
constexpr Vec2 kMoreGamesAnchor{0.82f, 0.27f};

class MenuBuilder {
  public:
    MenuBuilder(rh::World& world, MenuPageHandler& menu) : world_(world), menu_(menu) {
        std::string error;
        content_ = rh::content::gameContent(world, &error);
        if (!content_)
            rh::Log::error("menu: no level and truck content, the pages show defaults: " + error);
    }

    void build();

  private:
    // --- widgets -------------------------------------------------------------------------
    SceneObject& node(const std::string& name, SceneObject* parent, Vec2 anchor, Vec2 pos,
                      Vec2 size, Vec2 pivot = {0.5f, 0.5f}) {
        SceneObject& o = world_.createUiObject(name, parent);
        o.ui().anchorMin = o.ui().anchorMax = anchor;
        o.ui().anchoredPosition = pos;
        o.ui().size = size;
        o.ui().pivot = pivot;
        return o;
    }
    SceneObject& stretched(const std::string& name, SceneObject* parent) {
        SceneObject& o = world_.createUiObject(name, parent);
        o.ui().anchorMin = {0, 0};
        o.ui().anchorMax = {1, 1};
        o.ui().size = {0, 0};
        return o;
    }
    rh::UiImage& image(SceneObject& o, Colour colour, const std::string& sprite = {},
                       bool raycast = false) {
        auto& img = o.add<rh::UiImage>();
        img.colour = colour;
        img.sprite = sprite;
        img.raycastTarget = raycast;
        return img;
    }
    rh::UiLabel& label(SceneObject& parent, const std::string& name, const std::string& text,
                       float fontSize, Vec2 pos = {0, 0}, Vec2 size = {0, 0}) {
        SceneObject& o =
            size.x > 0 ? node(name, &parent, {0.5f, 0.5f}, pos, size) : stretched(name, &parent);
        auto& l = o.add<rh::UiLabel>();
        l.text = text;
        l.fontSize = fontSize;
        return l;
    }
    // A label whose text is the language table's text of `key`.
    rh::UiLabel& text(SceneObject& parent, const std::string& name, const std::string& key,
                      float fontSize, Vec2 pos = {0, 0}, Vec2 size = {0, 0}) {
        rh::UiLabel& l = label(parent, name, {}, fontSize, pos, size);
        localize(l, key);
        return l;
    }
    // A button that sends its object's name to `handler` (the menu unless given); its caption
    // is the language table's text of `captionKey`.
    SceneObject& button(const std::string& name, SceneObject& parent, Vec2 anchor, Vec2 pos,
                        Vec2 size, const std::string& captionKey, Colour colour = kButton,
                        rh::Component* handler = nullptr, const std::string& sprite = {}) {
        SceneObject& o = node(name, &parent, anchor, pos, size);
        image(o, colour, sprite, true);
        o.add<rh::UiButton>().handler = handler ? handler : &menu_;
        o.add<ButtonClickAnimation>();
        if (!captionKey.empty()) text(o, "Caption", captionKey, 26);
        return o;
    }
    SceneObject& page(const std::string& name, SceneObject& canvas) {
        SceneObject& p = stretched(name, &canvas);
        p.setActive(false);
        return p;
    }
    // Background group that fades in, with a tint over the whole canvas.
    rh::UiOpacityGroup& background(SceneObject& page, Colour tint) {
        SceneObject& bg = stretched("Background", &page);
        image(bg, tint, {}, true);  // takes the presses meant for whatever lies beneath
        return bg.add<rh::UiOpacityGroup>();
    }
    void title(SceneObject& page, const std::string& key) {
        text(page, "PageTitle", key, 48, {-80, 300}, {440, 70});
    }
    // Back (top left) and more-games (right) buttons of a generic page.
    void backAndMoreGames(SceneObject& page, LevelSelectionAnimationHandler& anim) {
        anim.obj_BackBtn =
            &button("Back", page, kBackAnchor, {-75, 0}, {100, 70}, "", kButton, nullptr, "back");
        anim.obj_MoreGames =
            &button("MoreGames", page, kMoreGamesAnchor, {31, 0}, {190, 64}, "MORE_GAMES");
    }

    // --- pages ---------------------------------------------------------------------------
    void mainMenu(SceneObject& canvas);
    void levelPage(SceneObject& canvas);
    void levelEntry(SceneObject& row, int index);
    void truckPage(SceneObject& canvas);
    void shopPage(SceneObject& canvas);
    void freeCashPage(SceneObject& canvas);
    void settingsPage(SceneObject& canvas);
    void coinBar(SceneObject& canvas);
    void dailyBonusPage(SceneObject& overlay);
    void ratePage(SceneObject& overlay, int which);
    void restrictionPopup(SceneObject& overlay);

    rh::World& world_;
    MenuPageHandler& menu_;
    const rh::content::GameContent* content_ = nullptr;
};

void MenuBuilder::build() {
    SceneObject& canvas = stretched("MenuCanvas", nullptr);
    canvas.add<rh::UiCanvas>().sortOrder = 0;
    image(stretched("Backdrop", &canvas), {0.16f, 0.22f, 0.3f, 1});
    mainMenu(canvas);
    levelPage(canvas);
    truckPage(canvas);
    shopPage(canvas);
    freeCashPage(canvas);
    settingsPage(canvas);

    SceneObject& topBar = stretched("TopBarCanvas", nullptr);
    topBar.add<rh::UiCanvas>().sortOrder = 1;
    coinBar(topBar);

    SceneObject& overlay = stretched("OverlayCanvas", nullptr);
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

    SceneObject& gameTitle = node("GameTitle", &p, {0.5f, 0.5f}, {0, 170}, {800, 140});
    localize(gameTitle.add<rh::UiLabel>(), "GAME_TITLE");
    gameTitle.get<rh::UiLabel>()->fontSize = 96;
    anim.obj_Title = &gameTitle;
    anim.obj_Play =
        &button("Play", p, {0.5f, 0.5f}, {-76, -83}, {280, 96}, "PLAY", {0.2f, 0.75f, 0.3f, 1});

    const Vec2 side{200, 70};
    SceneObject& signIn = button("SignIn", p, {1, 1}, {-106, -170}, side, "");
    auto& signInText = label(signIn, "Caption", "Sign In", 28);
    menu_.txt_SignInText = &signInText;
    anim.obj_TopBarMovement = {&signIn, &button("LB", p, {1, 1}, {-106, -260}, side, "LEADERBOARD"),
                               &button("Ach", p, {1, 1}, {-106, -350}, side, "ACHIEVEMENTS")};

    SceneObject& rate = button("Rate", p, {0.5f, 0.5f}, {-220, -260}, {180, 70}, "RATE_US");
    menu_.btn_Rate = &rate;
    anim.obj_ScalingButtons = {
        &button("Settings", p, {0.5f, 0.5f}, {-420, -260}, {180, 70}, "SETTINGS"), &rate,
        &button("MoreGames", p, {0.5f, 0.5f}, {-20, -260}, {180, 70}, "MORE_GAMES")};
}

void MenuBuilder::levelEntry(SceneObject& row, int index) {
    const int number = index + 1;
    char name[16];
    std::snprintf(name, sizeof name, "Level%02d", number);
    SceneObject& entry = node(name, &row, {0.5f, 0.5f}, {index * kLevelSpacing, 0}, {220, 220});
    image(entry, {1, 1, 1, 1}, "unlock", true);
    localize(label(entry, "Number", {}, 32, {0, -140}, {220, 50}), "LEVEL_NUMBER",
             {std::to_string(number)});
    image(node("Badge", &entry, {1, 1}, {-20, -20}, {64, 64}), {1, 0.85f, 0.2f, 1}, "star");

    auto& details = entry.add<LevelDetails>();
    details.levelNo = number;
    if (content_ && index < static_cast<int>(content_->levels.size())) {
        const auto& level = content_->levels[static_cast<std::size_t>(index)];
        details.truckReq = level.page.truckReq;
        details.TimeToComplete = level.page.TimeToComplete;
        details.truckReqString = level.page.truckReqString;
        details.unplayable = !level.unplayable.empty();
        if (details.unplayable)
            label(entry, "Unplayable", "Level file damaged", 24, {0, 140}, {260, 36}).colour = {
                1, 0.45f, 0.3f, 1};
    }
    menu_._lvlObjects.emplace_back(&details);
}

void MenuBuilder::levelPage(SceneObject& canvas) {
    SceneObject& p = page("LevelPage", canvas);
    auto& anim = p.add<LevelSelectionAnimationHandler>();
    menu_.obj_LevelSelection = &p;
    anim.canvas_BG = &background(p, kPageTint);
    title(p, "SELECT_LEVEL");

    SceneObject& carousel = node("LevelCarousel", &p, {0.5f, 0.5f}, {0, 60}, {1100, 260});
    SceneObject& row = node("LevelRow", &carousel, {0.5f, 0.5f}, {0, 0}, {kLevelSpacing, 260});
    // The field can be set to anything from the console; only levels that exist get a card.
    const int cards = std::min(StaticVariables::iTotalLevels, StaticVariables::kLevelsThatExist);
    for (int i = 0; i < cards; ++i) levelEntry(row, i);
    auto& selector = carousel.add<rh::SwipeSelector>();
    selector.content = &row;
    selector.spacing = kLevelSpacing;
    selector.startValue = [] { return StaticVariables::iUnlockedLevels - 1; };
    menu_._ctrl = &selector;
    anim.obj_ScalingButtons = {&button(rh::SwipeSelector::kPrevButton, p, {0.5f, 0.5f}, {-580, 60},
                                       {70, 90}, "", kButton, &selector, "arrow_left"),
                               &button(rh::SwipeSelector::kNextButton, p, {0.5f, 0.5f}, {580, 60},
                                       {70, 90}, "", kButton, &selector, "arrow_right")};

    SceneObject& info = node("LevelInfo", &p, {0.5f, 0.5f}, {0, -150}, {520, 110});
    image(info, kPanel);
    text(info, "TimeCaption", "TIME", 30, {-170, 25}, {150, 44});
    menu_.txt_LevelTime = &label(info, "LevelTime", "00:00", 30, {60, 25}, {300, 44});
    text(info, "TruckCaption", "TRUCK", 30, {-170, -25}, {150, 44});
    menu_.txt_TruckReq = &label(info, "TruckReq", ": ", 30, {60, -25}, {300, 44});

    SceneObject& play = button("Play", p, kPlayAnchor, {56.3f, 0}, {200, 80}, "PLAY", {0, 1, 0, 1});
    anim.obj_PlayBtn = &play;
    menu_.obj_PlayBtn = &play;
    backAndMoreGames(p, anim);
}

void MenuBuilder::truckPage(SceneObject& canvas) {
    SceneObject& p = page("TruckPage", canvas);
    auto& trucks = p.add<TruckSelectionHandler>();
    menu_.obj_TruckSelection = &p;
    trucks.canvas_BG = &background(p, kPageTint);

    SceneObject& heading = node("TruckTitle", &p, {0, 0.78f}, {108, 0}, {360, 70}, {0, 0.5f});
    localize(heading.add<rh::UiLabel>(), "SELECT_TRUCK");
    heading.get<rh::UiLabel>()->fontSize = 44;
    trucks.obj_Title = &heading;

    SceneObject& info = node("TruckDetails", &p, {0, 0.5f}, {120, 60}, {340, 150}, {0, 0.5f});
    image(info, kPanel);
    text(info, "SpeedCaption", "SPEED", 28, {-90, 35}, {140, 44});
    trucks.txt_TruckSpeed = &label(info, "TruckSpeed", "", 28, {70, 35}, {180, 44});
    text(info, "CapacityCaption", "TANK", 28, {-90, -35}, {140, 44});
    trucks.txt_TruckCapacity = &label(info, "TruckCapacity", "", 28, {70, -35}, {180, 44});
    trucks.obj_TruckDetailsUI = &info;

    trucks.obj_BackBtn =
        &button("Back", p, {0, 0.92f}, {178, 0}, {100, 70}, "", kButton, nullptr, "back");
    trucks.obj_MoreGames = &button("MoreGames", p, {0, 0.12f}, {205, 0}, {190, 64}, "MORE_GAMES");
    trucks.obj_FreeCashBtn = &button("Free", p, {0.86f, 0.12f}, {38, 0}, {190, 64}, "FREE_CASH");

    for (int i = 0; i < 5; ++i) {
        SceneObject& model =
            node("Truck" + std::to_string(i + 1), &p, {0.5f, 0.5f}, {200, 20}, {380, 240});
        Colour paint{0.8f, 0.8f, 0.8f, 1};
        std::string name = "Truck " + std::to_string(i + 1);
        if (content_ && i < static_cast<int>(content_->trucks.size())) {
            const auto& t = content_->trucks[static_cast<std::size_t>(i)];
            paint = {t.paint.x, t.paint.y, t.paint.z, 1};
            name = t.displayName;
            trucks._TruckDetails[static_cast<std::size_t>(i)] = t.details;
        }
        image(model, paint, "truck");
        label(model, "TruckName", name, 32, {0, -140}, {380, 44});
        trucks.Trucks.emplace_back(&model);
    }
    trucks.obj_lock = &node("Lock", &p, {0.5f, 0.5f}, {200, 20}, {110, 110});
    image(*trucks.obj_lock, {1, 1, 1, 1}, "lock");

    trucks.obj_Prev =
        &button("Prev", p, {0.5f, 0.5f}, {-30, 20}, {70, 90}, "", kButton, nullptr, "arrow_left");
    trucks.obj_Next =
        &button("Next", p, {0.5f, 0.5f}, {430, 20}, {70, 90}, "", kButton, nullptr, "arrow_right");
    trucks.obj_ScalingButtons = {trucks.obj_Prev, trucks.obj_Next};

    const Vec2 bottom{0.5f, 0.12f};
    trucks.obj_Play = &button("Play", p, bottom, {0, 0}, {220, 80}, "PLAY", {0.2f, 0.75f, 0.3f, 1});

    SceneObject& buy = node("BuyPanel", &p, bottom, {0, 0}, {360, 90});
    button("BuyTruck", buy, {0.5f, 0.5f}, {-70, 0}, {200, 80}, "BUY");
    image(node("CoinIcon", &buy, {0.5f, 0.5f}, {65, 0}, {44, 44}), {1, 1, 1, 1}, "coin");
    trucks.txt_TruckCost = &label(buy, "TruckCost", "", 30, {135, 0}, {110, 44});
    trucks.obj_Buy = &buy;

    SceneObject& video = node("VideoPanel", &p, bottom, {0, 0}, {360, 130});
    button("VideoPurchase", video, {0.5f, 0.5f}, {0, -20}, {240, 70}, "WATCH_VIDEO");
    trucks.txt_VideoCount = &label(video, "VideoCount", "", 24, {0, 50}, {360, 60});
    trucks.obj_VideoToUnlock = &video;

    SceneObject& share = node("SharePanel", &p, bottom, {0, 0}, {360, 130});
    button("SharePurchase", share, {0.5f, 0.5f}, {0, -20}, {240, 70}, "SHARE", kSocial);
    text(share, "ShareHint", "SHARE_TO_UNLOCK", 24, {0, 50}, {360, 44});
    trucks.obj_FbShare = &share;
}

void MenuBuilder::shopPage(SceneObject& canvas) {
    SceneObject& p = page("ShopPage", canvas);
    auto& anim = p.add<LevelSelectionAnimationHandler>();
    menu_.obj_Shop = &p;
    anim.canvas_BG = &background(p, kPageTint);
    title(p, "COIN_SHOP");

    SceneObject& offer = node("VideoOffer", &p, {0.5f, 0.5f}, {0, 20}, {460, 260});
    image(offer, kPanel);
    text(offer, "OfferText", "WATCH_VIDEO_FOR", 30, {0, 85}, {420, 44});
    image(node("CoinIcon", &offer, {0.5f, 0.5f}, {-70, 25}, {56, 56}), {1, 1, 1, 1}, "coin");
    auto& store = p.add<StoreHandler>();
    store.txt_VideoCoins = &label(offer, "VideoCoins", "", 40, {40, 25}, {180, 56});
    anim.obj_ScalingButtons = {
        &button("FreeVideo", offer, {0.5f, 0.5f}, {0, -70}, {240, 74}, "WATCH")};
    backAndMoreGames(p, anim);
}

void MenuBuilder::freeCashPage(SceneObject& canvas) {
    SceneObject& p = page("FreeCashPage", canvas);
    auto& anim = p.add<LevelSelectionAnimationHandler>();
    menu_.obj_FreeCashPage = &p;
    anim.canvas_BG = &background(p, kPageTint);
    title(p, "FREE_CASH");

    // The social buttons' captions ("Like for 1000 coins") are written by SocialButtonEvents.
    auto social = [&](const char* name, Vec2 pos) {
        SceneObject& b = button(name, p, {0.5f, 0.5f}, pos, {250, 70}, "", kSocial);
        label(b, "Caption", {}, 26);
        return &b;
    };
    menu_.btn_FC_FB = social("FreeCashLike", {-140, 120});
    menu_.btn_FC_INSTA = social("FreeCashInsta", {140, 120});
    menu_.btn_FC_TWEET = social("FreeCashTweet", {-140, 20});
    menu_.btn_FC_YOUTUBE = social("FreeCashYoutube", {140, 20});
    SceneObject& video =
        button("FreeCashVideo", p, {0.5f, 0.5f}, {0, -90}, {320, 74}, "WATCH_A_VIDEO");
    anim.obj_ScalingButtons = {menu_.btn_FC_FB, menu_.btn_FC_INSTA, menu_.btn_FC_TWEET,
                               menu_.btn_FC_YOUTUBE, &video};
    world_.createObject("SocialButtonEvents").add<SocialButtonEvents>().socialButtons = {
        menu_.btn_FC_FB, menu_.btn_FC_YOUTUBE, menu_.btn_FC_TWEET, menu_.btn_FC_INSTA};
    backAndMoreGames(p, anim);
    addMoreGamesPopup(world_, p, {-440, -20});
}

void MenuBuilder::settingsPage(SceneObject& canvas) {
    SceneObject& p = page("SettingsPage", canvas);
    auto& anim = p.add<LevelSelectionAnimationHandler>();
    menu_.obj_Settings = &p;
    anim.canvas_BG = &background(p, kPageTint);
    title(p, "SETTINGS");

    SceneObject& sounds = button("Sounds", p, {0.5f, 0.5f}, {0, 80}, {320, 90}, "");
    menu_.Img_Sound = &image(node("SoundIcon", &sounds, {0.5f, 0.5f}, {-110, 0}, {60, 60}),
                             {1, 1, 1, 1}, "sound_on");
    menu_.txt_SoundsText = &label(sounds, "SoundLabel", "Sound On", 32, {30, 0}, {220, 60});

    // The language list: its options are the table's languages, a pick chooses one.
    text(p, "LanguageCaption", "LANGUAGE", 28, {0, -15}, {320, 40});
    SceneObject& languages = node("LanguageDropdown", &p, {0.5f, 0.5f}, {0, -70}, {320, 70});
    image(languages, kButton, {}, true);
    auto& dropdown = languages.add<rh::UiDropdown>();
    dropdown.captionText = &label(languages, "Caption", {}, 28, {-15, 0}, {260, 60});
    label(languages, "Arrow", "\u25BE", 28, {135, 0}, {40, 60});
    languages.add<SelectLanguageHandler>().dropDownListMultiLanguage = &dropdown;
    anim.obj_ScalingButtons = {&sounds, &languages};
    backAndMoreGames(p, anim);
}

void MenuBuilder::coinBar(SceneObject& canvas) {
    // Shared by every page: the balance, which opens the coin shop, and the coin video.
    SceneObject& bar = button("CoinShop", canvas, {1, 1}, {-350, -45}, {230, 64}, "");
    image(node("CoinIcon", &bar, {0, 0.5f}, {30, 0}, {44, 44}), {1, 1, 1, 1}, "coin");
    auto& counter = bar.add<UpdateCoinCount>();
    counter._CoinText = &label(bar, "CoinCount", "", 30, {5, 0}, {120, 50});
    SceneObject& plus = node("PlusButton", &bar, {1, 0.5f}, {-28, 0}, {40, 40});
    image(plus, {0.2f, 0.75f, 0.3f, 1});
    label(plus, "Plus", "+", 34);
    menu_.obj_PlusButton = &plus;
    button("FreeCash", canvas, {1, 1}, {-130, -45}, {190, 64}, "FREE_COINS",
           {0.2f, 0.75f, 0.3f, 1});
}

void MenuBuilder::dailyBonusPage(SceneObject& overlay) {
    SceneObject& p = page("DailyBonusPage", overlay);
    auto& anim = p.add<LevelSelectionAnimationHandler>();
    auto& bonus = p.add<DailyBonusUIHandler>();
    menu_.obj_DailyBonus = &p;
    anim.canvas_BG = &background(p, kDimmer);
    SceneObject& panel = node("Panel", &p, {0.5f, 0.5f}, {0, 0}, {900, 480});
    image(panel, kPanel);
    text(panel, "Heading", "DAILY_BONUS", 48, {0, 190}, {600, 70});
    const char* rewards[] = {"500", "1000", "1500", "3000", "5000", "7500"};
    SceneObject& days = node("Days", &panel, {0.5f, 0.5f}, {0, 40}, {840, 150});
    for (int i = 0; i < 6; ++i) {
        SceneObject& day = node("Day" + std::to_string(i + 1), &days, {0.5f, 0.5f},
                                {-350.f + 140.f * i, 0}, {120, 140});
        bonus._TodayButton.emplace_back(&image(day, kButton));
        image(node("Today", &day, {0.5f, 1}, {0, 10}, {110, 24}), {0.2f, 0.75f, 0.3f, 1});
        localize(label(day, "DayLabel", {}, 24, {0, 35}, {110, 36}), "DAY_NUMBER",
                 {std::to_string(i + 1)});
        label(day, "Reward", rewards[i], 28, {0, -25}, {110, 40});
    }
    bonus._ClaimBonusTimer = &label(panel, "ClaimTimer", "", 26, {0, -70}, {600, 70});
    // The page component takes both buttons over; "DailyBonusClose" comes back to the menu.
    SceneObject& claim = button("DailyBonusClaim", panel, {0.5f, 0.5f}, {-120, -180}, {200, 70},
                                "CLAIM", {0.2f, 0.75f, 0.3f, 1});
    SceneObject& close =
        button("DailyBonusClose", panel, {0.5f, 0.5f}, {120, -180}, {200, 70}, "CLOSE");
    bonus.btn_Claim = claim.get<rh::UiButton>();
    bonus.btn_Close = close.get<rh::UiButton>();
    bonus._MenuPageHandler = &menu_;
    anim.obj_ScalingButtons = {&claim, &close};
}

void MenuBuilder::ratePage(SceneObject& overlay, int which) {
    SceneObject& p = page("RatePage" + std::to_string(which), overlay);
    auto& anim = p.add<LevelSelectionAnimationHandler>();
    (which == 1 ? menu_.obj_Rate1 : menu_.obj_Rate2) = &p;
    anim.canvas_BG = &background(p, kDimmer);
    SceneObject& panel = node("Panel", &p, {0.5f, 0.5f}, {0, 0}, {700, 360});
    image(panel, kPanel);
    text(panel, "Question", which == 1 ? "RATE_QUESTION" : "RATE_IN_STORE", 36, {0, 80},
         {640, 120});
    const char* yes = which == 1 ? "RateYes" : "RateNow";
    const char* no = which == 1 ? "RateNo" : "RateLater";
    anim.obj_ScalingButtons = {
        &button(yes, panel, {0.5f, 0.5f}, {-140, -90}, {220, 74}, which == 1 ? "YES" : "RATE_NOW",
                {0.2f, 0.75f, 0.3f, 1}),
        &button(no, panel, {0.5f, 0.5f}, {140, -90}, {220, 74}, which == 1 ? "NO" : "LATER")};
}

void MenuBuilder::restrictionPopup(SceneObject& overlay) {
    SceneObject& p = page("RestrictionPopup", overlay);
    image(stretched("Dimmer", &p), kDimmer, {}, true);
    SceneObject& panel = node("Panel", &p, {0.5f, 0.5f}, {0, 0}, {700, 300});
    image(panel, kPanel);
    menu_.txt_RestrictionText = &label(panel, "Message", "", 32, {0, 50}, {640, 120});
    button("OK", panel, {0.5f, 0.5f}, {0, -90}, {200, 74}, "OK");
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
}
