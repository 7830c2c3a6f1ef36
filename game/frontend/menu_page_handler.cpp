/*
 * Runs the menu scene from tables: a press is looked up by the current game state and the button's
 * name, and the steps of its row change the state, open and close pages or call services. Page
 * steps go through begin to a sequence that waits and then switches the page's object and starts
 * its animator. The shared game state is the input lock: it is None while pages change, no button
 * section exists for None, and the entry animation sets the page's own state when it is done.
 * Service results come back through OnServiceReturn, and tick follows the level carousel while the
 * level page has the input.
 */
#include "game/frontend/menu_page_handler.hpp"

#include <algorithm>
#include <string>

#include "engine/core/json.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "game/audio/sounds_handler.hpp"
#include "game/bridge/external_interface_handler.hpp"
#include "game/frontend/button_effects.hpp"
#include "game/frontend/level_selection_animation_handler.hpp"
#include "game/frontend/level_selection_view.hpp"
#include "game/frontend/menu_animation_handler.hpp"
#include "game/frontend/truck_selection_handler.hpp"
#include "game/localisation/language_handler.hpp"
#include "game/localisation/text_format.hpp"
#include "game/state/static_variables.hpp"
#include "game/state/stored_checks.hpp"

using Page = MenuPageHandler::Page;
using S = eGAMESTATE;
using B = eBUTTON_CALL_STATE;
using Method = void (MenuPageHandler::*)();

// ------------------------------------------------------------------------- button table types

struct MenuPageHandler::Step {
    // The kind decides which of the fields below run reads: State and PrevState read state, Open
    // and Close read page and delay, the service kinds read code, and Call reads method and delay.
    enum class Kind {
        State,
        PrevState,
        Open,
        Close,
        Service,
        ServiceWithReturn,
        GameServices,
        Call
    };
    Kind kind;
    S state = S::None;
    Page page = Page::Menu;
    float delay = 0;  // Open, Close; Call: a delayed call when positive
    B code = B::None;
    Method method = nullptr;
};

// A row's steps are all started by the press itself, in order. Delays therefore count from the
// press and not from the step before: a close after 0.05 s and an open after 0.03 s overlap.
struct MenuPageHandler::ButtonRow {
    std::string_view name;
    std::vector<Step> steps;
};

// The buttons that act in one game state. The same name may appear in several sections with
// different steps, as "Back" and "Play" do.
struct MenuPageHandler::Section {
    S state;
    bool commonRows;  // "FreeCash" and "MoreGames" act here too
    std::vector<ButtonRow> rows;
};

