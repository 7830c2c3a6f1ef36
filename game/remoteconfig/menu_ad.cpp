// The menu advert decision, its download and showing it: operations of ReadXML.
#include "engine/app/local_clock.hpp"
#include "engine/app/settings.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/scene/world.hpp"
#include "game/remoteconfig/installed_packages.hpp"
#include "game/remoteconfig/menu_ad_handler.hpp"
#include "game/remoteconfig/menu_ad_plan.hpp"
#include "game/remoteconfig/package_ids.hpp"
#include "game/remoteconfig/persistent_files.hpp"
#include "game/remoteconfig/read_xml.hpp"
#include "game/state/game_constants.hpp"

// Ends by moving on when there is nothing to show, by showing the picture already on disk, or by
// starting a download. A call while the advert is shown does nothing.
void ReadXML::ShowMenuAd() {
    if (isMenuAdShown) return;
    // The advert belongs to the start-up scene; a run started elsewhere has none to show.
    if (!inStartupScene()) {
        moveOn();
        return;
    }
    MenuAdOffer offer = readMenuAdOffer(xmlDoc, isPortraitGame);
    if (!offer.wanted) {
        if (offer.documentFault) {
            note("menu advert skipped: " + offer.why);
            rh::Log::warning("configuration: " + launchNotes_.back());
        }
        moveOn();
        return;
    }
    menuAdImageURL = offer.imageUrl;
    // A document without a version leaves menuAdVersion as it was, and that value goes into the
    // plan.
    if (offer.version) menuAdVersion = *offer.version;
    menuAdMarketUrl = offer.marketUrl;
    // A game the player already has is not advertised.
    if (packageInstalled(world(), offer.packageId)) {
        moveOn();
        return;
    }
    menuAdImageName = std::string(lastSegment(offer.packageId)) + ".jpg";

    const std::filesystem::path folder = persistentFolder();
    removeOtherPictures(folder, menuAdImageName);
    auto* prefs = world().service<rh::Prefs>();
    const std::string storedVersion =
        prefs ? prefs->getString(GameConstants::MENUAD_VERSION) : std::string();
    // Stays empty when no day is stored, which the plan can tell apart from a stored empty text.
    std::optional<std::string> storedDay;
    if (prefs && prefs->has(GameConstants::MENUAD_DOWNLOADED))
        storedDay = prefs->getString(GameConstants::MENUAD_DOWNLOADED);
    // planMenuAd receives plain values gathered here, and its answers are carried out below: first
    // the old file goes, then the version is stored, then the picture is fetched or shown. Without
    // a Prefs service the stored values are empty and no version is kept.
    MenuAdPlan plan =
        planMenuAd(menuAdVersion, storedVersion, hasRegularFile(folder, menuAdImageName), storedDay,
                   rh::clockOf(world()).today());
    if (plan.dropCached) removeRegularFile(folder, menuAdImageName);
    if (plan.storeVersion && prefs) prefs->setString(GameConstants::MENUAD_VERSION, menuAdVersion);
    note("menu advert " + menuAdImageName + ": " + (plan.download ? "download, " : "cached, ") +
         plan.reason);
    if (plan.download)
        DownloadMenuAd();
    else
        setMenuAd();
}

void ReadXML::DownloadMenuAd() {
    launchStep_ = LaunchStep::MenuAdDownloading;
    auto* downloader = world().service<rh::Downloader>();
    if (!downloader) {
        // Without a downloader this counts as a failed download, so the launch still goes on.
        DownloadFileCompleted(true);
        return;
    }
    menuAdDownload_ = downloader->fetchToFile(menuAdImageURL, persistentFolder() / menuAdImageName);
    // The component may be gone when the download ends; the Ref then gives null and the result is
    // ignored, where a captured `this` would dangle.
    rh::Ref<ReadXML> self(this);
    menuAdDownload_->onFinished = [self](const rh::DownloadResult& r) {
        ReadXML* x = self.get();
        if (!x) return;
        if (!r.ok) x->note("menu advert download failed: " + r.error);
        x->DownloadFileCompleted(!r.ok);
    };
}

// Sets one of two flags and does no more: neither the scene change nor setMenuAd is called from
// here.
void ReadXML::DownloadFileCompleted(bool failed) {
    if (failed)
        shouldLoadNextScene = true;
    else
        isDownloadedMenuAd = true;
}

void ReadXML::setMenuAd() {
    // The picture takes the decoded image's own size (the advert is drawn 338 x 600 in a
    // portrait game and 600 x 372 in a landscape one only until a picture is read into it). It is
    // decoded off the main thread: frames go on meanwhile.
    std::string error = "no picture decoder";
    auto* pictures = world().service<rh::PictureDecodeWorker>();
    auto* settings = world().service<rh::Settings>();
    const rh::DownloadLimits limits =
        settings ? rh::DownloadLimits::fromSettings(*settings) : rh::DownloadLimits{};
    std::optional<std::vector<std::uint8_t>> bytes;
    // The first error text stands when there is no decoder service; otherwise readRegularFile can
    // put its own there. The size limit is the one for downloads, with its defaults when there are
    // no settings.
    if (pictures)
        bytes = readRegularFile(persistentFolder(), menuAdImageName, limits.maxBytes, &error);
    if (!bytes) {
        showMenuAdPicture(nullptr, error);
        return;
    }
    launchStep_ = LaunchStep::MenuAdDecoding;
    // The bytes are moved into the job, and the member holds the job until showMenuAdPicture
    // resets it.
    menuAdDecode_ = pictures->decode(std::move(*bytes));
    rh::Ref<ReadXML> self(this);
    menuAdDecode_->onFinished = [self](const rh::PictureDecodeJob& job) {
        if (ReadXML* x = self.get()) x->showMenuAdPicture(job.picture(), job.error());
    };
}

// Both outcomes of setMenuAd end here: a null picture means failure, with the reason in `error`.
void ReadXML::showMenuAdPicture(const rh::PicturePtr& picture, const std::string& error) {
    menuAdDecode_.reset();
    MenuAdHandler* handler = MenuAdHandler::Instance();
    if (!picture || !handler) {
        // A picture that cannot be shown is no advert: drop it and go on.
        note("menu advert " + menuAdImageName +
             " not shown: " + (picture ? std::string("no advert in this scene") : error));
        rh::Log::warning("configuration: " + launchNotes_.back());
        // A file that gave no picture is deleted, so a later launch does not find it as cached.
        // When just the handler is missing, the picture is good and its file stays.
        if (!picture) removeRegularFile(persistentFolder(), menuAdImageName);
        moveOn();
        return;
    }
    menuAdTexture = picture;
    // From here ShowMenuAd returns at once. This path does not call moveOn, so the launch stays at
    // the advert step.
    isMenuAdShown = true;
    launchStep_ = LaunchStep::MenuAdShown;
    handler->Enable(picture);
}
