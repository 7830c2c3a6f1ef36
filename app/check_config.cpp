// `ridgehaul check-config FILE|URL`: reads a configuration document with the game's own reader
// and says, step by step, what each step set, where reading stopped and why, and what the launch
// would do with the menu advert, the exit page and the more-games offer. Exit status 0 when the
// game would read the document without a fault, 1 otherwise.
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/check_config.hpp"
#include "engine/app/local_clock.hpp"
#include "engine/app/settings.hpp"
#include "engine/net/downloader.hpp"
#include "engine/net/url_text.hpp"
#include "game/remoteconfig/config_document.hpp"
#include "game/remoteconfig/menu_ad_plan.hpp"
#include "game/remoteconfig/package_ids.hpp"
#include "game/remoteconfig/read_xml.hpp"

#ifndef RH_DEFAULT_ASSETS_DIR
// Used when the build names no assets folder. It is a relative path, so the shipped settings are
// then looked for under the working directory.
#define RH_DEFAULT_ASSETS_DIR "assets"
#endif

namespace {

constexpr const char* kUsage = "usage: ridgehaul check-config FILE|URL [--portrait|--landscape]";

// source is a path or an address. portrait stays empty when neither flag is given, and the
// orientation taken from the settings then stands.
struct Args {
    std::string source;
    std::optional<bool> portrait;
};

// Expects only the words after the command's name. The flags may stand before or after the source,
// and the last one wins: "--portrait --landscape" gives false. A second source or an unknown "--"
// word is a usage error, and so is an empty source, which the check after the loop catches.
std::optional<Args> parseArgs(const std::vector<std::string>& args, std::string* error) {
    Args a;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--portrait" || args[i] == "--landscape") {
            a.portrait = args[i] == "--portrait";
        } else if (a.source.empty() && !args[i].starts_with("--")) {
            a.source = args[i];
        } else {
            *error = kUsage;
            return std::nullopt;
        }
    }
    if (a.source.empty()) {
        *error = kUsage;
        return std::nullopt;
    }
    return a;
}

// The document's text from a file or an http(s) address, within the game's download limits.
std::optional<std::string> readSource(const std::string& source, const rh::DownloadLimits& limits,
                                      std::string* error) {
    // "://" anywhere in the source makes it an address, so a file path containing it is not opened
    // as a file.
    if (source.find("://") != std::string::npos) {
        if (!rh::isFetchableUrl(source, error)) return std::nullopt;
        rh::Downloader downloader([limits] { return limits; });
        // There is no frame loop in this command, so it polls the downloader itself and blocks
        // until the transfer reports an end, good or bad.
        rh::DownloadPtr d = downloader.fetch(source);
        while (!d->finished()) downloader.poll(0.05);
        if (!d->result().ok) {
            *error = d->result().error;
            return std::nullopt;
        }
        return d->result().body;
    }
    std::ifstream in(source, std::ios::binary);
    if (!in) {
        *error = "cannot read the file";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // The whole file is already in memory here; the test only holds a local file to the size limit
    // of a download. A file of exactly maxBytes passes.
    if (text.str().size() > limits.maxBytes) {
        *error = "larger than the game's download limit of " + std::to_string(limits.maxBytes) +
                 " bytes";
        return std::nullopt;
    }
    return text.str();
}

// Gives " (line N)" to append to a message, or nothing when lineAt finds no line for the offset.
std::string where(const std::string& text, std::ptrdiff_t offset) {
    int line = lineAt(text, offset);
    return line > 0 ? " (line " + std::to_string(line) + ")" : "";
}

}  // namespace