namespace {

using Step = MenuPageHandler::Step;
using Kind = Step::Kind;

// These builders keep the table short. Fields that a kind does not read get placeholders, so the
// Page::Menu inside a service step has no effect.
Step state(S s) {
    return {Kind::State, s};
}
Step prevState(S s) {
    return {Kind::PrevState, s};
}
Step open(Page p, float delay) {
    return {Kind::Open, S::None, p, delay};
}
Step close(Page p, float delay) {
    return {Kind::Close, S::None, p, delay};
}
Step service(B code) {
    return {Kind::Service, S::None, Page::Menu, 0, code};
}
Step serviceWithReturn(B code) {
    return {Kind::ServiceWithReturn, S::None, Page::Menu, 0, code};
}
Step gameServices(B code) {
    return {Kind::GameServices, S::None, Page::Menu, 0, code};
}
// With the default of 0 the method runs during the press; a positive value hands it to schedule
// instead.
Step call(Method m, float after = 0) {
    return {Kind::Call, S::None, Page::Menu, after, B::None, m};
}

// ---------------------------------------------------------------------------- page table

enum class Animator { MainMenu, Generic, Trucks };
// Unchanged leaves the "+" as the page opened before it had it.
enum class Plus { Shown, Hidden, Unchanged };

// What begin, openNow and closeNow need to know about a page. The object is held as a pointer to
// member, so the table can be constant while the reference itself is read from the handler at the
// time of use.
struct PageEntry {
    Page page;
    const char* name;
    page_animation::ObjectRef MenuPageHandler::*object;
    Animator animator;
    S state;  // handed to the entry animation: the page's own state
    Plus plus;
    bool exitAnimation;  // false: the page vanishes after the close delay
    rh::Sequence (MenuPageHandler::*show)(float);
    rh::Sequence (MenuPageHandler::*close)(float);
};

using M = MenuPageHandler;
// The rows must stand in the order of the Page enum, because entryOf uses the enum's value as the
// index. A new page needs its row at the matching place.
const PageEntry kPages[] = {
    {Page::Menu, "obj_Menu", &M::obj_Menu, Animator::MainMenu, S::Menu, Plus::Shown, true,
     &M::ShowMenuPage, &M::CloseMenuPage},
    {Page::Levels, "obj_LevelSelection", &M::obj_LevelSelection, Animator::Generic,
     S::LevelSelection, Plus::Shown, false, &M::ShowLevelsPage, &M::CloseLevelsPage},
    {Page::Trucks, "obj_TruckSelection", &M::obj_TruckSelection, Animator::Trucks,
     S::VehicleSelection, Plus::Unchanged, true, &M::ShowTrucksPage, &M::CloseTrucksPage},
    {Page::Shop, "obj_Shop", &M::obj_Shop, Animator::Generic, S::Shop, Plus::Hidden, true,
     &M::ShowShopPage, &M::CloseShopPage},
    {Page::DailyBonus, "obj_DailyBonus", &M::obj_DailyBonus, Animator::Generic, S::Menu,
     Plus::Unchanged, true, &M::ShowDailyBonusPage, &M::CloseDailyBonusPage},
    {Page::FreeCash, "obj_FreeCashPage", &M::obj_FreeCashPage, Animator::Generic, S::FreeCash,
     Plus::Hidden, true, &M::ShowFreeCashPage, &M::CloseFreeCashPage},
    {Page::Settings, "obj_Settings", &M::obj_Settings, Animator::Generic, S::Settings,
     Plus::Unchanged, true, &M::ShowSettingsPage, &M::CloseSettingsPage},
    {Page::Rate1, "obj_Rate1", &M::obj_Rate1, Animator::Generic, S::Rate, Plus::Unchanged, true,
     &M::ShowRate1Page, &M::CloseRate1Page},
    {Page::Rate2, "obj_Rate2", &M::obj_Rate2, Animator::Generic, S::Rate, Plus::Unchanged, true,
     &M::ShowRate2Page, &M::CloseRate2Page},
};

// There is no range check and no search: a Page value without a row would read past the table's
// end, and a row out of place would silently open another page.
const PageEntry& entryOf(Page page) {
    return kPages[static_cast<std::size_t>(page)];
}

// Where "Back" on the coin shop goes, by the page that opened it.
struct ShopReturn {
    S from;
    Page page;
    float delay;
};
// One row for each state that a "CoinShop" button stores with prevState. A new way into the shop
// needs a row here too, or returnFromShop falls back to the main menu.
constexpr ShopReturn kShopReturns[] = {
    {S::Menu, Page::Menu, 0.02f},
    {S::VehicleSelection, Page::Trucks, 0.03f},
    {S::LevelSelection, Page::Levels, 0.03f},
    {S::Settings, Page::Settings, 0.03f},
};

// Buttons hidden once their service reports itself done, in the order they are asked.
struct SocialButton {
    // The code is what the service is asked about, and the name is the key under which inspectJson
    // reports the button.
    B code;
    const char* name;
    page_animation::ObjectRef MenuPageHandler::*button;
};
const SocialButton kSocialButtons[] = {
    {B::FreeCash_FB, "btn_FC_FB", &M::btn_FC_FB},
    {B::FreeCash_Insta, "btn_FC_INSTA", &M::btn_FC_INSTA},
    {B::FreeCash_twitter, "btn_FC_TWEET", &M::btn_FC_TWEET},
    {B::FreeCash_Youtube, "btn_FC_YOUTUBE", &M::btn_FC_YOUTUBE},
    {B::Rate, "btn_Rate", &M::btn_Rate},
};

std::string tableText(std::string_view key) {
    return LanguageHandler::GetCurrentLanguageText(key);
}

// The result can be null, so callers test it; without the interface a service button does nothing
// beyond its click sound.
ExternalInterfaceHandler* ext() {
    return ExternalInterfaceHandler::Instance();
}

}  // namespace

