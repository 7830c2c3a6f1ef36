/*
 * Runs the truck page: it browses the trucks, shows the matching lock, play and unlock controls,
 * and records unlocks. SetSelectedTruck is the centre of it; activation, browsing and unlocking
 * change the number on view or the stored unlock string first, then call it to redraw everything
 * from that state. Showing an unlocked truck also makes it the stored selection, while a locked
 * one can be viewed without being selected. The entry and exit animations hand this page's
 * elements to the shared page sequences, which write the game state once the entry is done.
 */
#include "game/frontend/truck_selection_handler.hpp"

#include <algorithm>

#include "engine/core/json.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "game/bridge/external_interface_handler.hpp"
#include "game/economy/achievements_handler.hpp"
#include "game/frontend/menu_page_handler.hpp"
#include "game/frontend/truck_selection_unlocks.hpp"
#include "game/localisation/language_handler.hpp"
#include "game/localisation/text_format.hpp"
#include "game/state/static_variables.hpp"
#include "game/state/stored_checks.hpp"

using namespace page_animation;

namespace {

constexpr float kLeftItemStartX = -275;  // title, details, back and more-games buttons
constexpr float kFreeCashStartX = 350;
// Slides are relative, so start plus slide gives the resting place: title -275 + 383 = 108,
// details 120, back 178, more games 205, free cash 350 - 312 = 38. Change a start and its slide
// together.
constexpr float kTitleSlide = 383;
constexpr float kDetailsSlide = 395;
constexpr float kBackSlide = 453;
constexpr float kMoreGamesSlide = 480;
constexpr float kFreeCashSlide = -312;
constexpr float kLongWait = 0.35f;  // after the title and the details

void show(const ObjectRef& obj, bool visible) {
    if (obj) obj->setActive(visible);
}

void setText(const rh::Ref<rh::UiLabel>& label, std::string text) {
    if (label) label->text = std::move(text);
}

// The table's words for `key` with `value` in their place.
std::string tableText(std::string_view key, const std::string& value = {}) {
    return Localization::FormatText(LanguageHandler::GetCurrentLanguageText(key), {value});
}

}  // namespace

TruckSelectionHandler* TruckSelectionHandler::Instance() {
    return _instance.get();
}

void TruckSelectionHandler::onCreate() {
    _instance = rh::Ref<TruckSelectionHandler>(this);
}

void TruckSelectionHandler::onActivate() {
    if (!_instance) _instance = rh::Ref<TruckSelectionHandler>(this);
    const int stored = StaticVariables::iSelectedVehicle;
    iSelectedTruck = stored;
    if (stored < 1 || stored > kTruckCount) {
        // The free truck: showing it also stores it, so no level starts with a truck that is
        // not there.
        iSelectedTruck = 1;
        rh::Log::warning("truck page: stored truck " + std::to_string(stored) +
                         " is not a truck, selecting truck 1");
    }
    // A stored truck that is in range but locked is shown with its lock, and the stored number
    // stays as it was.
    SetSelectedTruck();
}

void TruckSelectionHandler::onDeactivate() {
    // Clears the shared reference only if it points here, so that deactivating one page object
    // does not drop another that has taken its place.
    if (_instance.get() == this) _instance.reset();
}

// ------------------------------------------------------------------------------ the page

const rh::content::TruckDetails& TruckSelectionHandler::details() const {
    // Truck numbers start at 1 and the table at 0; clamping before subtracting keeps the index
    // within 0 to kTruckCount - 1.
    return _TruckDetails[static_cast<std::size_t>(std::clamp(iSelectedTruck, 1, kTruckCount) - 1)];
}

// Reads the stored count for one truck, bounded by the videos it needs, so the remaining count on
// the label does not go negative. Without a preferences service the count is 0.
int TruckSelectionHandler::videosWatched(int truck) const {
    rh::Prefs* prefs = world().service<rh::Prefs>();
    if (!prefs) return 0;
    const std::string key = VideoCountKey(truck);
    const int needed =
        _TruckDetails[static_cast<std::size_t>(std::clamp(truck, 1, kTruckCount) - 1)]
            .videoToUnlock;
    return clampStored(key, prefs->getInt(key, 0), 0, std::max(needed, 0));
}

