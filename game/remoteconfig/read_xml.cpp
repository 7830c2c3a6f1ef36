/*
 * Loads the configuration at start-up and steers the launch up to the next scene. LoadXMLData
 * tries the primary address, the backup and then the shipped copy, leaving the parsed document in
 * xmlDoc. ReadDataToVariables copies it into the fields and starts what depends on them: the exit
 * page, the menu advert and the more-games offer. The advert's download reports back through two
 * flags that tick acts on. launchStep_ follows the progress, and launchNotes_ collects the reasons
 * for detours.
 */
#include "game/remoteconfig/read_xml.hpp"

#include <cmath>

#include "engine/app/app_info.hpp"
#include "engine/app/local_clock.hpp"
#include "engine/app/network_status.hpp"
#include "engine/assets/assets.hpp"
#include "engine/core/log.hpp"
#include "engine/net/url_text.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/scene/world.hpp"
#include "game/bridge/brindle_lib_handler.hpp"
#include "game/remoteconfig/menu_ad_plan.hpp"
#include "game/remoteconfig/persistent_files.hpp"
#include "game/remoteconfig/webview_handler.hpp"
#include "game/state/game_constants.hpp"

const char* ReadXML::launchStepName(LaunchStep step) {
    switch (step) {
        case LaunchStep::Created:
            return "created";
        case LaunchStep::Waiting:
            return "waiting";
        case LaunchStep::Downloading:
            return "downloading";
        case LaunchStep::Reading:
            return "reading";
        case LaunchStep::MenuAdDownloading:
            return "menu advert downloading";
        case LaunchStep::MenuAdDecoding:
            return "menu advert decoding";
        case LaunchStep::MenuAdShown:
            return "menu advert shown";
        case LaunchStep::MovingOn:
            return "moving on";
        case LaunchStep::Done:
            return "done";
    }
    return "?";
}

std::filesystem::path ReadXML::persistentFolder() const {
    auto* app = world().service<rh::AppInfo>();
    return app ? app->persistentDataPath : std::filesystem::path();
}

void ReadXML::note(std::string text) {
    launchNotes_.push_back(std::move(text));
}

bool ReadXML::IsInternetAvailable() const {
    auto* network = world().service<rh::NetworkStatus>();
    // Without the network service the machine's own state is asked.
    return network ? network->available() : rh::machineHasNetwork();
}

bool ReadXML::inStartupScene() const {
    return world().activeScene() == kStartupScene;
}

rh::Sequence ReadXML::LoadXMLData() {
    launchStep_ = LaunchStep::Waiting;
    co_await rh::Wait(0);
    if (!IsInternetAvailable()) {
        note("no network: the shipped document is read");
    } else {
        // Each address is tried once; every transfer ends within its own time limits.
        const std::pair<std::string, std::string> addresses[] = {{xmlUrl, "primary"},
                                                                 {backupURL, "backup"}};
        for (const auto& [url, which] : addresses) {
            auto* downloader = world().service<rh::Downloader>();
            if (url.empty() || !downloader) continue;  // no address: no request
            launchStep_ = LaunchStep::Downloading;
            rh::DownloadPtr d = downloader->fetch(url);
            auto finished = [d] { return d->finished(); };
            co_await rh::WaitUntil(finished);
            if (!d->result().ok) {
                note("the " + which + " document " + rh::printable(url) +
                     " failed: " + d->result().error);
                rh::Log::warning("configuration: " + launchNotes_.back());
                // On to the backup address; when that fails as well, the loop ends and the shipped
                // copy is read.
                continue;
            }
            if (parseDownloaded(d->result().body, which)) {
                configSource_ = which;
                ReadDataToVariables();
                // The first usable document wins: neither the remaining address nor the shipped
                // copy is touched.
                co_return;
            }
        }
    }
    // Reports no failure: if the shipped copy can't be used, xmlDoc is empty and the reading below
    // still runs, so the launch moves on.
    LoadLocalXML();
    configSource_ = "shipped";
    ReadDataToVariables();
}

bool ReadXML::parseDownloaded(const std::string& text, const std::string& which) {
    xmlDoc.reset();
    pugi::xml_parse_result r = xmlDoc.load_buffer(text.data(), text.size());
    // Parsing without an error is not enough, since well-formed XML can have some other root. An
    // empty `problem` means both tests passed.
    std::string problem;
    if (!r)
        problem =
            std::string(r.description()) + " at line " + std::to_string(lineAt(text, r.offset));
    else if (!configRoot(xmlDoc))
        problem = "its root element is not gameconfigs";
    if (problem.empty()) return true;
    // Text that is no configuration document (a portal page, garbage) counts as a failed fetch.
    xmlDoc.reset();
    note("the " + which + " document is not a configuration document: " + problem);
    rh::Log::warning("configuration: " + launchNotes_.back());
    return false;
}