// Built on the first call and kept for the program's life, so pointers to its rows stay valid.
// Most page changes set the state to None first, which makes further presses find no section. For
// "Play" on the main menu the menu starts leaving at once and the levels open 0.15 s later. The
// rate popups lie over the main menu, so their closing rows give the state straight back to Menu
// and open no page.
const std::vector<MenuPageHandler::Section>& MenuPageHandler::ButtonTable() {
    // closing is longer than soon and shortly, so in the rows that use it the next page is
    // activated 0.02 to 0.03 s before the old one starts to close, and no empty frame lies between
    // them.
    const float now = 0, shortly = 0.02f, soon = 0.03f, closing = 0.05f;
    static const std::vector<Section> table = {
        {S::Menu,
         true,
         {
             {"Play", {state(S::None), close(Page::Menu, now), open(Page::Levels, 0.15f)}},
             {"Settings", {state(S::None), close(Page::Menu, now), open(Page::Settings, 0.15f)}},
             {"CoinShop",
              {prevState(S::Menu), state(S::None), close(Page::Menu, now),
               open(Page::Shop, 0.15f)}},
             {"SignIn", {gameServices(B::SignIn)}},
             {"LB", {gameServices(B::ShowLeaderboard)}},
             {"Ach", {gameServices(B::ShowAchievement)}},
             {"Rate", {open(Page::Rate1, now)}},
             {"DailyBonusClose", {close(Page::DailyBonus, 0.25f)}},
         }},
        {S::LevelSelection,
         true,
         {
             {"Play", {state(S::None), close(Page::Levels, closing), open(Page::Trucks, soon)}},
             {"CoinShop",
              {prevState(S::LevelSelection), state(S::None), close(Page::Levels, closing),
               open(Page::Shop, soon)}},
             {"Back", {state(S::None), close(Page::Levels, closing), open(Page::Menu, shortly)}},
         }},
        {S::VehicleSelection,
         true,
         {
             {"Play", {call(&M::startLevel)}},
             {"CoinShop",
              {prevState(S::VehicleSelection), state(S::None), close(Page::Trucks, closing),
               open(Page::Shop, soon)}},
             {"Back", {state(S::None), close(Page::Trucks, closing), open(Page::Levels, shortly)}},
             {"Free", {state(S::None), close(Page::Trucks, closing), open(Page::FreeCash, soon)}},
             {"BuyTruck", {call(&M::truckBuy)}},
             {"VideoPurchase", {serviceWithReturn(B::CharacterUnlockVideoAds)}},
             {"SharePurchase", {serviceWithReturn(B::FBShare)}},
             {"Next", {call(&M::truckNext)}},
             {"Prev", {call(&M::truckPrev)}},
             {"OK", {call(&M::CloseRestrction)}},
         }},
        {S::Shop,
         true,
         {
             {"FreeVideo", {serviceWithReturn(B::RewardVideoAds)}},
             {"Back", {state(S::None), close(Page::Shop, closing), call(&M::returnFromShop)}},
         }},
        {S::Settings,
         true,
         {
             {"Back", {state(S::None), close(Page::Settings, closing), open(Page::Menu, shortly)}},
             {"CoinShop",
              {prevState(S::Settings), state(S::None), close(Page::Settings, closing),
               open(Page::Shop, soon)}},
             {"Sounds", {call(&M::toggleSound), call(&M::checkForSoundButtons, 0.1f)}},
         }},
        {S::FreeCash,
         true,
         {
             {"Back",
              {state(S::None), close(Page::FreeCash, closing), open(Page::Trucks, shortly)}},
             {"FreeCashLike", {service(B::FreeCash_FB), call(&M::SetSocialButtonVisibility, 1.0f)}},
             {"FreeCashInsta",
              {service(B::FreeCash_Insta), call(&M::SetSocialButtonVisibility, 1.0f)}},
             {"FreeCashTweet",
              {service(B::FreeCash_twitter), call(&M::SetSocialButtonVisibility, 1.0f)}},
             {"FreeCashYoutube",
              {service(B::FreeCash_Youtube), call(&M::SetSocialButtonVisibility, 1.0f)}},
             {"FreeCashVideo", {serviceWithReturn(B::ShopVideoAds)}},
         }},
        {S::Rate,
         false,
         {
             {"RateYes", {state(S::None), close(Page::Rate1, now), open(Page::Rate2, 0.1f)}},
             {"RateNo", {state(S::Menu), close(Page::Rate1, now)}},
             {"RateNow", {state(S::Menu), close(Page::Rate2, 0.5f), service(B::Rate)}},
             {"RateLater", {state(S::Menu), close(Page::Rate2, now)}},
         }},
    };
    return table;
}

namespace {

// Returns a pointer into the given rows, so they must outlive the use; both callers pass static
// tables. Null means that the name has no row, and with duplicate names the first row wins.
const MenuPageHandler::ButtonRow* findRow(const std::vector<MenuPageHandler::ButtonRow>& rows,
                                          std::string_view name) {
    auto it = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.name == name; });
    return it == rows.end() ? nullptr : &*it;
}

// Asked only after the section's own rows, so a section can give one of these names steps of its
// own.
const std::vector<MenuPageHandler::ButtonRow>& commonRows() {
    static const std::vector<MenuPageHandler::ButtonRow> rows = {
        {"FreeCash", {service(B::CoinVideoAds)}},
        {"MoreGames", {service(B::MoreGames)}},
    };
    return rows;
}

}  // namespace

// ----------------------------------------------------------------------------- lifecycle

MenuPageHandler* MenuPageHandler::Instance() {
    return _instance.get();
}

void MenuPageHandler::onCreate() {
    // Set on creation, so that Instance works for code that runs before this component is
    // activated.
    _instance = rh::Ref<MenuPageHandler>(this);
}