// Redraws the page for iSelectedTruck, clamped to a real truck first. Call it after any change to
// the selection or to the unlock string, since the controls are worked out afresh from both.
void TruckSelectionHandler::SetSelectedTruck() {
    iSelectedTruck = std::clamp(iSelectedTruck, 1, kTruckCount);
    const std::size_t onView = static_cast<std::size_t>(iSelectedTruck - 1);
    // Hiding all the models before showing one means the previous truck need not be remembered. A
    // list shorter than the truck count simply shows no model.
    for (std::size_t i = 0; i < Trucks.size(); ++i) show(Trucks[i], false);
    if (onView < Trucks.size()) show(Trucks[onView], true);

    CheckForNextPreviousVisibility();

    const rh::content::TruckDetails& d = details();
    setText(txt_TruckSpeed, tableText("SPEED_VALUE", std::to_string(d.speed)));
    setText(txt_TruckCapacity, tableText("TANK_VALUE", std::to_string(d.gallonsCapacity)));

    const bool unlocked =
        IsTruckUnlocked(StaticVariables::strUnlockedVehicles.get(), iSelectedTruck);
    show(obj_lock, !unlocked);
    show(obj_Play, unlocked);
    // The three unlock controls start hidden, so the branch below has to show just the one that
    // fits a locked truck.
    show(obj_Buy, false);
    show(obj_FbShare, false);
    show(obj_VideoToUnlock, false);
    if (unlocked) {
        // Browsing to an unlocked truck selects it for play; the comparison skips a write when the
        // number is already stored.
        if (StaticVariables::iSelectedVehicle != iSelectedTruck)
            StaticVariables::iSelectedVehicle = iSelectedTruck;
    } else {
        switch (UnlockKindOf(iSelectedTruck)) {
            case TruckUnlockKind::Share:
                show(obj_FbShare, true);
                break;
            case TruckUnlockKind::Videos:
                show(obj_VideoToUnlock, true);
                // Shows the videos still to watch: with 5 needed and 2 watched, the label says 3.
                setText(txt_VideoCount,
                        tableText("WATCH_VIDEOS_COUNT",
                                  std::to_string(d.videoToUnlock - videosWatched(iSelectedTruck))) +
                            "\n" + tableText("TO_UNLOCK"));
                break;
            case TruckUnlockKind::Coins:
                show(obj_Buy, true);
                setText(txt_TruckCost, std::to_string(d.BuyCost));
                break;
        }
    }
    // Unlocks store the new string before calling this method, so the achievements check already
    // sees the new truck.
    reportAchievements();
}

void TruckSelectionHandler::CheckForNextPreviousVisibility() {
    show(obj_Prev, iSelectedTruck > 1);
    show(obj_Next, iSelectedTruck < kTruckCount);
}

void TruckSelectionHandler::OnNextClick() {
    // Browsing stops at the last truck instead of wrapping round, even if the hidden button's name
    // is still dispatched.
    if (iSelectedTruck >= kTruckCount) return;
    ++iSelectedTruck;
    SetSelectedTruck();
}

void TruckSelectionHandler::OnPrevClick() {
    if (iSelectedTruck <= 1) return;
    --iSelectedTruck;
    SetSelectedTruck();
}

// ---------------------------------------------------------------------------- unlocking

void TruckSelectionHandler::OnBuy() {
    const int cost = details().BuyCost;
    // Having exactly the cost is enough. With fewer coins the press is passed on as the menu's
    // CoinShop button, and nothing is unlocked or deducted.
    if (StaticVariables::iTotalCoins < cost) {
        if (MenuPageHandler* menu = MenuPageHandler::Instance()) menu->onButtonClick("CoinShop");
        return;
    }
    onBuySuccess();
    StaticVariables::iTotalCoins = StaticVariables::iTotalCoins - cost;
}

void TruckSelectionHandler::OnWatchVideoSuccess() {
    const int truck = iSelectedTruck;
    const int watched = videosWatched(truck) + 1;
    if (rh::Prefs* prefs = world().service<rh::Prefs>())
        prefs->setInt(VideoCountKey(truck), watched);
    // The count includes the video just watched: with 5 needed, a stored 3 becomes 4 and only
    // refreshes the label, while a stored 4 becomes 5 and unlocks the truck.
    if (watched < details().videoToUnlock)
        SetSelectedTruck();
    else
        onBuySuccess();
}

void TruckSelectionHandler::onShareSuccess() {
    // The share reward goes to truck 3 whichever truck is on view; the redraw then keeps the
    // current view.
    storeUnlocked(3);
    SetSelectedTruck();
    showUnlockedToast();
}

void TruckSelectionHandler::onBuySuccess() {
    storeUnlocked(iSelectedTruck);
    SetSelectedTruck();
    showUnlockedToast();
}

void TruckSelectionHandler::storeUnlocked(int truck) {
    // The new string is built from the stored one, so trucks unlocked earlier are carried into the
    // call.
    StaticVariables::strUnlockedVehicles =
        WithTruckUnlocked(StaticVariables::strUnlockedVehicles.get(), truck);
}

