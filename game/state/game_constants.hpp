// Names of further preference keys, and the persistent data folder.
#pragma once

#include <string>

struct GameConstants {
    GameConstants() = delete;

    static constexpr const char* GAME_OPENED_FIRST_TIME = "GameOpenedForFirstTime";
    static constexpr const char* INSTALLCOUNT_INCREASE = "CountIncreasedOnInstall";
    static constexpr const char* MENUAD_VERSION = "MenuAdVersion";
    static constexpr const char* MENUAD_DOWNLOADED = "MenuAdDownloadedDay";
    static constexpr const char* RATED = "RatedAlready";
    static constexpr const char* SHARED = "SharedAlready";
    static constexpr const char* LANGUAGE_INDEX = "LanguageIndex";

    // The application's persistent data folder, filled once on first use from the running
    // application's settings (no trailing slash; join file names with "/").
    static const std::string& PERSISTENT_PATH();
};