void MenuPageHandler::onActivate() {
    // onDeactivate clears the instance, so a reactivated handler has to register again; it does
    // not push out another one that is registered.
    if (!_instance) _instance = rh::Ref<MenuPageHandler>(this);
    SoundsHandler::ApplyMasterVolume();
    // The labels this code switches take their words from the table: a new language renews them.
    languageChanged_ = LanguageHandler::LanguageChanged.subscribe([this] {
        checkForSoundButtons();
        // The remembered flag picks the caption again without asking the service, which a mere
        // change of language does not call for.
        signedIn_ ? OnSignedInResponse() : OnSignedOutResponse();
    });
}

void MenuPageHandler::onDeactivate() {
    // Only its own registration is cleared: if another handler has registered since, that one
    // stays reachable.
    if (_instance.get() == this) _instance.reset();
    // The subscribed function uses this handler's pointer and labels, so it must not be called
    // after the handler is switched off.
    LanguageHandler::LanguageChanged.unsubscribe(languageChanged_);
}

void MenuPageHandler::onFirstFrame() {
    if (SoundsHandler* sounds = SoundsHandler::Instance())
        sounds->OnChangeBGSound(eBGSoundSource::Menu);
    // The state may still hold a value from the scene before; None keeps presses out until the
    // first page has come in.
    StaticVariables::mGameState = S::None;
    // The level page wins when both flags are set, and the main menu is what remains when neither
    // is.
    const Page first = StaticVariables::b_isShowLevelSelection       ? Page::Levels
                       : StaticVariables::b_isShowCharacterSelection ? Page::Trucks
                                                                     : Page::Menu;
    // The first page takes the same path as any later one, so starting on the main menu also
    // starts the wait for the daily bonus.
    begin(first, true, 0);
    if (ExternalInterfaceHandler* e = ext())
        e->OnAdsRelatedCalls(eADS_STATE::Menu, StaticVariables::iSelectedLevel);
    SetSocialButtonVisibility();
    checkForSoundButtons();
}

void MenuPageHandler::tick() {
    // Only while the level page has the input: during its entry and after a press that leaves it
    // the state is None, and the chosen level stays fixed.
    if (StaticVariables::mGameState == S::LevelSelection) UpdateLevelDetails();
}

// ------------------------------------------------------------------------- button dispatch

void MenuPageHandler::onButtonClick(std::string_view btnName) {
    // Played before the lookup, so a press that is then ignored still clicks.
    if (SoundsHandler* sounds = SoundsHandler::Instance())
        sounds->OnPlayEffect(eEffectSoundSource::Button);
    // Read once before any step runs, since the first step of many rows changes the state.
    const S current = StaticVariables::mGameState;
    const auto& table = ButtonTable();
    auto section = std::find_if(table.begin(), table.end(),
                                [current](const Section& s) { return s.state == current; });
    // This is where presses during a page change end, because None has no section. It also stops a
    // double press from opening two pages.
    if (section == table.end()) return;
    const ButtonRow* row = findRow(section->rows, btnName);
    if (!row && section->commonRows) row = findRow(commonRows(), btnName);
    if (!row) return;
    // The order matters: the shop rows store the return state before they clear the current one,
    // and the sound row toggles before the caption is brought up to date.
    for (const Step& step : row->steps) run(step);
}

// Carries out one step of a row. Nothing here waits: page steps and delayed calls are only
// started, and the next step follows at once.
void MenuPageHandler::run(const Step& step) {
    switch (step.kind) {
        case Kind::State:
            StaticVariables::mGameState = step.state;
            break;
        case Kind::PrevState:
            // Kept until the shop's "Back" button reads it in returnFromShop.
            mPrevState = step.state;
            break;
        case Kind::Open:
            begin(step.page, true, step.delay);
            break;
        case Kind::Close:
            begin(step.page, false, step.delay);
            break;
        case Kind::Service:
            if (ExternalInterfaceHandler* e = ext()) e->OnExternalCallFromGame(step.code);
            break;
        case Kind::ServiceWithReturn:
            // The answer arrives later in OnServiceReturn, which picks the reward by the code it
            // is handed; nothing is paid at this point.
            if (ExternalInterfaceHandler* e = ext())
                e->OnExternalCallFromGame(step.code, ExternalInterfaceHandler::MakeCallBack(
                                                         *this, &MenuPageHandler::OnServiceReturn));
            break;
        case Kind::GameServices:
            if (ExternalInterfaceHandler* e = ext()) e->OnPGSRelatedCalls(step.code, 0);
            break;
        case Kind::Call:
            // "Sounds" shows both cases: toggleSound runs at once and checkForSoundButtons 0.1 s
            // later.
            if (step.delay > 0)
                schedule(step.method, step.delay);
            else
                (this->*step.method)();
            break;
    }
}

void MenuPageHandler::returnFromShop() {
    // If the shop was opened from the level page, mPrevState is LevelSelection and the levels open
    // 0.03 s after the press, while the shop itself starts to close at 0.05 s.
    for (const ShopReturn& r : kShopReturns)
        if (r.from == mPrevState) return begin(r.page, true, r.delay);
    // Every way into the shop sets the return page; should one not, the main menu keeps the
    // input from being lost.
    rh::Log::warning("coin shop: no return page for state " +
                     std::string(gameStateName(mPrevState)) + ", opening the main menu");
    begin(Page::Menu, true, 0.02f);
}