void TruckSelectionHandler::showUnlockedToast() {
    if (ExternalInterfaceHandler* ext = ExternalInterfaceHandler::Instance())
        ext->ShowToastMsg(tableText("TRUCK_UNLOCKED"));
}

void TruckSelectionHandler::reportAchievements() {
    // The unlocked-trucks string is among what the achievements are derived from.
    if (AchievementsHandler* achievements = AchievementsHandler::Instance())
        achievements->ChekForAchievements();
}

// ---------------------------------------------------------------------------- animation

rh::Sequence TruckSelectionHandler::EntryAnimation(eGAMESTATE mState, float _fDelaytime) {
    rh::Ref<TruckSelectionHandler> self(this);
    FadeInEntry entry;
    entry.prepare = [self] { self->prepare(); };
    entry.fade = [self](float v) {
        // The fade tween calls back over several frames and may outlast the page, hence the check.
        if (self) self->UpdateBGCanvas(v);
    };
    entry.steps = [self] { return self->elementSteps(); };
    entry.state = mState;
    entry.delay = _fDelaytime;
    return playFadeInEntry(*this, guard_, std::move(entry));
}

rh::Sequence TruckSelectionHandler::ExitAnimation() {
    return playExitWait(*this, guard_);
}

void TruckSelectionHandler::UpdateBGCanvas(float val) {
    if (rh::UiOpacityGroup* bg = canvas_BG.get()) bg->alpha = val;
}

// Sets the starts that elementSteps slides and scales from. Any element added to one needs its
// counterpart in the other, or a replayed entry would shift it further each time.
void TruckSelectionHandler::prepare() {
    UpdateBGCanvas(0);
    setScaleAll(obj_ScalingButtons, {0, 0, 0});
    setAnchoredXAll(obj_TopBarMovement, kTopBarStartX);
    for (const ObjectRef* item : {&obj_Title, &obj_TruckDetailsUI, &obj_BackBtn, &obj_MoreGames})
        if (*item) setAnchoredX(**item, kLeftItemStartX);
    if (obj_FreeCashBtn) setAnchoredX(*obj_FreeCashBtn, kFreeCashStartX);
}

// Order here is the order on screen. The five single elements wait 1.15 s in total and each list
// item adds 0.15 s; with three list items and no delay, input arrives after 0.4 + 1.15 + 0.45 = 2
// s. Unset elements take no time.
std::vector<PageStep> TruckSelectionHandler::elementSteps() const {
    std::vector<PageStep> steps;
    appendSlides(steps, obj_TopBarMovement, kTopBarSlide);
    appendPopIns(steps, obj_ScalingButtons);
    steps.push_back(slideX(obj_Title, kTitleSlide, kLongWait));
    steps.push_back(slideX(obj_TruckDetailsUI, kDetailsSlide, kLongWait));
    steps.push_back(slideX(obj_BackBtn, kBackSlide));
    steps.push_back(slideX(obj_MoreGames, kMoreGamesSlide));
    steps.push_back(slideX(obj_FreeCashBtn, kFreeCashSlide));
    return steps;
}

std::string TruckSelectionHandler::inspectJson() const {
    const std::string unlocked = StaticVariables::strUnlockedVehicles.get();
    // An unset reference reports false, the same as a hidden control.
    auto visible = [](const ObjectRef& o) { return o && o->activeSelf(); };
    rh::JsonWriter j;
    j.field("iSelectedTruck", iSelectedTruck)
        .field("unlocked", IsTruckUnlocked(unlocked, iSelectedTruck))
        .field("strUnlockedVehicles", unlocked)
        .field("obj_Play", visible(obj_Play))
        .field("obj_lock", visible(obj_lock))
        .field("obj_Buy", visible(obj_Buy))
        .field("obj_VideoToUnlock", visible(obj_VideoToUnlock))
        .field("obj_FbShare", visible(obj_FbShare))
        .field("obj_Prev", visible(obj_Prev))
        .field("obj_Next", visible(obj_Next))
        .field("txt_TruckSpeed", txt_TruckSpeed ? txt_TruckSpeed->text : std::string())
        .field("txt_TruckCapacity", txt_TruckCapacity ? txt_TruckCapacity->text : std::string())
        .field("txt_TruckCost", txt_TruckCost ? txt_TruckCost->text : std::string())
        .field("txt_VideoCount", txt_VideoCount ? txt_VideoCount->text : std::string())
        .field("canvas_BGAlpha", canvas_BG ? canvas_BG->alpha : 0.f)
        .field("transition", guard_.phaseName());
    return j.str();
}