void ReadXML::LoadLocalXML() {
    xmlDoc.reset();
    // The name may be set with or without its extension: "config.xml" is cut to "config" here, so
    // that adding ".xml" below doesn't ask for "config.xml.xml".
    if (localXmlFileName.size() >= 4 && localXmlFileName.ends_with(".xml"))
        localXmlFileName.resize(localXmlFileName.size() - 4);
    // Stands as the logged reason when there is no Assets service to ask.
    std::string error = "no content folder";
    auto* assets = world().service<rh::Assets>();
    auto text = assets ? assets->readText(localXmlFileName + ".xml", &error) : std::nullopt;
    if (!text) {
        rh::Log::error("Exception : " + error);
        return;
    }
    pugi::xml_parse_result r = xmlDoc.load_buffer(text->data(), text->size());
    if (r) return;
    const std::string fault =
        std::string(r.description()) + " at line " + std::to_string(lineAt(*text, r.offset));
    rh::Log::error("Xml Exception : " + fault);
    // What parsed before the fault is not trusted: a copy cut off after gdetails would set
    // placements from a broken file. The reading goes on from an empty document.
    xmlDoc.reset();
    note("the shipped document is malformed (" + fault + "): read as empty");
}

void ReadXML::ReadDataToVariables() {
    launchStep_ = LaunchStep::Reading;
    readReport_ = ReadConfigFields(xmlDoc, *this);
    // Set before the queued changes run: a change that itself calls ChangeAfterReading is then
    // applied at once, instead of growing the vector while it is being walked.
    fieldsRead_ = true;
    // Applied after the document's values, so they win over them, and before the exit page, the
    // advert and the offer use the fields.
    for (auto& change : changesAfterReading_) change(*this);
    changesAfterReading_.clear();
    for (const std::string& w : readReport_.warnings) rh::Log::warning("configuration: " + w);
    if (!readReport_.complete()) {
        // A reading that stops partway is not undone: the values read before that step stay in
        // force.
        note("reading stopped at step " + std::to_string(readReport_.stoppedAt) + ": " +
             readReport_.error);
        rh::Log::warning("configuration: " + launchNotes_.back() +
                         "; the later values keep their settings");
    }
    if (readReport_.completed(6) && !exitPageUrl.empty()) loadExitPage();
    // The menu advert's inputs are read at its decision, the last step: a reading that stopped
    // earlier moves on without it. The more-games offer needs only its own steps.
    if (readReport_.complete())
        ShowMenuAd();
    else
        moveOn();
    if (readReport_.completed(4)) startSequence(SaveMoreGameDetails());
}

void ReadXML::ChangeAfterReading(std::function<void(ReadXML&)> change) {
    if (fieldsRead_)
        change(*this);
    else
        changesAfterReading_.push_back(std::move(change));
}

void ReadXML::loadExitPage() {
    std::string why;
    // An address that can't be fetched is logged and skipped, which leaves exitPageLoaded as it
    // was and doesn't hold up the launch.
    if (!rh::isFetchableUrl(exitPageUrl, &why)) {
        rh::Log::warning("configuration: exit page " + rh::printable(exitPageUrl) +
                         " not loaded: " + why);
        return;
    }
    BrindleLibHandler* lib = BrindleLibHandler::Instance();
    if (!lib) return;
    lib->LoadWebview();
    // Marked only after the helper has been told to load, so the flag is not set when there is no
    // helper.
    if (WebviewHandler* web = WebviewHandler::Instance()) web->exitPageLoaded = true;
}

void ReadXML::moveOn() {
    startSequence(LoadNextLevel(nextSceneLoadingDelay));
}

rh::Sequence ReadXML::LoadNextLevel(float waitTime) {
    // A call after the launch has finished keeps Done, rather than reporting the launch as under
    // way again.
    if (launchStep_ != LaunchStep::Done) launchStep_ = LaunchStep::MovingOn;
    // A delay of 1.5 is used as it is; a negative, infinite or NaN value becomes 0.
    co_await rh::Wait(std::isfinite(waitTime) && waitTime > 0 ? waitTime : 0);
    // Checked after the wait, because another scene may have become active in the meantime.
    if (inStartupScene()) world().loadScene(nextSceneName);
    launchStep_ = LaunchStep::Done;
}

// Each flag is cleared before it is acted on, so one download result is handled once. Failure is
// looked at first; if both flags were set, the success would wait for the next tick.
void ReadXML::tick() {
    if (shouldLoadNextScene) {
        shouldLoadNextScene = false;
        // Removes whatever lies under the advert's name, so that a failed download leaves no file
        // to be taken for a cached picture.
        removeRegularFile(persistentFolder(), menuAdImageName);
        moveOn();
    } else if (isDownloadedMenuAd) {
        isDownloadedMenuAd = false;
        // The day is stored only for a successful download, since planMenuAd judges the age of the
        // cached picture by it.
        if (auto* prefs = world().service<rh::Prefs>())
            prefs->setString(GameConstants::MENUAD_DOWNLOADED,
                             menuAdDayText(rh::clockOf(world()).today()));
        setMenuAd();
    }
}