void MenuPageHandler::toggleSound() {
    // With a sounds handler the switch is left to it entirely. The lines below are the way without
    // one: 1 becomes 0, any other value becomes 1, and the volume is applied here.
    if (SoundsHandler* sounds = SoundsHandler::Instance()) return sounds->ChangeSoundState();
    StaticVariables::iSoundStatus = StaticVariables::iSoundStatus == 1 ? 0 : 1;
    SoundsHandler::ApplyMasterVolume();
}

// Prefers the handler on the menu's own truck page and falls back to the registered instance. Both
// can be missing, so the callers test for null.
TruckSelectionHandler* MenuPageHandler::trucks() const {
    if (rh::SceneObject* page = obj_TruckSelection.get())
        if (auto* handler = page->get<TruckSelectionHandler>()) return handler;
    return TruckSelectionHandler::Instance();
}

void MenuPageHandler::truckBuy() {
    if (TruckSelectionHandler* t = trucks()) t->OnBuy();
}
void MenuPageHandler::truckNext() {
    if (TruckSelectionHandler* t = trucks()) t->OnNextClick();
}
void MenuPageHandler::truckPrev() {
    if (TruckSelectionHandler* t = trucks()) t->OnPrevClick();
}

// ---------------------------------------------------------------------------- level start

const LevelDetails* MenuPageHandler::levelForPlay() const {
    // Before any level was centred (the truck page opened first, after a retry) the level
    // about to be played is the kept selection: its requirement applies just the same.
    const int index = currentVal >= 0 ? currentVal : StaticVariables::iSelectedLevel - 1;
    // currentVal counts from 0 and iSelectedLevel from 1, so level 3 is index 2 either way. A
    // stored level of 0, or one beyond the entries, gives null instead of a read outside the list.
    if (index < 0 || index >= static_cast<int>(_lvlObjects.size())) return nullptr;
    return _lvlObjects[static_cast<std::size_t>(index)].get();
}

void MenuPageHandler::startLevel() {
    // With no level centred (the truck page opened first, after a retry) there is no check.
    const int required = currentVal >= 0 ? RequiredTruck : -1;
    // An equal truck is enough: with RequiredTruck 3, truck 2 brings up the popup and truck 3
    // starts the level. The value -1 lets every truck number from -1 up pass.
    if (StaticVariables::iSelectedVehicle < required) {
        ShowRestriction();
        return;
    }
    // Blocks further presses while the scene changes, so the level cannot be started twice.
    StaticVariables::mGameState = S::None;
    // Must be set before the loading scene starts, because the loading page takes the name of the
    // scene to load from here.
    StaticVariables::sSceneToBeLoaded = "RidgeTheme";
    world().loadScene("LoadingPage");
}

// Fills in the popup's text before showing it. The game state stays VehicleSelection, which is
// what lets the "OK" row close it again.
void MenuPageHandler::ShowRestriction() {
    const LevelDetails* level = levelForPlay();
    if (txt_RestrictionText)
        txt_RestrictionText->text = Localization::FormatText(
            tableText("REQUIRED_TRUCK"), {level ? level->truckReqString : std::string()});
    if (obj_Restrction) obj_Restrction->setActive(true);
}

// Reached from the "OK" button and from closeNow when the truck page goes; closing a popup that is
// not up does no harm.
void MenuPageHandler::CloseRestrction() {
    if (obj_Restrction) obj_Restrction->setActive(false);
}

// ---------------------------------------------------------------------------- level page

void MenuPageHandler::UpdateLevelDetails() {
    rh::SwipeSelector* selector = _ctrl.get();
    if (!selector) return;
    const int value = selector->currentValue();
    // Called every frame, so everything below runs only when another entry has reached the centre.
    if (value == currentVal) return;
    const LevelDetails* level = value >= 0 && value < static_cast<int>(_lvlObjects.size())
                                    ? _lvlObjects[static_cast<std::size_t>(value)].get()
                                    : nullptr;
    // Returning before currentVal is stored leaves the last good level selected. The same index
    // then fails again on the next frame, and reportedBadLevel_ keeps the log to a single line.
    if (!level) {
        if (!reportedBadLevel_)
            rh::Log::error("level page: no level entry at carousel index " + std::to_string(value));
        reportedBadLevel_ = true;
        return;
    }
    // The two count differently: carousel index 4 is stored as level 5.
    currentVal = value;
    StaticVariables::iSelectedLevel = value + 1;
    if (txt_LevelTime) txt_LevelTime->text = FormatLevelTime(level->TimeToComplete);
    if (txt_TruckReq) txt_TruckReq->text = ": " + level->truckReqString;
    if (canvas_LevelDetails) canvas_LevelDetails->alpha = 1;
    // Kept for startLevel, which compares it with the chosen truck once the player is on the truck
    // page.
    RequiredTruck = level->truckReq;
    // A locked level gets a dead play button, and this is what keeps the player from going on with
    // it.
    if (obj_PlayBtn) ApplyPlayButtonLook(*obj_PlayBtn, level->locked());
}

