// The console's remote configuration commands: the network view, application pause and resume,
// marking a package as installed, waiting for the launch flow, and the `dump` sections of the
// configuration, the launch flow and the persistent data folder.
#include <algorithm>
#include <filesystem>

#include "app/console/console.hpp"
#include "app/game_app.hpp"
#include "engine/app/network_status.hpp"
#include "engine/core/json.hpp"
#include "engine/net/downloader.hpp"
#include "engine/net/url_text.hpp"
#include "game/ads/ads_manager.hpp"
#include "game/remoteconfig/installed_packages.hpp"
#include "game/remoteconfig/package_ids.hpp"

namespace {

// In seconds of the world's unscaled time; used when wait-launch gets no argument.
constexpr double kDefaultWaitBound = 60.0;

// Returns finished JSON text, so callers add it to a JsonWriter with raw. An empty list gives
// "[]".
std::string quotedList(const std::vector<std::string>& items) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) out += (i ? "," : "") + rh::jsonQuote(items[i]);
    return out + "]";
}

// {5, 10} becomes "[5,10]", with the numbers unquoted.
std::string intList(const std::vector<int>& items) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) out += (i ? "," : "") + std::to_string(items[i]);
    return out + "]";
}

// An absent picture shows as JSON null; a loaded one is described by its size alone.
std::string pictureJson(const rh::PicturePtr& p) {
    if (!p) return "null";
    rh::JsonWriter j;
    j.field("width", p->width).field("height", p->height);
    return j.str();
}

bool network(ConsoleCall& c) {
    if (!c.need(1, "network on|off|auto")) return false;
    auto* status = c.app.world().service<rh::NetworkStatus>();
    if (!status) return c.fail("network: no network service in this run");
    const std::string& v = c.args[1];
    // on and off force a state, while the empty optional passed for auto takes the forced state
    // away again.
    if (v == "on" || v == "off")
        status->force(v == "on");
    else if (v == "auto")
        status->force(std::nullopt);
    else
        return c.fail("network needs on, off or auto, got '" + v + "'");
    // The state is read back from the service, so "network auto" is answered with on or off and
    // not with the word typed.
    c.out << "ok network " << (status->available() ? "on" : "off") << "\n";
    return true;
}

bool app(ConsoleCall& c) {
    if (!c.need(1, "app pause|resume")) return false;
    const std::string& v = c.args[1];
    // Any other word is refused here, which is why the lines below may treat whatever is not
    // "pause" as resume.
    if (v != "pause" && v != "resume") return c.fail("app needs pause or resume, got '" + v + "'");
    c.app.world().setApplicationPaused(v == "pause");
    c.out << "ok app " << (v == "pause" ? "paused" : "resumed") << "\n";
    return true;
}

bool installed(ConsoleCall& c) {
    if (!c.need(1, "installed PACKAGE")) return false;
    // The id is checked before it is marked. A refused text passes through printable before it is
    // shown, while an accepted one is echoed as it stands.
    if (!isReverseDomainId(c.args[1]))
        return c.fail("installed needs a package id such as com.brindle.road, got '" +
                      rh::printable(c.args[1]) + "'");
    markInstalled(c.app.settings(), c.args[1]);
    c.out << "ok installed " << c.args[1] << "\n";
    return true;
}

// Two steps end the wait: the flow is done, or the menu advert is up. Without the second,
// wait-launch would run on for as long as the advert stays on screen.
bool launchSettled(const AdsManager& ads) {
    auto step = ads.launchStep();
    return step == ReadXML::LaunchStep::Done || step == ReadXML::LaunchStep::MenuAdShown;
}

