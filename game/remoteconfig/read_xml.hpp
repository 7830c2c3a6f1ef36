// The remote configuration: the document fetched at start-up (primary address, backup address,
// shipped copy), its values, and the launch flow that follows reading it (the menu advert, then
// the next scene). A base of the ads manager; every field lives on that one surviving object.
#pragma once

#include <pugixml.hpp>

#include <string>
#include <utility>
#include <vector>

#include "engine/render/picture.hpp"
#include "engine/scene/sequence.hpp"
#include "game/remoteconfig/ad_ids.hpp"

class ReadXML : public AdIDs {
  public:
    static inline pugi::xml_document xmlDoc;  // the parsed configuration document

    bool isMenuAdShown = false;  // at most one menu advert per start
    rh::PicturePtr menuAdTexture;
    std::string menuAdMarketUrl;
    std::string moreGamesPopupImageLocation;
    // The more-games list in document order: package id -> coins for installing it.
    std::vector<std::pair<std::string, int>> moreGamesPopupBundleIdsValues;
    rh::PicturePtr moreGamesPopupTexture;
    std::string currentPackageMoreGame;
    std::string admobPlacementsInfo;
    std::string otherAdsPlacementsInfo;
    static constexpr const char* DOWNLOADED_GAMES = "DownloadedMoreGames";
    std::vector<int> rateLevels;
    std::vector<int> shareLevels;
    std::string rateMessage, shareMessage;
    int rateBonus = 0, shareBonus = 0;
    bool isPrismVideoOnTop = false;
    std::string menuAdImageURL;
    std::string menuAdImageName;
    bool shouldLoadNextScene = false;  // the menu advert download failed: move on
    bool isDownloadedMenuAd = false;   // the menu advert download succeeded: show it
    std::string menuAdVersion;

    // The loading sequence: one frame, then the network or the shipped copy, then reading.
    rh::Sequence LoadXMLData();
    void LoadLocalXML();
    void ReadDataToVariables();
    bool IsInternetAvailable() const;
    // Waits, then loads nextSceneName (only while the start-up scene is the active one).
    rh::Sequence LoadNextLevel(float waitTime);

    // The menu advert (shown in the start-up scene before moving on).
    void ShowMenuAd();
    void DownloadMenuAd();
    void DownloadFileCompleted(bool failed);
    void setMenuAd();
    // Picks the first listed game not yet installed through the offer and fetches its picture.
    rh::Sequence SaveMoreGameDetails();

    // Acts on the two flags the menu advert download sets.
    void tick() override;
};
