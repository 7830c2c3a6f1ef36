/*
 * Turns a configuration document and a list of pages into a table of advert decisions. Arguments
 * and document are checked first; then a Simulation reads the document into a live ads manager,
 * and each page is handed to that manager and followed by frames of virtual time. A row joins two
 * sources: the manager's fields just after the page, and the log lines captured while the frames
 * run. The manager and the variant factory are reached through statics, so the services must be
 * set up before the manager is used, and the earlier factory is put back at the end.
 */
#include "app/simulate_ads.hpp"

#include <pugixml.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <memory>
#include <sstream>

#include "app/console/console_command.hpp"
#include "app/install_paths.hpp"
#include "engine/app/app_info.hpp"
#include "engine/app/settings.hpp"
#include "engine/app/url_opener.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/scene/world.hpp"
#include "game/ads/admob_handler.hpp"
#include "game/ads/ads_manager.hpp"
#include "game/bridge/android_external_interface_handler.hpp"
#include "game/bridge/recording_native_helper.hpp"
#include "game/remoteconfig/config_document.hpp"
#include "platform/services/desktop_ad_networks.hpp"
#include "scenes/advert_services_bootstrap.hpp"

namespace fs = std::filesystem;

namespace {

// Virtual seconds per frame: a ten second delay between pages is about 600 frames.
constexpr float kStep = 1.f / 60;
constexpr double kStartSeconds = 1;  // the first interstitial loads before the first page

const char* pageName(int page) {
    static const char* kNames[] = {"None",          "Menu",      "InGame",
                                   "LevelComplete", "LevelFail", "Others"};
    // 5 is the last index of the six names. parseArgs accepts the same range, so a new page needs
    // both limits raised.
    return page >= 0 && page <= 5 ? kNames[page] : "?";
}

// The document as the game reads it; false when it is not a configuration document at all.
bool loadDocument(const fs::path& file, pugi::xml_document& doc, std::string* error) {
    // The result is false for a file that cannot be opened as well as for malformed XML;
    // description() says which.
    pugi::xml_parse_result r = doc.load_file(file.c_str());
    if (!r) {
        *error = file.string() + ": " + r.description();
        return false;
    }
    if (!configRoot(doc)) {
        *error = file.string() + ": the root element is not gameconfigs";
        return false;
    }
    return true;
}

struct Args {
    fs::path config;
    std::vector<int> pages;
    double delayBetween = 10;
};

// Options are name and value pairs, so i moves twice a round. The value is looked for before the
// name is recognised, so an unknown word at the end is reported as needing a value. A repeated
// --pages adds to the list; the other options keep their last value.
bool parseArgs(const std::vector<std::string>& args, Args& a, std::string* error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (i + 1 >= args.size()) {
            *error = name + " needs a value";
            return false;
        }
        const std::string& value = args[++i];
        if (name == "--config") {
            a.config = value;
        } else if (name == "--pages") {
            // "1,2," gives just 1 and 2, as getline yields nothing after a final comma. An empty
            // value gives no pages and so ends at the usage text below.
            std::stringstream in(value);
            std::string item;
            while (std::getline(in, item, ',')) {
                int p = 0;
                if (!parseConsoleNumber(item, p) || p < 0 || p > 5) {
                    *error = "--pages: '" + item + "' is not a page number 0..5";
                    return false;
                }
                a.pages.push_back(p);
            }
        } else if (name == "--delay-between") {
            // NaN would pass the test for negative numbers, and an infinite delay would keep run()
            // stepping forever.
            if (!parseConsoleNumber(value, a.delayBetween) || !std::isfinite(a.delayBetween) ||
                a.delayBetween < 0) {
                *error = "--delay-between: a non-negative number of seconds";
                return false;
            }
        } else {
            *error = "unknown option " + name;
            return false;
        }
    }
    if (a.config.empty() || a.pages.empty()) {
        *error =
            "usage: ridgehaul simulate-ads --config FILE --pages \"1,2,3\" [--delay-between S]";
        return false;
    }
    return true;
}

