// The editor-set configuration record: addresses of the configuration document, the start-up
// flow's next scene, advert unit ids and the defaults of the values the document can change.
// Its values come from the settings file (group "adids", one attribute per field, same names),
// read when the ads manager is created.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.hpp"

namespace rh {
class Settings;
}

class AdIDs : public rh::Component {
  public:
    std::string xmlUrl;            // primary address of the configuration document; empty: none
    std::string backupURL;         // tried when the primary fails; empty: none
    std::string localXmlFileName;  // shipped copy; a trailing ".xml" is dropped before use
    bool isPortraitGame = false;
    std::string nextSceneName;
    float nextSceneLoadingDelay = 0.5f;
    std::string moreGamesPackage;
    float levelCompleteAdDelay = 0;
    float levelFailAdDelay = 0;
    std::string exitPageUrl;
    int adtoAdDelay = 0;
    std::string shareFBUrl, shareIconUrl, shareGPlusUrl, shareTwitterUrl, shareWhatsappUrl;
    std::string admobIntersitialID, admobVideoID, prismVideoAdID, vungleVideoID;
    std::string leaderBoardID;
    std::vector<std::string> achievementIDs;
    std::string onesignalAppId;
    bool IsTurnOffAdSetup = false;

    // Fills every field from the settings' "adids" group; a field without a value keeps its
    // initial value. achievementIDs is one value with the ids separated by ",".
    void LoadAdIDs(const rh::Settings& settings);
};
