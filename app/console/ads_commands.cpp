// The console's advertising commands and dump sections: what each desktop network does (fill,
// latency, failures, how an advert ends), the hands on the advert on screen, the ads manager's
// configuration for trying a placement string, and the state of the ads manager, the device
// layer and the analytics events.
#include <array>
#include <cmath>
#include <functional>
#include <string_view>

#include "app/console/console.hpp"
#include "app/game_app.hpp"
#include "engine/core/json.hpp"
#include "game/ads/admob_handler.hpp"
#include "game/ads/ads_manager.hpp"
#include "game/ads/prism_video_handler.hpp"
#include "game/ads/vungle_ads_handler.hpp"
#include "game/bridge/android_external_interface_handler.hpp"
#include "game/bridge/brindle_lib_handler.hpp"
#include "platform/services/analytics_file.hpp"
#include "platform/services/clipboard.hpp"
#include "platform/services/desktop_ad_networks.hpp"
#include "platform/services/desktop_native_helper.hpp"

namespace {

// The registry keeps string_views, so usage texts must outlive it; a literal does. The same text
// serves the help row and the usage error.
constexpr std::string_view kUsage =
    "ads fill NETWORK yes|no | ads latency NETWORK SECONDS | ads fail NETWORK | "
    "ads ending NETWORK player|watch|skip | ads show NETWORK | ads finish|skip|close | "
    "ads set FIELD VALUE";
constexpr std::string_view kDeviceUsage =
    "device toast TEXT | device alert TITLE MESSAGE YES [NO] | device loading TITLE MESSAGE | "
    "device dismiss";

// Null when the run has no DesktopAdNetworks service, so callers test the result before using it.
DesktopAdNetworks* networks(ConsoleCall& c) {
    return c.app.world().service<DesktopAdNetworks>();
}

// Reads the network from args[2], the word after the subcommand. On failure the error is already
// set and `id` is left unassigned, so a caller must return at once.
bool networkArg(ConsoleCall& c, NetworkId& id) {
    auto n = c.args.size() > 2 ? networkFromName(c.args[2]) : std::nullopt;
    if (!n) return c.fail("ads " + c.args[1] + ": the network is first, second or third");
    id = *n;
    return true;
}

// Stores the value under the network's settings group and does not touch the networks object, so
// it also works in a run without one. The text is written as given; callers check it first.
bool setNetwork(ConsoleCall& c, const std::string& name, const std::string& value) {
    NetworkId id;
    if (!networkArg(c, id)) return false;
    c.app.settings().set(networkSettingsGroup(id) + "." + name, value);
    c.out << "ok ads " << c.args[1] << " " << networkName(id) << " " << value << "\n";
    return true;
}

// need() counts the words after the command's name: "ads fill first yes" has four words in args
// and passes need(3).
bool fill(ConsoleCall& c) {
    if (!c.need(3, "ads fill first|second|third yes|no")) return false;
    if (c.args[3] != "yes" && c.args[3] != "no") return c.fail("ads fill: yes or no");
    return setNetwork(c, "fill", c.args[3] == "yes" ? "true" : "false");
}

bool latency(ConsoleCall& c) {
    if (!c.need(3, "ads latency NETWORK SECONDS")) return false;
    double s = 0;
    // std::from_chars also accepts "inf" and "nan", hence the isfinite test. The number is parsed
    // only to check it; the setting receives the text as typed.
    if (!parseConsoleNumber(c.args[3], s) || !std::isfinite(s) || s < 0)
        return c.fail("ads latency: a non-negative number of seconds, got '" + c.args[3] + "'");
    return setNetwork(c, "latency", c.args[3]);
}

bool ending(ConsoleCall& c) {
    if (!c.need(3, "ads ending NETWORK player|watch|skip")) return false;
    if (c.args[3] != "player" && c.args[3] != "watch" && c.args[3] != "skip")
        return c.fail("ads ending: player, watch or skip");
    return setNetwork(c, "ending", c.args[3]);
}

bool failNext(ConsoleCall& c) {
    if (!c.need(2, "ads fail NETWORK")) return false;
    NetworkId id;
    if (!networkArg(c, id)) return false;
    // Unlike fill, latency and ending, this acts on the live networks object and not on a setting,
    // so it fails when the run has none.
    DesktopAdNetworks* n = networks(c);
    if (!n) return c.fail("ads fail: no advert networks in this run (--fallback-services)");
    n->failNextLoad(id);
    c.out << "ok ads fail " << networkName(id) << ": its next load fails\n";
    return true;
}

// An advert of the network now, through its handler: the first network's interstitial, the
// second's rewarded placement, the third's advert.
bool showNow(ConsoleCall& c) {
    if (!c.need(2, "ads show first|second|third")) return false;
    NetworkId id;
    if (!networkArg(c, id)) return false;
    // Stays false both when the network's handler does not exist and when the handler declines to
    // show, so the two cases share one error.
    bool shown = false;
    if (id == NetworkId::First) {
        if (AdmobHandler* h = AdmobHandler::Instance()) shown = h->ShowIntersitial();
    } else if (id == NetworkId::Second) {
        if (PrismVideoHandler* h = PrismVideoHandler::Instance()) shown = h->ShowRewardedAd();
    } else if (VungleAdsHandler* h = VungleAdsHandler::Instance()) {
        shown = h->ShowRewardAd();
    }
    if (!shown) return c.fail("ads show " + c.args[2] + ": the network has no advert ready");
    c.out << "ok ads show " << c.args[2] << "\n";
    return true;
}

// finish, skip, close: the advert on screen.
bool onScreen(ConsoleCall& c) {
    if (!c.need(1, "ads finish|skip|close")) return false;
    DesktopAdNetworks* n = networks(c);
    // The overlay is asked first, so that the calls below act on an advert that is really on
    // screen.
    if (!n || !n->overlay().showing()) return c.fail("ads " + c.args[1] + ": no advert on screen");
    AdvertOverlay& o = n->overlay();
    const std::string& what = c.args[1];
    // kSubs sends only finish, skip and close here, so the last branch can only mean close.
    const bool done = what == "finish" ? o.finish() : what == "skip" ? o.skip() : o.close();
    if (!done) return c.fail("ads close: the advert cannot be closed yet");
    c.out << "ok ads " << what << "\n";
    return true;
}

// The ads manager's configuration fields, for trying a placement string during a run. Given
// before the launch has read the configuration, the value is set once it has (the document
// would set the field again otherwise).
bool setField(ConsoleCall& c) {
    if (!c.need(3, "ads set FIELD VALUE")) return false;
    AdsManager* ads = AdsManager::Instance();
    if (!ads) return c.fail("ads set: no ads manager");
    // These refer to the call's own words. The change built below may run after this call has
    // returned, so its closures must copy the value and not keep the reference.
    const std::string &field = c.args[2], &value = c.args[3];
    using Change = std::function<void(ReadXML&)>;
    // The helper itself captures by reference, which is fine as it is used only within this call.
    // The function it returns holds copies of the member pointer and the text.
    auto text = [&](std::string ReadXML::*target) -> Change {
        return [target, value](ReadXML& r) { r.*target = value; };
    };
    // T follows the type of the field, so an int field refuses "1.5": the whole text must parse as
    // one number. Owner is deduced separately because some fields are declared in AdIDs, which
    // ReadXML derives from; a pointer to such a member still applies to a ReadXML.
    auto number = [&]<class T, class Owner>(T Owner::*target, Change& change) {
        T v{};
        if (!parseConsoleNumber(value, v)) return c.fail("ads set " + field + ": not a number");
        change = [target, v](ReadXML& r) { r.*target = v; };
        return true;
    };
    // Splits on "_" and replaces the whole list. "3_7_12" is cut at 1, 3 and 6 and gives 3, 7, 12.
    // An empty value gives an empty list, and a trailing "_" is accepted, but "3__7" fails on the
    // empty piece between the two marks. Nothing changes unless every piece parses.
    auto levels = [&](std::vector<int> ReadXML::*target, Change& change) {
        std::vector<int> out;
        std::size_t start = 0;
        while (start < value.size()) {
            std::size_t cut = value.find('_', start);
            if (cut == std::string::npos) cut = value.size();
            int v = 0;
            if (!parseConsoleNumber(value.substr(start, cut - start), v))
                return c.fail("ads set " + field + ": levels separated by _");
            out.push_back(v);
            start = cut + 1;
        }
        change = [target, out](ReadXML& r) { r.*target = out; };
        return true;
    };
    // The chain below only prepares the change. Only number() and levels() can clear `ok`, and
    // they have set the error by then. isPrismVideoOnTop never fails: "1" and "true" mean on, any
    // other text means off.
    Change change;
    bool ok = true;
    if (field == "admobPlacementsInfo")
        change = text(&ReadXML::admobPlacementsInfo);
    else if (field == "otherAdsPlacementsInfo")
        change = text(&ReadXML::otherAdsPlacementsInfo);
    else if (field == "adtoAdDelay")
        ok = number(&AdIDs::adtoAdDelay, change);
    else if (field == "levelCompleteAdDelay")
        ok = number(&AdIDs::levelCompleteAdDelay, change);
    else if (field == "levelFailAdDelay")
        ok = number(&AdIDs::levelFailAdDelay, change);
    else if (field == "isPrismVideoOnTop")
        change = [on = value == "1" || value == "true"](ReadXML& r) { r.isPrismVideoOnTop = on; };
    else if (field == "rateLevels")
        ok = levels(&ReadXML::rateLevels, change);
    else if (field == "shareLevels")
        ok = levels(&ReadXML::shareLevels, change);
    else if (field == "rateBonus")
        ok = number(&ReadXML::rateBonus, change);
    else if (field == "shareBonus")
        ok = number(&ReadXML::shareBonus, change);
    else if (field == "rateMessage")
        change = text(&ReadXML::rateMessage);
    else if (field == "shareMessage")
        change = text(&ReadXML::shareMessage);
    else
        return c.fail("ads set: unknown field '" + field + "'");
    if (!ok) return false;
    // Reached only with a known field and a parsed value. The "ok" line says that the change was
    // handed over; it may take effect later.
    ads->ChangeAfterReading(std::move(change));
    c.out << "ok ads set " << field << "\n";
    return true;
}

// Ties the word after "ads" to its handler. A new subcommand needs a row in kSubs and its form in
// kUsage.
struct AdsSub {
    std::string_view name;
    bool (*run)(ConsoleCall&);
};
// The size must match the rows. Too many rows do not compile, but a size larger than the list
// leaves entries with an empty name and a null function, which the empty word "" would match in
// ads(). The three on-screen words share one handler, which reads args[1] again to tell them
// apart.
constexpr std::array<AdsSub, 9> kSubs = {{{"fill", fill},
                                          {"show", showNow},
                                          {"latency", latency},
                                          {"fail", failNext},
                                          {"ending", ending},
                                          {"finish", onScreen},
                                          {"skip", onScreen},
                                          {"close", onScreen},
                                          {"set", setField}}};

// Matches the subcommand exactly, case included. A bare "ads" or an unknown word gets the full
// usage, while wrong arguments are reported by the handler itself.
bool ads(ConsoleCall& c) {
    if (c.args.size() >= 2)
        for (const AdsSub& s : kSubs)
            if (s.name == c.args[1]) return s.run(c);
    return c.fail("usage: " + std::string(kUsage));
}

// The native helper's toast, alert and spinner, through the game's wrapper.
bool device(ConsoleCall& c) {
    BrindleLibHandler* lib = BrindleLibHandler::Instance();
    if (!lib) return c.fail("device: no native wrapper");
    // Each form below tests its exact word count, so a text with blanks must be quoted: device
    // toast "Hello there" is three words. The alert's NO is optional and is passed as an empty
    // string when left out.
    const std::string what = c.args.size() > 1 ? c.args[1] : "";
    if (what == "toast" && c.args.size() == 3) {
        lib->ShowToast(c.args[2]);
    } else if (what == "alert" && (c.args.size() == 5 || c.args.size() == 6)) {
        lib->ShowAlert(c.args[2], c.args[3], c.args[4], c.args.size() == 6 ? c.args[5] : "", false);
    } else if (what == "loading" && c.args.size() == 4) {
        lib->ShowLoading(c.args[2], c.args[3]);
    } else if (what == "dismiss" && c.args.size() == 2) {
        lib->DismissLoading();
    } else {
        return c.fail("usage: " + std::string(kDeviceUsage));
    }
    c.out << "ok device " << what << "\n";
    return true;
}

// ------------------------------------------------------------------------------- dump sections

std::string adsJson(GameApp& app) {
    // A part appears only when its object exists in this run. A missing "pendingCallback" key
    // therefore means another kind of interface handler or none, while null means that no callback
    // is waiting.
    rh::JsonWriter j;
    if (AdsManager* ads = AdsManager::Instance()) j.raw("manager", ads->inspectJson());
    auto* ext =
        dynamic_cast<AndroidExternalInterfaceHandler*>(ExternalInterfaceHandler::Instance());
    // dynamic_cast gives null for a null Instance() as well as for a handler of another type, so
    // one test covers both.
    if (ext) {
        if (ext->OnInterfaceCallback)
            j.field("pendingCallback", buttonCallStateName(ext->callbackOwner));
        else
            j.raw("pendingCallback", "null");
        j.field("AdLevelNo", ext->AdLevelNo);
    }
    if (auto* n = app.world().service<DesktopAdNetworks>()) j.raw("networks", n->json());
    return j.str();
}

// A comma goes before every item but the first, so an empty list gives "[]". jsonQuote makes each
// text a JSON string.
std::string jsonStrings(const std::vector<std::string>& items) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) out += (i ? "," : "") + rh::jsonQuote(items[i]);
    return out + "]";
}

