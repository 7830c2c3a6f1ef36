#include "scenes/ridge_theme_pages.hpp"

#include <string>
#include <tuple>
#include <utility>

#include "engine/scene/world.hpp"
#include "engine/ui/ui_layout.hpp"
#include "engine/ui/widgets.hpp"
#include "game/frontend/button_effects.hpp"
#include "game/frontend/coin_counter.hpp"
#include "game/frontend/level_selection_animation_handler.hpp"
#include "game/gameplay/in_game_ui_handler.hpp"
#include "game/gameplay/level_complete_animation_handler.hpp"
#include "game/gameplay/level_fail_animation_handler.hpp"
#include "game/localisation/observers.hpp"
#include "scenes/more_games_popup.hpp"

namespace {

using rh::Colour;
using rh::SceneObject;
using rh::Vec2;
using rh::World;
using ObjectRef = page_animation::ObjectRef;

constexpr Colour kDim{0, 0, 0, 0.65f};
constexpr Colour kPanel{0.12f, 0.15f, 0.2f, 1};
constexpr Colour kAccent{0.95f, 0.62f, 0.16f, 1};
constexpr Colour kQuiet{0.32f, 0.4f, 0.5f, 1};
constexpr Colour kHint{0.05f, 0.08f, 0.1f, 0.7f};
constexpr Colour kText{1, 1, 1, 1};

// Rest positions of the slide-ins, as anchored x (the prepared start plus the slide).
constexpr float kTopBarRestX = 400 - 506;
constexpr float kGenericMoreGamesRestX = 350 - 319;
constexpr float kResultMoreGamesRestX = 350 - 337.5f;
constexpr float kResultMenuRestX = 350 - 319;
constexpr float kCompleteRetryRestX = 350 - 300;
constexpr float kCompleteNextRestX = 350 - 268;

SceneObject& stretched(World& world, const std::string& name, SceneObject* parent) {
    auto& o = world.createUiObject(name, parent);
    o.ui().anchorMin = {0, 0};
    o.ui().anchorMax = {1, 1};
    o.ui().size = {0, 0};
    return o;
}

// A fixed-size element centred at `centre` of its parent.
SceneObject& box(World& world, const std::string& name, SceneObject& parent, Vec2 centre,
                 Vec2 size) {
    auto& o = world.createUiObject(name, &parent);
    o.ui().anchoredPosition = centre;
    o.ui().size = size;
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

rh::UiLabel& text(World& world, const std::string& name, SceneObject& parent, Vec2 centre,
                  Vec2 size, const std::string& value, float fontSize) {
    auto& label = box(world, name, parent, centre, size).add<rh::UiLabel>();
    label.text = value;
    label.fontSize = fontSize;
    label.colour = kText;
    return label;
}

// A label showing the language table's text of `key`.
rh::UiLabel& tableText(World& world, const std::string& name, SceneObject& parent, Vec2 centre,
                       Vec2 size, const std::string& key, float fontSize) {
    rh::UiLabel& label = text(world, name, parent, centre, size, {}, fontSize);
    localize(label, key);
    return label;
}

// A button that sends its object name to the in-game UI, with the press effect; its caption is
// the language table's text of `captionKey`.
SceneObject& button(World& world, const std::string& name, SceneObject& parent, Vec2 centre,
                    Vec2 size, const std::string& captionKey, InGameUIHandler& ui,
                    Colour colour = kAccent) {
    auto& o = box(world, name, parent, centre, size);
    image(o, colour, "button", true);
    o.add<rh::UiButton>().handler = rh::Ref<rh::Component>(&ui);
    o.add<ButtonClickAnimation>();
    if (!captionKey.empty()) {
        auto& label = stretched(world, "Label", &o).add<rh::UiLabel>();
        label.fontSize = size.y * 0.42f;
        localize(label, captionKey);
    }
    return o;
}

// Anchors a slide-in element of a full-canvas page so that anchored x `restX` (where its slide
// ends) puts its centre at `rest`.
void restAt(SceneObject& o, Vec2 rest, float restX) {
    const float ax = (rest.x - restX) / rh::kReferenceCanvasSize.x + 0.5f;
    o.ui().anchorMin = o.ui().anchorMax = {ax, 0.5f};
    o.ui().anchoredPosition = {restX, rest.y};
}

struct Page {
    SceneObject* root = nullptr;
    rh::UiOpacityGroup* bg = nullptr;
    SceneObject* panel = nullptr;
};

// A full-canvas page, inactive: a dim backdrop that takes the pointer (the page is modal) with
// a panel on it; both fade in through the backdrop's opacity group.
Page page(World& world, SceneObject& canvas, const std::string& name, Vec2 panelSize,
          const std::string& titleKey) {
    Page p;
    p.root = &stretched(world, name, &canvas);
    auto& bg = stretched(world, "BG", p.root);
    image(bg, kDim, {}, true);
    p.bg = &bg.add<rh::UiOpacityGroup>();
    p.panel = &box(world, "Panel", bg, {0, 0}, panelSize);
    image(*p.panel, kPanel, "panel");
    tableText(world, "Title", *p.panel, {0, panelSize.y * 0.5f - 50}, {panelSize.x - 40, 60},
              titleKey, 44);
    return p;
}

// The coin balance and the free cash button of a page's top bar, resting at the top right.
page_animation::ObjectList topBar(World& world, SceneObject& root, InGameUIHandler& ui) {
    auto& coins = world.createUiObject("CoinBar", &root);
    coins.ui().size = {220, 60};
    restAt(coins, {420, 310}, kTopBarRestX);
    image(coins, kHint);
    image(box(world, "CoinIcon", coins, {-80, 0}, {44, 44}), kText, "coin");
    auto& count = text(world, "CoinText", coins, {25, 0}, {150, 50}, "0", 30);
    coins.add<UpdateCoinCount>()._CoinText = rh::Ref<rh::UiLabel>(&count);

    auto& cash = button(world, "FreeCash", root, {0, 0}, {120, 60}, "PLUS_COINS", ui);
    restAt(cash, {240, 310}, kTopBarRestX);
    return {ObjectRef(&coins), ObjectRef(&cash)};
}

// --- pages ----------------------------------------------------------------------------------

void pausePage(World& world, SceneObject& canvas, InGameUIHandler& ui) {
    Page p = page(world, canvas, "PausePage", {520, 520}, "PAUSED");
    auto& anim = p.root->add<LevelSelectionAnimationHandler>();
    anim.canvas_BG = rh::Ref<rh::UiOpacityGroup>(p.bg);
    const Vec2 size{320, 70};
    for (auto [name, caption, y] :
         {std::tuple{"Resume", "RESUME", 120.f}, std::tuple{"Retry", "RESTART", 30.f},
          std::tuple{"Back", "MENU", -60.f}})
        anim.obj_ScalingButtons.emplace_back(
            &button(world, name, *p.root, {0, y}, size, caption, ui));

    auto& sounds = button(world, "Sounds", *p.root, {0, -150}, size, "", ui, kQuiet);
    auto& icon = box(world, "Icon", sounds, {-110, 0}, {50, 50});
    ui.Img_Sound = rh::Ref<rh::UiImage>(&image(icon, kText, ui.spr_SoundsOn));
    ui.txt_SoundsText =
        rh::Ref<rh::UiLabel>(&text(world, "Label", sounds, {30, 0}, {220, 60}, "Sound On", 30));
    anim.obj_ScalingButtons.emplace_back(&sounds);

    anim.obj_TopBarMovement = topBar(world, *p.root, ui);
    auto& more = button(world, "MoreGames", *p.root, {0, 0}, {200, 64}, "MORE_GAMES", ui, kQuiet);
    restAt(more, {480, -300}, kGenericMoreGamesRestX);
    anim.obj_MoreGames = ObjectRef(&more);
    addMoreGamesPopup(world, *p.root, {-440, 0});
    p.root->setActive(false);
    ui.obj_Pause = ObjectRef(p.root);
}

void resumePage(World& world, SceneObject& canvas, InGameUIHandler& ui) {
    Page p = page(world, canvas, "ResumePage", {560, 420}, "CONTINUE");
    auto& anim = p.root->add<LevelSelectionAnimationHandler>();
    anim.canvas_BG = rh::Ref<rh::UiOpacityGroup>(p.bg);
    tableText(world, "Hint", *p.panel, {0, 80}, {500, 40}, "RESUME_HINT", 28);
    ui.txt_ResumeDescrption =
        rh::Ref<rh::UiLabel>(&text(world, "Description", *p.panel, {0, 20}, {500, 60}, "", 40));
    anim.obj_ScalingButtons.emplace_back(
        &button(world, "ResumeVideo", *p.root, {0, -70}, {320, 70}, "WATCH_VIDEO", ui));
    anim.obj_ScalingButtons.emplace_back(
        &button(world, "ResumeCancel", *p.root, {0, -155}, {320, 64}, "NO_THANKS", ui, kQuiet));
    p.root->setActive(false);
    ui.obj_Resume = ObjectRef(p.root);
}

// Driving time and reward rows of a result page, popping in as one item.
SceneObject& stats(World& world, SceneObject& root, Vec2 centre, rh::Ref<rh::UiLabel>& time,
                   rh::Ref<rh::UiLabel>& reward) {
    auto& s = box(world, "Stats", root, centre, {380, 150});
    image(s, kHint);
    tableText(world, "TimeCaption", s, {-90, 35}, {160, 50}, "TIME", 30);
    time = rh::Ref<rh::UiLabel>(&text(world, "TimeVal", s, {90, 35}, {180, 50}, "00:00", 34));
    tableText(world, "RewardCaption", s, {-90, -35}, {160, 50}, "REWARD", 30);
    image(box(world, "CoinIcon", s, {20, -35}, {40, 40}), kText, "coin");
    reward = rh::Ref<rh::UiLabel>(&text(world, "RewardVal", s, {110, -35}, {140, 50}, "0", 34));
    return s;
}

rh::UiOpacityGroup& truckPicture(World& world, SceneObject& root, Vec2 centre) {
    auto& truck = box(world, "TruckBG", root, centre, {320, 190});
    image(truck, kText, "truck");
    return truck.add<rh::UiOpacityGroup>();
}

void levelCompletePage(World& world, SceneObject& canvas, InGameUIHandler& ui) {
    Page p = page(world, canvas, "LevelCompletePage", {1120, 640}, "LEVEL_COMPLETE");
    auto& anim = p.root->add<LevelCompleteAnimationHandler>();
    anim.canvas_BG = rh::Ref<rh::UiOpacityGroup>(p.bg);
    anim.canvas_TruckBG = rh::Ref<rh::UiOpacityGroup>(&truckPicture(world, *p.root, {-250, 90}));
    anim.obj_ScalingButtons.emplace_back(
        &stats(world, *p.root, {230, 110}, anim.txt_TimeVal, anim.txt_RewardVal));
    auto& twoX = button(world, "2X", *p.root, {230, -20}, {260, 70}, "DOUBLE_REWARD", ui);
    anim.obj_2XBtn = ObjectRef(&twoX);
    anim.obj_ScalingButtons.emplace_back(&twoX);
    for (auto [name, key, x] :
         {std::tuple{"Like", "LIKE", -390.f}, std::tuple{"Share", "SHARE", -250.f},
          std::tuple{"WhatsApp", "WHATSAPP", -110.f}})
        anim.obj_ScalingButtons.emplace_back(
            &button(world, name, *p.root, {x, -120}, {130, 52}, key, ui, kQuiet));

    anim.obj_TopBarMovement = topBar(world, *p.root, ui);
    const Vec2 size{210, 70};
    auto slide = [&](const char* name, const char* caption, float x, float restX, Colour c) {
        auto& b = button(world, name, *p.root, {0, 0}, size, caption, ui, c);
        restAt(b, {x, -250}, restX);
        return ObjectRef(&b);
    };
    anim.obj_MenuBtn = slide("Back", "MENU", -390, kResultMenuRestX, kQuiet);
    anim.obj_RetryBtn = slide("Retry", "RETRY", -130, kCompleteRetryRestX, kQuiet);
    anim.obj_MoreGames = slide("MoreGames", "MORE_GAMES", 130, kResultMoreGamesRestX, kQuiet);
    anim.obj_NextBtn = slide("Next", "NEXT", 390, kCompleteNextRestX, kAccent);
    addMoreGamesPopup(world, *p.root, {330, -125});
    p.root->setActive(false);
    ui.obj_LevelComplete = ObjectRef(p.root);
}

void levelFailPage(World& world, SceneObject& canvas, InGameUIHandler& ui) {
    Page p = page(world, canvas, "LevelFailPage", {1120, 640}, "LEVEL_FAILED");
    auto& anim = p.root->add<LevelFailAnimationHandler>();
    anim.canvas_BG = rh::Ref<rh::UiOpacityGroup>(p.bg);
    anim.canvas_TruckBG = rh::Ref<rh::UiOpacityGroup>(&truckPicture(world, *p.root, {-250, 70}));
    anim.obj_ScalingButtons.emplace_back(
        &stats(world, *p.root, {230, 70}, anim.txt_TimeVal, anim.txt_RewardVal));
    anim.obj_TopBarMovement = topBar(world, *p.root, ui);

    const Vec2 size{230, 70};
    auto& menu = button(world, "Back", *p.root, {0, 0}, size, "MENU", ui, kQuiet);
    restAt(menu, {-330, -240}, kResultMenuRestX);
    anim.obj_MenuBtn = ObjectRef(&menu);
    auto& more = button(world, "MoreGames", *p.root, {0, 0}, size, "MORE_GAMES", ui, kQuiet);
    restAt(more, {0, -240}, kResultMoreGamesRestX);
    anim.obj_MoreGames = ObjectRef(&more);
    anim.obj_RetryBtn = ObjectRef(&button(world, "Retry", *p.root, {330, -240}, size, "RETRY", ui));
    addMoreGamesPopup(world, *p.root, {230, -110});
    p.root->setActive(false);
    ui.obj_LevelFail = ObjectRef(p.root);
}

// A rate or share question after a completed level.
void popup(World& world, SceneObject& canvas, InGameUIHandler& ui, const std::string& name,
           const std::string& titleKey, const std::string& yes, const std::string& yesKey,
           const std::string& no, rh::Ref<SceneObject>& pageField,
           rh::Ref<rh::UiLabel>& textField) {
    Page p = page(world, canvas, name, {640, 360}, titleKey);
    auto& anim = p.root->add<LevelSelectionAnimationHandler>();
    anim.canvas_BG = rh::Ref<rh::UiOpacityGroup>(p.bg);
    textField =
        rh::Ref<rh::UiLabel>(&text(world, "Description", *p.panel, {0, 20}, {600, 90}, "", 28));
    anim.obj_ScalingButtons.emplace_back(
        &button(world, yes, *p.root, {-140, -110}, {240, 70}, yesKey, ui));
    anim.obj_ScalingButtons.emplace_back(
        &button(world, no, *p.root, {140, -110}, {240, 70}, "LATER", ui, kQuiet));
    p.root->setActive(false);
    pageField = ObjectRef(p.root);
}

// --- HUD ------------------------------------------------------------------------------------

SceneObject& hint(World& world, const std::string& name, SceneObject& parent, Vec2 anchor,
                  Vec2 offset, const std::string& captionKey, const std::string& sprite) {
    auto& o = world.createUiObject(name, &parent);
    o.ui().anchorMin = o.ui().anchorMax = anchor;
    o.ui().anchoredPosition = offset;
    o.ui().size = {340, 64};
    image(o, kHint);
    auto& group = o.add<rh::UiOpacityGroup>();
    group.blocksPointer = false;  // the overlays never take a press from the HUD
    group.interactable = false;
    if (!sprite.empty()) image(box(world, "Icon", o, {-135, 0}, {48, 48}), kText, sprite);
    tableText(world, "Label", o, {25, 0}, {270, 56}, captionKey, 26);
    o.setActive(false);
    return o;
}

void instructions(World& world, SceneObject& hud, InGameUIHandler& ui) {
    auto& layer = stretched(world, "Instructions", &hud);
    ui.obj_AccIns = ObjectRef(
        &hint(world, "AccIns", layer, {1, 0}, {-210, 200}, "HINT_ACCELERATE", "arrow_right"));
    ui.obj_BreakIns =
        ObjectRef(&hint(world, "BreakIns", layer, {1, 0}, {-210, 120}, "HINT_BRAKE", "circle"));
    ui.obj_LeftIns =
        ObjectRef(&hint(world, "LeftIns", layer, {0.5f, 0}, {-190, 60}, "HINT_LEFT", "arrow_left"));
    ui.obj_RightIns = ObjectRef(
        &hint(world, "RightIns", layer, {0.5f, 0}, {190, 60}, "HINT_RIGHT", "arrow_right"));
    ui.obj_TimerIns =
        ObjectRef(&hint(world, "TimerIns", layer, {0.5f, 1}, {0, -130}, "HINT_TIMER", "star"));
}

void pauseButton(World& world, SceneObject& hud, InGameUIHandler& ui) {
    auto& o = world.createUiObject("Pause", &hud);
    o.ui().anchorMin = o.ui().anchorMax = {1, 1};
    o.ui().pivot = {1, 1};
    o.ui().anchoredPosition = {-20, -20};
    o.ui().size = {90, 90};
    image(o, kText, "pause", true);
    o.add<rh::UiButton>().handler = rh::Ref<rh::Component>(&ui);
    o.add<ButtonClickAnimation>();
}

}  // namespace

void buildRidgeThemePages(World& world, SceneObject& hud, InGameUIHandler& ui) {
    pauseButton(world, hud, ui);
    instructions(world, hud, ui);

    auto& canvas = stretched(world, "PagesCanvas", nullptr);
    canvas.add<rh::UiCanvas>().sortOrder = 10;
    // Later siblings draw on top: the fail page covers the resume page it opens over, and the
    // popups cover the level complete page.
    pausePage(world, canvas, ui);
    resumePage(world, canvas, ui);
    levelFailPage(world, canvas, ui);
    levelCompletePage(world, canvas, ui);
    popup(world, canvas, ui, "RatePopup", "RATE_TITLE", "RateYes", "RATE_NOW", "RateNo",
          ui.obj_Rate, ui.txt_RateDes);
    popup(world, canvas, ui, "SharePopup", "SHARE_TITLE", "ShareYes", "SHARE", "ShareNo",
          ui.obj_Share, ui.txt_ShareDes);
}