bool waitLaunch(ConsoleCall& c) {
    if (c.args.size() > 2) return c.fail("usage: wait-launch [MAX_SECONDS]");
    double bound = kDefaultWaitBound;
    // Written as !(bound > 0) so that NaN is refused along with zero and negative numbers, since
    // any ordered comparison with NaN is false.
    if (c.args.size() == 2 && (!parseConsoleNumber(c.args[1], bound) || !(bound > 0)))
        return c.fail("wait-launch bound must be a positive number of seconds");
    rh::World& world = c.app.world();
    // The wait is measured from this moment, not from the start of the game, and in unscaled time,
    // so that the game's time scale does not stretch the bound.
    const double start = world.time().unscaledTime;
    while (true) {
        // Asked for anew in each round, so that no pointer to the manager is held across a frame,
        // in which the game may change scenes.
        AdsManager* ads = AdsManager::Instance();
        if (!ads) return c.fail("wait-launch: no ads manager in this run");
        // Tested before the bound: a flow that is already settled succeeds without running a
        // frame, and so does one that settles on the last frame allowed.
        if (launchSettled(*ads)) break;
        // The 1e-6 absorbs rounding in the summed frame times: with a bound of 2, an elapsed
        // 1.9999995 already counts as 2 instead of costing one more frame. A quit request ends the
        // wait as well, since otherwise the loop would keep running frames after the game was
        // asked to stop.
        if (world.time().unscaledTime - start + 1e-6 >= bound || c.app.quitRequested())
            return c.fail(std::string("the launch flow is still ") +
                          ReadXML::launchStepName(ads->launchStep()) + " after " +
                          rh::jsonNumber(bound) + " s");
        c.app.frame();
    }
    // The loop's own pointer is out of scope here. No frame has run since the manager was last
    // tested, so this one can be used without a check.
    AdsManager* ads = AdsManager::Instance();
    c.out << "ok launch " << ReadXML::launchStepName(ads->launchStep()) << " in scene "
          << world.activeScene() << " at frame " << world.time().frame << "\n";
    return true;
}

// Shows the fields as the manager holds them at this moment, so values changed with "ads set"
// appear here too. Without a manager the whole section is JSON null.
std::string configJson(GameApp&) {
    AdsManager* a = AdsManager::Instance();
    if (!a) return "null";
    // Each pair becomes an object with packageID and downloadcoins, in the list's own order. The
    // array is joined by hand and added with raw below.
    std::string games = "[";
    for (std::size_t i = 0; i < a->moreGamesPopupBundleIdsValues.size(); ++i) {
        rh::JsonWriter g;
        g.field("packageID", a->moreGamesPopupBundleIdsValues[i].first)
            .field("downloadcoins", a->moreGamesPopupBundleIdsValues[i].second);
        games += (i ? "," : "") + g.str();
    }
    games += "]";
    rh::JsonWriter j;
    j.field("xmlUrl", a->xmlUrl)
        .field("backupURL", a->backupURL)
        .field("localXmlFileName", a->localXmlFileName)
        .field("isPortraitGame", a->isPortraitGame)
        .field("nextSceneName", a->nextSceneName)
        .field("nextSceneLoadingDelay", a->nextSceneLoadingDelay)
        .field("otherAdsPlacementsInfo", a->otherAdsPlacementsInfo)
        .field("admobPlacementsInfo", a->admobPlacementsInfo)
        .field("moreGamesPackage", a->moreGamesPackage)
        .field("moreGamesPopupImageLocation", a->moreGamesPopupImageLocation)
        .raw("moreGamesPopupBundleIdsValues", games)
        .field("levelCompleteAdDelay", a->levelCompleteAdDelay)
        .field("levelFailAdDelay", a->levelFailAdDelay)
        .field("exitPageUrl", a->exitPageUrl)
        .field("adtoAdDelay", a->adtoAdDelay)
        .field("shareFBUrl", a->shareFBUrl)
        .field("shareIconUrl", a->shareIconUrl)
        .field("shareGPlusUrl", a->shareGPlusUrl)
        .field("shareTwitterUrl", a->shareTwitterUrl)
        .field("shareWhatsappUrl", a->shareWhatsappUrl)
        .raw("rateLevels", intList(a->rateLevels))
        .field("rateMessage", a->rateMessage)
        .field("rateBonus", a->rateBonus)
        .raw("shareLevels", intList(a->shareLevels))
        .field("shareMessage", a->shareMessage)
        .field("shareBonus", a->shareBonus)
        .field("isPrismVideoOnTop", a->isPrismVideoOnTop);
    return j.str();
}

