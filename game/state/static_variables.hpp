// The game's process-wide state: plain fields kept for the life of the process (across scene
// loads, never saved) and the stored values over the preferences store, so that no other code
// spells their keys. Only the main thread touches it.
#pragma once

#include <string>

#include "game/state/e_game_state.hpp"
#include "game/state/stored_value.hpp"

struct StaticVariables {
    StaticVariables() = delete;

    static inline std::string sSceneToBeLoaded = "MenuScene";
    static inline eGAMESTATE mGameState = eGAMESTATE::GamePlay;
    static inline int iSelectedLevel = 1;
    static inline int iTotalLevels = 15;
    static inline std::string strVehiclesUnlocked = "GRVL_VehiclesUnlocked";
    static inline std::string str_SoundStatus = "GRVL_Sound";
    static inline std::string strUnlockedLevels = "GRVL_UnlockedLevels";
    static inline std::string strSelectedVehicle = "GRVL_SelectedVehicles";
    static inline std::string strCoinCount = "GRVL_CoinCount";
    static inline bool b_isShowLevelSelection = false;
    static inline bool b_isShowCharacterSelection = false;
    static inline int iCoin_ShopVideo = 1000;

    // Stored values: read through on every get, written at once on every set. The unlocked
    // levels read as 1 to the number of levels that exist.
    static constexpr int kLevelsThatExist = 15;
    static constexpr StoredInt iSoundStatus{"GRVL_Sound", 1};
    static constexpr StoredInt iUnlockedLevels{"GRVL_UnlockedLevels", 1, 1, kLevelsThatExist};
    static constexpr StoredInt iSelectedVehicle{"GRVL_SelectedVehicles", 1};
    static constexpr StoredInt iTotalCoins{"GRVL_CoinCount", 100};
    static constexpr StoredString strUnlockedVehicles{
        "GRVL_VehiclesUnlocked", "10000",
        [](const std::string& s) {
            return s.size() >= 5 && s[0] == '1' && s.find_first_not_of("01") == std::string::npos;
        },
        "truck 1 and the trucks marked 1"};
    // The last level unlocks nothing, so its completion is kept on its own (1 once done) for the
    // star on its card.
    static constexpr StoredInt iFinalLevelCompleted{"RH_FinalLevelCompleted", 0, 0, 1};

    // Puts the plain fields back to their process-start values (a new process, for tests),
    // and reports odd stored values again.
    static void resetPlainFields();
};