// The ads manager, the network handlers and the desktop networks in a world of their own.
class Simulation {
  public:
    // Reads the document into the ads manager with the game's own reader; `report` says how far.
    Simulation(const fs::path& folder, const pugi::xml_document& doc, ConfigReadReport& report) {
        // The shipped settings: what the game would use where the document says nothing.
        std::string problem;
        // A missing or faulty settings file is only a warning; the run goes on with what is set
        // below.
        if (!settings_.mergeFile(defaultAssetsDir() / "settings.xml", &problem))
            rh::Log::warning("simulate-ads: " + problem);
        // Set after the merge, so that these values and not the shipped file's come last for all
        // three networks.
        for (const char* group : {"firstNetwork", "secondNetwork", "thirdNetwork"}) {
            const std::string g = group;
            settings_.set(g + ".fill", "true");
            settings_.set(g + ".fail", "false");
            settings_.set(g + ".latency", "0.5");
            settings_.set(g + ".ending", "watch");
        }
        // The store lies in the run's own folder, so the player's saved values are neither read
        // nor changed.
        prefs_ = rh::Prefs::open(folder / "prefs.sqlite3");
        app_.persistentDataPath = folder;
        world_ = std::make_unique<rh::World>();
        rh::World& w = *world_;
        w.setService<rh::AppInfo>(&app_);
        w.setService<rh::Settings>(&settings_);
        w.setService<rh::Prefs>(prefs_.get());
        w.setService<rh::UrlOpener>(&opener_);
        w.setService<NativeHelper>(&helper_);
        networks_ = std::make_unique<DesktopAdNetworks>(w, settings_, [] {
            return AdvertCreative{"Ridge Haul", "icon", nullptr, ""};
        });
        networks_->install();
        // The factory is replaced before the services and the handler are first asked for, and the
        // old one is kept for the destructor.
        previousFactory_ = ExternalInterfaceHandler::GetVariantFactory();
        ExternalInterfaceHandler::SetVariantFactory(&AndroidExternalInterfaceHandler::Attach);
        ensureAdvertServices(w);
        ExternalInterfaceHandler::Instance();
        // The manager is dereferenced unchecked here and in ads(), so this has to follow
        // ensureAdvertServices.
        report = ReadConfigFields(doc, *AdsManager::Instance());
    }
    // The world goes first, while the settings, prefs and helper it holds bare pointers to still
    // exist.
    ~Simulation() {
        world_.reset();
        ExternalInterfaceHandler::SetVariantFactory(previousFactory_);
    }

    AdsManager& ads() { return *AdsManager::Instance(); }
    // Real seconds of frames, then on until no advert is up or waiting.
    void run(double seconds) {
        rh::World& w = *world_;
        // The small margin in the loop keeps rounding in the summed steps from costing an extra
        // frame.
        const double until = w.time().unscaledTime + seconds;
        while (w.time().unscaledTime + 1e-6 < until) w.frame(kStep);
        // At most 36000 frames, ten virtual minutes, so an advert that never closes cannot hang
        // the run. An advert still up after the delay makes the next page come later.
        for (int guard = 0; guard < 60 * 600; ++guard) {
            const AdvertOverlay& o = networks_->overlay();
            if (!o.showing() && o.waiting() == 0) break;
            w.frame(kStep);
        }
    }

  private:
    rh::AppInfo app_;
    rh::Settings settings_;
    std::unique_ptr<rh::Prefs> prefs_;
    rh::RecordingUrlOpener opener_;
    RecordingNativeHelper helper_;
    std::unique_ptr<DesktopAdNetworks> networks_;
    std::unique_ptr<rh::World> world_;
    ExternalInterfaceHandler::VariantFactory previousFactory_ = nullptr;
};

