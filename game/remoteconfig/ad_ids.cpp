/*
 * Copies the "adids" settings into the record. Each scalar field passes its present value as the
 * default, so an absent attribute changes nothing, while a given list of achievement ids replaces
 * the old one as a whole.
 */
#include "game/remoteconfig/ad_ids.hpp"

#include "engine/app/settings.hpp"

void AdIDs::LoadAdIDs(const rh::Settings& s) {
    auto text = [&](const char* name, std::string& field) {
        field = s.getString(std::string("adids.") + name, field);
    };
    text("xmlUrl", xmlUrl);
    text("backupURL", backupURL);
    text("localXmlFileName", localXmlFileName);
    isPortraitGame = s.getBool("adids.isPortraitGame", isPortraitGame);
    text("nextSceneName", nextSceneName);
    nextSceneLoadingDelay = s.getFloat("adids.nextSceneLoadingDelay", nextSceneLoadingDelay);
    text("moreGamesPackage", moreGamesPackage);
    levelCompleteAdDelay = s.getFloat("adids.levelCompleteAdDelay", levelCompleteAdDelay);
    levelFailAdDelay = s.getFloat("adids.levelFailAdDelay", levelFailAdDelay);
    text("exitPageUrl", exitPageUrl);
    adtoAdDelay = s.getInt("adids.adtoAdDelay", adtoAdDelay);
    text("shareFBUrl", shareFBUrl);
    text("shareIconUrl", shareIconUrl);
    text("shareGPlusUrl", shareGPlusUrl);
    text("shareTwitterUrl", shareTwitterUrl);
    text("shareWhatsappUrl", shareWhatsappUrl);
    text("admobIntersitialID", admobIntersitialID);
    text("admobVideoID", admobVideoID);
    text("prismVideoAdID", prismVideoAdID);
    text("vungleVideoID", vungleVideoID);
    text("leaderBoardID", leaderBoardID);
    // An absent value keeps the present list; a value that is there but empty clears it.
    if (auto ids = s.raw("adids.achievementIDs")) {
        achievementIDs.clear();
        std::size_t start = 0;
        // `<=` allows one more pass after a final comma, so "a,b," gives "a", "b" and an empty id,
        // while "a,b" ends with start one past the size. The test for empty keeps an empty value
        // from yielding one empty id. Spaces around an id are kept.
        while (start <= ids->size() && !ids->empty()) {
            std::size_t comma = ids->find(',', start);
            if (comma == std::string::npos) comma = ids->size();
            achievementIDs.push_back(ids->substr(start, comma - start));
            start = comma + 1;
        }
    }
    text("onesignalAppId", onesignalAppId);
    IsTurnOffAdSetup = s.getBool("adids.IsTurnOffAdSetup", IsTurnOffAdSetup);
}