std::string deviceJson(GameApp& app) {
    rh::JsonWriter j;
    if (auto* h = app.world().service<DesktopNativeHelper>()) {
        // The alert and the spinner get writers of their own because they are nested objects,
        // added to the outer one as raw JSON.
        rh::JsonWriter alert, spinner;
        alert.field("open", h->alert().open())
            .field("title", h->alert().title())
            .field("message", h->alert().message())
            .field("waiting", static_cast<int>(h->alert().waiting()));
        spinner.field("open", h->spinner().open()).field("message", h->spinner().message());
        j.raw("toasts", jsonStrings(h->toasts().texts()))
            .raw("alert", alert.str())
            .raw("spinner", spinner.str())
            .field("webViewAvailable", h->webViewAvailable());
    }
    // Looked up apart from the native helper, so the clipboard can be listed without it.
    if (auto* clip = app.world().service<RecordingClipboard>())
        j.raw("clipboard", jsonStrings(clip->copied));
    return j.str();
}

std::string analyticsJson(GameApp& app) {
    auto* a = app.world().service<AnalyticsFile>();
    if (!a) return "[]";
    std::vector<std::string> events = a->takeRecent();
    std::string out = "[";
    // The events are joined unquoted, so each must already be a JSON value, unlike the plain texts
    // given to jsonStrings.
    for (std::size_t i = 0; i < events.size(); ++i) out += (i ? "," : "") + events[i];
    return out + "]";
}

}  // namespace

// Adds two commands and three dump sections. The registry's find() returns the first command with
// a given name, so a later module reusing "ads" or "device" would not be reached.
void registerAdsCommands(ConsoleRegistry& r) {
    r.add({"ads", kUsage,
           "the advert networks (fill, latency, a failed load, how adverts end), the advert on "
           "screen, and the ads manager's configuration fields",
           ads});
    r.add({"device", kDeviceUsage,
           "the native helper's toast, alert (answered like the game's) and loading spinner",
           device});
    r.add(DumpSection{"ads", adsJson});
    r.add(DumpSection{"device", deviceJson});
    r.add(DumpSection{"analytics", analyticsJson});
}