// Settings come first because the download limits and the starting values of the fields are taken
// from them. Usage errors return 2, and a source that cannot be read or parsed returns 1 at once.
// Faults found later are only collected in `faults`, so one run reports them all.
int runCheckConfig(const std::vector<std::string>& args) {
    std::string error;
    auto a = parseArgs(args, &error);
    if (!a) {
        std::cerr << error << "\n";
        return 2;
    }
    rh::Settings settings;
    // A file that cannot be opened leaves the text empty, and mergeXml judges that like any other
    // text. An error there is only a note on stderr; the check goes on and its exit status is not
    // changed.
    std::ifstream shipped(std::string(RH_DEFAULT_ASSETS_DIR) + "/settings.xml");
    std::stringstream shippedText;
    shippedText << shipped.rdbuf();
    if (!settings.mergeXml(shippedText.str(), "assets/settings.xml", &error))
        std::cerr << "check-config: " << error << "; using the built-in settings\n";
    const rh::DownloadLimits limits = rh::DownloadLimits::fromSettings(settings);

    auto text = readSource(a->source, limits, &error);
    if (!text) {
        std::cout << "error: " << rh::printable(a->source) << ": " << error << "\n";
        return 1;
    }
    pugi::xml_document doc;
    // pugixml parses its own copy of the buffer, so `text` stays intact for turning byte offsets
    // into line numbers here and in the stop message below.
    pugi::xml_parse_result parsed = doc.load_buffer(text->data(), text->size());
    if (!parsed) {
        std::cout << "error: not an XML document: " << parsed.description()
                  << where(*text, parsed.offset) << "; the game would try the next address or "
                  << "its shipped copy, and reads a malformed shipped copy as empty (every field "
                  << "keeps its settings value, the launch moves on without a menu advert)\n";
        return 1;
    }

    // The order matters: the settings fill the fields, then the flag replaces the orientation, and
    // only then is the document read over them. Applied before LoadAdIDs, the flag could be
    // overwritten.
    ReadXML fields;
    fields.LoadAdIDs(settings);
    if (a->portrait) fields.isPortraitGame = *a->portrait;
    std::cout << "reading " << rh::printable(a->source) << " as a "
              << (fields.isPortraitGame ? "portrait" : "landscape") << " game\n";
    const ConfigReadReport report = ReadConfigFields(doc, fields);
    bool faults = false;
    for (const ConfigStep& step : report.steps) {
        std::cout << "step " << step.number << " " << step.source << ":";
        for (std::size_t i = 0; i < step.fields.size(); ++i)
            std::cout << (i ? ", " : " ") << step.fields[i].first << " = " << step.fields[i].second;
        std::cout << "\n";
    }
    // A warning does not stop the reading, but it does make the exit status 1.
    for (const std::string& w : report.warnings) {
        std::cout << "warning: " << w << "\n";
        faults = true;
    }
    if (!report.complete()) {
        std::cout << "stopped at step " << report.stoppedAt << where(*text, report.errorOffset)
                  << ": " << report.error
                  << "; the later fields keep their settings values, and the launch moves on "
                     "without a menu advert\n";
        faults = true;
    } else {
        std::cout << "all " << ConfigReadReport::kStepCount << " steps read\n";
    }

    // Asks for step 6 alone, so the exit page is still reported when the reading stopped at a
    // later step. Without that step the field would hold its settings value, not the document's.
    if (report.completed(6)) {
        std::string why;
        if (fields.exitPageUrl.empty()) {
            std::cout << "exit page: none; the back key asks whether to quit\n";
        } else if (rh::isFetchableUrl(fields.exitPageUrl, &why)) {
            std::cout << "exit page: " << rh::printable(fields.exitPageUrl) << " is preloaded\n";
        } else {
            std::cout << "exit page: not loaded: " << why << "\n";
            faults = true;
        }
    }

    // Needs every step, unlike the exit page and more-games parts, because a launch whose reading
    // stopped shows no menu advert.
    if (report.complete()) {
        MenuAdOffer offer = readMenuAdOffer(doc, fields.isPortraitGame);
        if (!offer.wanted) {
            std::cout << "menu advert: none (" << offer.why << "); the next scene loads after "
                      << fields.nextSceneLoadingDelay << " s\n";
            // Having no advert is a valid outcome; it counts as a fault only when the offer blames
            // the document.
            faults = faults || offer.documentFault;
        } else {
            // A first start: nothing cached, nothing stored.
            MenuAdPlan plan = planMenuAd(offer.version.value_or(""), "", false, std::nullopt,
                                         rh::LocalClock().today());
            const std::string name = std::string(lastSegment(offer.packageId)) + ".jpg";
            std::cout << "menu advert: for " << offer.packageId
                      << " (none if installed): " << (plan.download ? "downloads " : "shows ")
                      << rh::printable(offer.imageUrl) << " as " << name << " on a first start ("
                      << plan.reason << "), shows the cached copy later that day";
            std::string why;
            if (!rh::isFetchableUrl(offer.imageUrl, &why)) {
                std::cout << "; the download would fail: " << why;
                faults = true;
            }
            std::cout << "; tapping it opens " << rh::printable(offer.marketUrl) << "\n";
        }
    }

    // As with the exit page, only the step that sets these fields has to be complete.
    if (report.completed(4)) {
        if (fields.moreGamesPopupBundleIdsValues.empty()) {
            std::cout << "more games: no game to offer\n";
        } else {
            // Only the first entry is described, and front() relies on the empty list having been
            // handled above.
            const auto& [id, coins] = fields.moreGamesPopupBundleIdsValues.front();
            // The parts are joined without a separator, so the configured location has to end with
            // its own slash.
            const std::string url =
                fields.moreGamesPopupImageLocation + std::string(lastSegment(id)) + ".jpg";
            std::cout << "more games: offers " << id << " for " << coins << " coins first, picture "
                      << rh::printable(url);
            std::string why;
            if (!rh::isFetchableUrl(url, &why)) {
                std::cout << " (the download would fail: " << why << ")";
                faults = true;
            }
            std::cout << "\n";
        }
    }
    return faults ? 1 : 0;
}