// ---------------------------------------------------------------------------- page sequences

void MenuPageHandler::begin(Page page, bool open, float delay) {
    const PageEntry& entry = entryOf(page);
    // The table's member function is called on this handler and returns a sequence, which this
    // handler then owns; the page's own deactivation does not end it.
    startSequence((this->*(open ? entry.show : entry.close))(delay));
}

// The plain way to open a page, used by every page but the main menu, which has more to do
// afterwards.
rh::Sequence MenuPageHandler::ShowPage(Page page, float delay) {
    co_await rh::Wait(delay);
    openNow(page);
}

void MenuPageHandler::beginLeaving(Page page) {
    // Leaving from the press on: what it uncovers may take the input before the page goes.
    if (rh::SceneObject* obj = (this->*entryOf(page).object).get())
        page_animation::setTakesPointer(*obj, false);
}

// The page stops taking the pointer when the sequence starts but stays visible through the delay;
// only then does closeNow animate or hide it.
rh::Sequence MenuPageHandler::ClosePage(Page page, float delay) {
    beginLeaving(page);
    co_await rh::Wait(delay);
    closeNow(page);
}

// Makes a page visible and hands it the input. Each way out must end with a state other than None,
// set either by the animator or here, since None would leave every button dead.
void MenuPageHandler::openNow(Page page) {
    const PageEntry& entry = entryOf(page);
    StaticVariables::mGameState = S::None;
    // Done before the object is looked up, so the "+" follows the page table even if the page's
    // object is not set.
    if (entry.plus != Plus::Unchanged) SetPlusButtonState(entry.plus == Plus::Shown);
    rh::SceneObject* obj = (this->*entry.object).get();
    // Without an object there is nothing to animate, so the page's state is set directly and the
    // buttons of that state still answer.
    if (!obj) {
        rh::Log::error(std::string("menu: ") + entry.name + " is not set");
        StaticVariables::mGameState = entry.state;
        return;
    }
    obj->setActive(true);
    bool animated = false;
    switch (entry.animator) {
        case Animator::MainMenu:
            // This animator takes no state because it always ends in Menu; the others are given
            // the entry's state.
            if (auto* a = obj->get<MenuAnimationHandler>()) {
                startSequence(a->EntryAnimation(0));
                animated = true;
            }
            break;
        case Animator::Generic:
            if (auto* a = obj->get<LevelSelectionAnimationHandler>()) {
                // The state handed over need not be unique to the page: the daily bonus passes
                // Menu, which is why its close button has its row in the Menu section.
                startSequence(a->EntryAnimation(entry.state, 0));
                animated = true;
            }
            break;
        case Animator::Trucks:
            if (auto* a = obj->get<TruckSelectionHandler>()) {
                startSequence(a->EntryAnimation(entry.state, 0));
                animated = true;
            }
            break;
    }
    if (!animated) {
        // A page without its animator still takes the input.
        rh::Log::error(std::string("menu: ") + entry.name + " has no page animator");
        StaticVariables::mGameState = entry.state;
    }
}

// Hides a page, through its exit animation if it has one. The game state is left alone, because
// the next page may already be open and about to set it.
void MenuPageHandler::closeNow(Page page) {
    const PageEntry& entry = entryOf(page);
    // The restriction popup belongs to the truck page: it must not outlive it.
    if (page == Page::Trucks) CloseRestrction();
    rh::SceneObject* obj = (this->*entry.object).get();
    if (!obj) return;
    // The exit animation deactivates the page itself at its end, so these branches return early.
    // The level page, which has none, and a page whose animator is missing go on to the setActive
    // call below.
    if (entry.exitAnimation) {
        switch (entry.animator) {
            case Animator::MainMenu:
                if (auto* a = obj->get<MenuAnimationHandler>())
                    return startSequence(a->ExitAnimation());
                break;
            case Animator::Generic:
                if (auto* a = obj->get<LevelSelectionAnimationHandler>())
                    return startSequence(a->ExitAnimation());
                break;
            case Animator::Trucks:
                if (auto* a = obj->get<TruckSelectionHandler>())
                    return startSequence(a->ExitAnimation());
                break;
        }
    }
    obj->setActive(false);
}