std::string launchJson(GameApp& app) {
    AdsManager* a = AdsManager::Instance();
    if (!a) return "null";
    const ConfigReadReport& r = a->readReport();
    // This writer and the two after it are filled first and set in with raw at the end, which
    // gives the nested reading, menuAd and moreGames objects.
    rh::JsonWriter reading;
    reading.field("stepsCompleted", static_cast<int>(r.steps.size()))
        .field("stoppedAt", r.stoppedAt)
        .field("error", r.error)
        .raw("warnings", quotedList(r.warnings));
    rh::JsonWriter menuAd;
    menuAd.field("menuAdImageURL", a->menuAdImageURL)
        .field("menuAdImageName", a->menuAdImageName)
        .field("menuAdVersion", a->menuAdVersion)
        .field("menuAdMarketUrl", a->menuAdMarketUrl)
        .field("isMenuAdShown", a->isMenuAdShown)
        .raw("menuAdTexture", pictureJson(a->menuAdTexture));
    rh::JsonWriter moreGames;
    moreGames.field("currentPackageMoreGame", a->currentPackageMoreGame)
        .raw("moreGamesPopupTexture", pictureJson(a->moreGamesPopupTexture));
    // Either service may be absent. network and networkForced are then false and downloadsInFlight
    // is 0, so a false network can mean a missing service as well as no connection.
    auto* status = app.world().service<rh::NetworkStatus>();
    auto* downloader = app.world().service<rh::Downloader>();
    rh::JsonWriter j;
    j.field("step", ReadXML::launchStepName(a->launchStep()))
        .field("source", a->configSource())
        .raw("reading", reading.str())
        .raw("notes", quotedList(a->launchNotes()))
        .raw("menuAd", menuAd.str())
        .raw("moreGames", moreGames.str())
        .field("network", status && status->available())
        .field("networkForced", status && status->forced().has_value())
        .field("downloadsInFlight",
               static_cast<std::uint64_t>(downloader ? downloader->inFlight() : 0));
    return j.str();
}

// Top-level entries of the persistent data folder (no link is followed).
std::string persistentFilesJson(GameApp& app) {
    namespace fs = std::filesystem;
    std::string out = "[";
    std::error_code ec;
    // The file name is kept beside the finished JSON text to give the sort below its key.
    std::vector<std::pair<std::string, std::string>> entries;
    // A folder that cannot be opened gives "[]", because the failure goes into ec instead of being
    // thrown. An error while stepping to the next entry ends the loop and keeps what was gathered
    // so far.
    for (fs::directory_iterator it(app.appInfo().persistentDataPath, ec), end; !ec && it != end;
         it.increment(ec)) {
        // symlink_status describes the link itself, so a link is listed as "link" and the size of
        // its target is never read.
        fs::file_status s = it->symlink_status(ec);
        rh::JsonWriter e;
        e.field("name", it->path().filename().string());
        if (s.type() == fs::file_type::regular)
            e.field("kind", "file").field("bytes", static_cast<std::uint64_t>(it->file_size(ec)));
        else
            e.field("kind", s.type() == fs::file_type::directory ? "folder"
                            : s.type() == fs::file_type::symlink ? "link"
                                                                 : "other");
        entries.emplace_back(it->path().filename().string(), e.str());
    }
    // Directory iteration has no specified order. Sorting by name, the first part of the pair,
    // makes dumps of the same files comparable.
    std::sort(entries.begin(), entries.end());
    for (std::size_t i = 0; i < entries.size(); ++i) out += (i ? "," : "") + entries[i].second;
    return out + "]";
}

}  // namespace

// The names given to the sections, remoteConfig, launch and persistentFiles, are separate from the
// command words, so renaming one does not affect the other.
void registerConfigCommands(ConsoleRegistry& r) {
    r.add({"network", "network on|off|auto",
           "force the game's view of the network on or off, or back to the machine's", network});
    r.add(
        {"app", "app pause|resume", "pause or resume the application (as losing the focus)", app});
    r.add({"installed", "installed PACKAGE",
           "mark a package as installed for this run (the more-games offer, the menu advert)",
           installed});
    r.add({"wait-launch", "wait-launch [MAX_SECONDS]",
           "run frames until the launch flow has moved on or shows the menu advert", waitLaunch});
    r.add(DumpSection{"remoteConfig", configJson});
    r.add(DumpSection{"launch", launchJson});
    r.add(DumpSection{"persistentFiles", persistentFilesJson});
}
