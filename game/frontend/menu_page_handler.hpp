// The controller of the menu scene. It opens the first page, dispatches every button of the
// menu's pages by (game state, button name), opens and closes one page at a time through the
// page sequences, starts a level, asks the external interface for the services behind buttons
// and acts on what they report back, and keeps the rate, free cash, sound and sign-in buttons in
// step with the services.
//
// The game state is the only input gate: every page change sets it to None and the next page's
// entry animation hands the input on. A press in a state without a section in the button table,
// or of a name its section does not know, only clicks.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/scene/component.hpp"
#include "engine/ui/swipe_selector.hpp"
#include "engine/ui/widgets.hpp"
#include "game/bridge/external_interface_types.hpp"
#include "game/bridge/sign_in_listener.hpp"
#include "game/frontend/level_selection_details.hpp"
#include "game/frontend/page_animation.hpp"
#include "game/state/e_game_state.hpp"

class TruckSelectionHandler;

class MenuPageHandler : public rh::Component, public SignInListener {
  public:
    RH_COMPONENT(MenuPageHandler)

    // Set when created, and when activated while empty; cleared when deactivated.
    static MenuPageHandler* Instance();

    using ObjectRef = page_animation::ObjectRef;

    ObjectRef obj_PlusButton;
    ObjectRef obj_Menu;            // MenuAnimationHandler
    ObjectRef obj_LevelSelection;  // LevelSelectionAnimationHandler, and so on
    ObjectRef obj_Shop;
    ObjectRef obj_DailyBonus;
    ObjectRef obj_TruckSelection;  // TruckSelectionHandler
    ObjectRef obj_FreeCashPage;
    ObjectRef obj_Settings;
    ObjectRef obj_Rate1;
    ObjectRef obj_Rate2;
    eGAMESTATE mPrevState = eGAMESTATE::None;  // page the coin shop returns to
    rh::Ref<rh::UiLabel> txt_SignInText;
    rh::Ref<rh::UiLabel> txt_SoundsText;
    rh::Ref<rh::UiImage> Img_Sound;
    std::string spr_SoundsOn = "sound_on";
    std::string spr_SoundsOff = "sound_off";
    ObjectRef btn_Rate;
    ObjectRef btn_FC_FB, btn_FC_INSTA, btn_FC_TWEET, btn_FC_YOUTUBE;
    std::vector<rh::Ref<LevelDetails>> _lvlObjects;  // index = level number - 1
    rh::Ref<rh::UiLabel> txt_LevelTime;
    rh::Ref<rh::UiLabel> txt_TruckReq;
    // The details' labels and captions, shown once the first refresh has written them (until
    // then the plate stays empty rather than reading "00:00" with no truck).
    rh::Ref<rh::UiOpacityGroup> canvas_LevelDetails;
    rh::Ref<rh::SwipeSelector> _ctrl;
    ObjectRef obj_PlayBtn;
    int currentVal = -1;     // index into _lvlObjects of the level last shown in the details
    int RequiredTruck = -1;  // truck number the level last shown requires
    rh::Ref<rh::UiLabel> txt_RestrictionText;
    ObjectRef obj_Restrction;

    // Whether today's daily bonus is open and unclaimed; asked 3 s after the main menu page
    // starts to open. Empty: the daily bonus page is never offered.
    std::function<bool()> dailyBonusOffer;

    // Button dispatch by the current game state; every press clicks first.
    void onButtonClick(std::string_view btnName);

    // Page sequences: open or close one page after `delay` seconds.
    rh::Sequence ShowMenuPage(float delay);
    rh::Sequence CloseMenuPage(float delay);
    rh::Sequence ShowLevelsPage(float delay);
    rh::Sequence CloseLevelsPage(float delay);
    rh::Sequence ShowTrucksPage(float delay);
    rh::Sequence CloseTrucksPage(float delay);
    rh::Sequence ShowShopPage(float delay);
    rh::Sequence CloseShopPage(float delay);
    rh::Sequence ShowDailyBonusPage(float delay);
    rh::Sequence CloseDailyBonusPage(float delay);
    rh::Sequence ShowFreeCashPage(float delay);
    rh::Sequence CloseFreeCashPage(float delay);
    rh::Sequence ShowSettingsPage(float delay);
    rh::Sequence CloseSettingsPage(float delay);
    rh::Sequence ShowRate1Page(float delay);
    rh::Sequence CloseRate1Page(float delay);
    rh::Sequence ShowRate2Page(float delay);
    rh::Sequence CloseRate2Page(float delay);

    // Shows or hides the shared plus button and its press effect (on its parent).
    void SetPlusButtonState(bool Visibility);
    // Hides the free cash social buttons and the rate button whose service is done.
    void SetSocialButtonVisibility();
    // Sound button icon and label from the stored sound setting.
    void checkForSoundButtons();
    // Details, selection and play button of the centred level, when it has changed.
    void UpdateLevelDetails();
    void ShowRestriction();
    void CloseRestrction();
    void OnSignedInResponse() override;
    void OnSignedOutResponse() override;
    void CheckSignInState();
    // The return handler passed with the requests that report success.
    void OnServiceReturn(eBUTTON_CALL_STATE code);

    static constexpr float kDailyBonusDelay = 3.0f;

    void onCreate() override;
    void onActivate() override;
    void onDeactivate() override;
    void onFirstFrame() override;
    void tick() override;
    void onButton(std::string_view name) override { onButtonClick(name); }
    std::string inspectJson() const override;

    enum class Page { Menu, Levels, Trucks, Shop, DailyBonus, FreeCash, Settings, Rate1, Rate2 };
    struct Step;
    struct ButtonRow;
    struct Section;

  private:
    rh::Sequence ShowPage(Page page, float delay);
    rh::Sequence ClosePage(Page page, float delay);
    void openNow(Page page);
    void closeNow(Page page);
    void beginLeaving(Page page);
    void begin(Page page, bool open, float delay);
    void run(const Step& step);
    static const std::vector<Section>& ButtonTable();

    void startLevel();
    const LevelDetails* levelForPlay() const;
    void returnFromShop();
    void toggleSound();
    void truckBuy();
    void truckNext();
    void truckPrev();
    void payShopVideo();
    void truckVideoPaid();
    void truckShared();
    TruckSelectionHandler* trucks() const;
    bool mainMenuStillOnTop(unsigned visit) const;

    static inline rh::Ref<MenuPageHandler> _instance;
    unsigned menuVisit_ = 0;  // counts main menu openings and closings
    bool reportedBadLevel_ = false;
    bool signedIn_ = false;  // the sign-in label reads Sign Out
    rh::Event<>::Id languageChanged_ = 0;
};