rh::Sequence MenuPageHandler::ShowMenuPage(float delay) {
    co_await rh::Wait(delay);
    openNow(Page::Menu);
    // The number belongs to this visit. Both opening and leaving the main menu raise menuVisit_,
    // so if this visit is 3, leaving makes it 4 and coming back 5, and the older wait below can no
    // longer match.
    const unsigned visit = ++menuVisit_;
    SetSocialButtonVisibility();
    co_await rh::Wait(kDailyBonusDelay);
    // The offer is asked last, only if the menu is still on top, and an unset dailyBonusOffer
    // simply means no bonus page.
    if (mainMenuStillOnTop(visit) && dailyBonusOffer && dailyBonusOffer())
        startSequence(ShowDailyBonusPage(0));
}

bool MenuPageHandler::mainMenuStillOnTop(unsigned visit) const {
    // The bonus page opens over the main menu only: not once the player has left it (it would
    // take the input from the page now open) nor over a popup that is already up.
    auto up = [](const ObjectRef& o) { return o && o->activeSelf(); };
    // The visit number covers leaving the menu, but the rate popups open without raising it, so
    // they are checked by their objects.
    return visit == menuVisit_ && up(obj_Menu) && !up(obj_Rate1) && !up(obj_Rate2) &&
           !up(obj_DailyBonus);
}

// Has no co_await of its own and so is an ordinary function: the count rises at the call, and not
// when the returned sequence first runs.
rh::Sequence MenuPageHandler::CloseMenuPage(float delay) {
    ++menuVisit_;  // from the press on, the main menu is being left
    return ClosePage(Page::Menu, delay);
}

// Does what ClosePage does and then checks the buttons again. "RateNow" calls the rating service
// at the press and closes after 0.5 s, so by then the rate button can be hidden if the service
// reports it done.
rh::Sequence MenuPageHandler::CloseRate2Page(float delay) {
    beginLeaving(Page::Rate2);
    co_await rh::Wait(delay);
    closeNow(Page::Rate2);
    SetSocialButtonVisibility();
}

// The page table needs functions that take only a delay; this one and the short ones below each
// bind one page to ShowPage or ClosePage.
rh::Sequence MenuPageHandler::ShowLevelsPage(float d) {
    return ShowPage(Page::Levels, d);
}
rh::Sequence MenuPageHandler::CloseLevelsPage(float d) {
    return ClosePage(Page::Levels, d);
}
rh::Sequence MenuPageHandler::ShowTrucksPage(float d) {
    return ShowPage(Page::Trucks, d);
}
rh::Sequence MenuPageHandler::CloseTrucksPage(float d) {
    return ClosePage(Page::Trucks, d);
}
rh::Sequence MenuPageHandler::ShowShopPage(float d) {
    return ShowPage(Page::Shop, d);
}
rh::Sequence MenuPageHandler::CloseShopPage(float d) {
    return ClosePage(Page::Shop, d);
}
rh::Sequence MenuPageHandler::ShowDailyBonusPage(float d) {
    return ShowPage(Page::DailyBonus, d);
}
rh::Sequence MenuPageHandler::CloseDailyBonusPage(float d) {
    return ClosePage(Page::DailyBonus, d);
}
rh::Sequence MenuPageHandler::ShowFreeCashPage(float d) {
    return ShowPage(Page::FreeCash, d);
}
rh::Sequence MenuPageHandler::CloseFreeCashPage(float d) {
    return ClosePage(Page::FreeCash, d);
}
rh::Sequence MenuPageHandler::ShowSettingsPage(float d) {
    return ShowPage(Page::Settings, d);
}
rh::Sequence MenuPageHandler::CloseSettingsPage(float d) {
    return ClosePage(Page::Settings, d);
}
rh::Sequence MenuPageHandler::ShowRate1Page(float d) {
    return ShowPage(Page::Rate1, d);
}
rh::Sequence MenuPageHandler::CloseRate1Page(float d) {
    return ClosePage(Page::Rate1, d);
}
rh::Sequence MenuPageHandler::ShowRate2Page(float d) {
    return ShowPage(Page::Rate2, d);
}

// ----------------------------------------------------------------- buttons kept in step

void MenuPageHandler::SetPlusButtonState(bool Visibility) {
    rh::SceneObject* plus = obj_PlusButton.get();
    if (!plus) return;
    plus->setActive(Visibility);
    // The press effect sits on the "+" object's parent, which stays visible, so it is switched off
    // separately; otherwise the parent would still swell under a press with no "+" on it.
    if (rh::SceneObject* parent = plus->parent())
        if (auto* effect = parent->get<ButtonClickAnimation>()) effect->setEnabled(Visibility);
}

// Only ever hides buttons and never brings one back, so it can be called at any time and any
// number of times. Without the interface they all stay as they are.
void MenuPageHandler::SetSocialButtonVisibility() {
    ExternalInterfaceHandler* e = ext();
    if (!e) return;
    for (const SocialButton& s : kSocialButtons)
        if (e->getSocialButtonStatus(s.code))
            if (rh::SceneObject* button = (this->*s.button).get()) button->setActive(false);
}