// Picks the names out of the log: "advert: X shown" has 15 characters, less 8 and 6 leaves "X".
// Several are joined with commas in log order, and none gives "-". A change to the wording of
// those log lines must be made here too.
std::string shownFrom(const std::vector<std::string>& lines) {
    const std::string prefix = "advert: ", suffix = " shown";
    std::string out;
    for (const std::string& l : lines)
        if (l.rfind(prefix, 0) == 0 && l.size() > suffix.size() &&
            l.compare(l.size() - suffix.size(), suffix.size(), suffix) == 0)
            out += (out.empty() ? "" : ", ") +
                   l.substr(prefix.size(), l.size() - prefix.size() - suffix.size());
    return out.empty() ? "-" : out;
}

}  // namespace

// Returns 2 for bad arguments and 1 when the document or the temporary folder fails. A document
// read only part way gets a note on err, still prints its table and returns 0.
int simulateAds(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err) {
    Args a;
    std::string error;
    if (!parseArgs(argv, a, &error)) {
        err << "simulate-ads: " << error << "\n";
        return 2;
    }
    pugi::xml_document doc;
    if (!loadDocument(a.config, doc, &error)) {
        err << "simulate-ads: " << error << "\n";
        return 1;
    }
    // mkdtemp writes the real name over the X's, so this must be a writable array.
    char pattern[] = "/tmp/ridgehaul-simulate-XXXXXX";
    if (!mkdtemp(pattern)) {
        err << "simulate-ads: cannot make a temporary folder\n";
        return 1;
    }
    const fs::path folder = pattern;
    // The pacing's own error-level lines are what the table reports; keep them off the terminal.
    rh::Log::setStderrLevel(static_cast<rh::LogLevel>(static_cast<int>(rh::LogLevel::Error) + 1));
    {
        // The inner block ends the simulation, and with it the prefs store, before the folder is
        // removed.
        ConfigReadReport report;
        Simulation sim(folder, doc, report);
        if (!report.complete())
            err << "simulate-ads: " << a.config.string() << ": reading stopped at step "
                << report.stoppedAt << " (" << report.error
                << "); later values are the settings' own, as in the game\n";
        const AdsManager& c = sim.ads();
        out << "first network pages \"" << c.admobPlacementsInfo << "\", video network pages \""
            << c.otherAdsPlacementsInfo << "\", ad-to-ad delay " << c.adtoAdDelay << " s, "
            << (c.isPrismVideoOnTop ? "second" : "first") << " network first for videos, "
            << a.delayBetween << " s between pages\n";
        // std::left stays in force for the rows below, but setw holds for one item only, so each
        // row repeats these widths.
        out << std::left << std::setw(17) << "page" << std::setw(16) << "asked" << std::setw(34)
            << "shown" << std::setw(22) << "alternativeAdsString" << std::setw(14) << "canRequestAd"
            << "requests\n";
        sim.run(kStartSeconds);
        for (int page : a.pages) {
            // A fresh capture for each page, so the adverts and requests counted belong to that
            // page and the frames after it.
            rh::LogCapture log;
            sim.ads().SetStatus(static_cast<ReachedPage>(page), 1);
            // These three are copied before the frames run, so they show the decision at the page
            // itself and not what later frames leave behind.
            const std::string asked = sim.ads().lastPageAdRequest;
            const std::string alternative = "\"" + sim.ads().alternativeAdsString + "\"";
            const bool canRequest = sim.ads().canRequestAd;
            sim.run(a.delayBetween);
            out << std::setw(17) << (std::to_string(page) + " " + pageName(page)) << std::setw(16)
                << asked << std::setw(34) << shownFrom(log.texts()) << std::setw(22) << alternative
                << std::setw(14) << (canRequest ? "true" : "false") << log.count("Request Inter")
                << "\n";
        }
    }
    rh::Log::setStderrLevel(rh::LogLevel::Info);
    std::error_code ec;
    // With an error code remove_all reports failure without throwing; a folder left behind does
    // not change the status.
    fs::remove_all(folder, ec);
    return 0;
}

// Has the signature that the run field of a SubcommandRow takes.
int runSimulateAds(const std::vector<std::string>& args) {
    return simulateAds(args, std::cout, std::cerr);
}
