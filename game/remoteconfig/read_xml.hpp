// The remote configuration: the document fetched at start-up (primary address, backup address,
// shipped copy), its values, and the launch flow that follows reading it (the menu advert, then
// the next scene). A base of the ads manager; every field lives on that one surviving object.
//
// The launch flow moves to the next scene only while the start-up scene is the active one: a run
// that starts in another scene reads the configuration and stays where it is.
#pragma once

#include <pugixml.hpp>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/downloader.hpp"
#include "engine/render/picture.hpp"
#include "engine/render/picture_decode_worker.hpp"
#include "engine/scene/sequence.hpp"
#include "game/remoteconfig/ad_ids.hpp"
#include "game/remoteconfig/config_document.hpp"

class ReadXML : public AdIDs {
  public:
    static constexpr const char* kStartupScene = "Startup";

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
    // The shipped copy into xmlDoc; a missing or malformed one leaves xmlDoc empty.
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

    // Runs `change` on the fields now when the document has been read, else right after it is,
    // so that the document does not overwrite it (the console's `ads set` early in a run).
    void ChangeAfterReading(std::function<void(ReadXML&)> change);

    // --- what the console and the tests observe of the launch flow ---------------------------
    enum class LaunchStep {
        Created,
        Waiting,            // the one frame before anything is fetched
        Downloading,        // the primary or the backup address
        Reading,            // the document (downloaded or shipped) into the fields
        MenuAdDownloading,  // the menu advert picture
        MenuAdDecoding,     // the menu advert picture, off the main thread
        MenuAdShown,        // until it is closed or tapped
        MovingOn,           // waiting nextSceneLoadingDelay
        Done
    };
    static const char* launchStepName(LaunchStep step);
    LaunchStep launchStep() const { return launchStep_; }
    // Where the document came from ("primary", "backup", "shipped"); empty before reading.
    const std::string& configSource() const { return configSource_; }
    const ConfigReadReport& readReport() const { return readReport_; }
    // One line per failed fetch or skipped advert of this run, for the console.
    const std::vector<std::string>& launchNotes() const { return launchNotes_; }
    std::filesystem::path persistentFolder() const;

  private:
    void note(std::string text);
    // Parses a downloaded document into xmlDoc; false (xmlDoc empty) when it is not one.
    bool parseDownloaded(const std::string& text, const std::string& which);
    void loadExitPage();
    // The end of setMenuAd, once the picture is decoded: shows it, or drops it and moves on.
    void showMenuAdPicture(const rh::PicturePtr& picture, const std::string& error);
    // The end of SaveMoreGameDetails run `run`, once its picture is decoded (or failed).
    void moreGamesPictureDecoded(int run, const rh::PicturePtr& picture, const std::string& error);
    void moveOn();  // LoadNextLevel with nextSceneLoadingDelay
    bool inStartupScene() const;

    LaunchStep launchStep_ = LaunchStep::Created;
    std::string configSource_;
    ConfigReadReport readReport_;
    std::vector<std::string> launchNotes_;
    rh::DownloadPtr menuAdDownload_;
    rh::PictureDecodeJobPtr menuAdDecode_, moreGamesDecode_;
    int moreGamesRun_ = 0;  // a newer SaveMoreGameDetails makes an older one's picture stale
    bool fieldsRead_ = false;
    std::vector<std::function<void(ReadXML&)>> changesAfterReading_;
};