void MenuPageHandler::checkForSoundButtons() {
    // Only 1 counts as on; any other stored value shows the off picture and caption.
    const bool on = StaticVariables::iSoundStatus == 1;
    if (Img_Sound) Img_Sound->sprite = on ? spr_SoundsOn : spr_SoundsOff;
    if (txt_SoundsText) txt_SoundsText->text = tableText(on ? "SOUND_ON" : "SOUND_OFF");
}

void MenuPageHandler::OnSignedInResponse() {
    signedIn_ = true;
    // The caption names what a press would do next and not the present state: a signed-in player
    // reads the words for signing out.
    if (txt_SignInText) txt_SignInText->text = tableText("SIGN_OUT");
}

void MenuPageHandler::OnSignedOutResponse() {
    signedIn_ = false;
    if (txt_SignInText) txt_SignInText->text = tableText("SIGN_IN");
}

// Asks the service for the state, where the two functions above are told it. Without an interface
// the player counts as signed out.
void MenuPageHandler::CheckSignInState() {
    ExternalInterfaceHandler* e = ext();
    if (e && e->getSocialButtonStatus(B::SignIn))
        OnSignedInResponse();
    else
        OnSignedOutResponse();
}

// -------------------------------------------------------------------------- return handler

void MenuPageHandler::OnServiceReturn(eBUTTON_CALL_STATE code) {
    struct Outcome {
        B code;
        Method action;
    };
    // Both video codes pay the same coins, one from the shop and one from the free cash page. A
    // code without a row earns nothing here and only leads to the button check below.
    static const Outcome kOutcomes[] = {
        {B::RewardVideoAds, &M::payShopVideo},
        {B::ShopVideoAds, &M::payShopVideo},
        {B::CharacterUnlockVideoAds, &M::truckVideoPaid},
        {B::FBShare, &M::truckShared},
    };
    for (const Outcome& o : kOutcomes)
        if (o.code == code) (this->*o.action)();
    // Done for every code, since any finished service may be one whose button should now go.
    SetSocialButtonVisibility();
}

void MenuPageHandler::payShopVideo() {
    const int amount = StaticVariables::iCoin_ShopVideo;
    // The coins are booked before the message, so they are paid even when there is no interface to
    // show it.
    StaticVariables::iTotalCoins = saturatingAdd(StaticVariables::iTotalCoins, amount);
    if (ExternalInterfaceHandler* e = ext())
        e->ShowToastMsg(
            Localization::FormatText(tableText("VIDEO_COINS_ADDED"), {std::to_string(amount)}));
}

// The unlocking is left to the truck handler; if none is found, the result is dropped.
void MenuPageHandler::truckVideoPaid() {
    if (TruckSelectionHandler* t = trucks()) t->OnWatchVideoSuccess();
}

void MenuPageHandler::truckShared() {
    if (TruckSelectionHandler* t = trucks()) t->onShareSuccess();
}

// ---------------------------------------------------------------------------------- inspect

std::string MenuPageHandler::inspectJson() const {
    // References that are not set read as false or as empty text, so the report also works in a
    // scene that has only some of the pages. activeSelf is the object's own switch and ignores its
    // parents.
    auto active = [](const ObjectRef& o) { return o && o->activeSelf(); };
    auto text = [](const rh::Ref<rh::UiLabel>& l) { return l ? l->text : std::string(); };
    rh::JsonWriter pages;
    // The names come from the page and button tables, so a row added there appears in the report
    // without a change here.
    for (const PageEntry& p : kPages) pages.field(p.name, active(this->*p.object));
    rh::JsonWriter social;
    for (const SocialButton& s : kSocialButtons) social.field(s.name, active(this->*s.button));
    rh::JsonWriter j;
    j.field("mGameState", std::string(gameStateName(StaticVariables::mGameState)))
        .field("mPrevState", std::string(gameStateName(mPrevState)))
        .raw("pages", pages.str())
        .field("obj_PlusButton", active(obj_PlusButton))
        .field("currentVal", currentVal)
        .field("RequiredTruck", RequiredTruck)
        .field("levelEntries", static_cast<int>(_lvlObjects.size()))
        .field("_ctrl", _ctrl ? _ctrl->currentValue() : -1)
        .field("txt_LevelTime", text(txt_LevelTime))
        .field("txt_TruckReq", text(txt_TruckReq))
        .field("obj_Restrction", active(obj_Restrction))
        .field("txt_RestrictionText", text(txt_RestrictionText))
        .field("txt_SignInText", text(txt_SignInText))
        .field("txt_SoundsText", text(txt_SoundsText))
        .field("Img_Sound", Img_Sound ? Img_Sound->sprite : std::string())
        .raw("socialButtons", social.str());
    return j.str();
}
