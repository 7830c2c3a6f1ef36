/*
 * Puts the plain fields back to the values their initialisers in the header give, so the two lists
 * must change together; the preferences store itself is not touched.
 */
#include "game/state/static_variables.hpp"

#include "game/state/stored_checks.hpp"

void StaticVariables::resetPlainFields() {
    sSceneToBeLoaded = "MenuScene";
    mGameState = eGAMESTATE::GamePlay;
    iSelectedLevel = 1;
    iTotalLevels = 15;
    strVehiclesUnlocked = "GRVL_VehiclesUnlocked";
    str_SoundStatus = "GRVL_Sound";
    strUnlockedLevels = "GRVL_UnlockedLevels";
    strSelectedVehicle = "GRVL_SelectedVehicles";
    strCoinCount = "GRVL_CoinCount";
    b_isShowLevelSelection = false;
    b_isShowCharacterSelection = false;
    iCoin_ShopVideo = 1000;
    forgetStoredValueReports();
}
